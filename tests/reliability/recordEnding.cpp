/*
 * A flag picks one row of a fixed table, and that row steers draw() and exit() through the
 * subclass's recording hooks.
 */
#include "recordEnding.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Static storage: EndingApp keeps a reference to a row, even during exit().
const Ending endings[] = {
    {"--ofExit", false, false, false, false, false},
    {"--ofExitEnded", true, false, false, false, false},
    {"--exitInDraw", false, true, false, false, false},
    {"--drawInExit", false, false, false, true, false},
    {"--endInExit", false, false, false, true, true},
    {"--untilClosed", false, false, true, true, false},
};

} // namespace

const Ending* endingOf(const char* flag) {
    for (const Ending& e : endings)
        if (std::strcmp(e.flag, flag) == 0)
            return &e;
    return nullptr;
}

void EndingApp::exit() {
    if (!ending.exitDraws)
        return;
    drawExitSquare();
    if (ending.exitEnds)
        endRecording();
}

void EndingApp::draw() {
    // With --untilClosed the loop goes on, and later frames must not record again.
    if (ofGetFrameNum() > 0)
        return;
    record();
    if (ending.endsInDraw)
        endRecording();
    if (ending.keepsRunning) {
        std::puts("recording");
        // Stdout into a pipe is fully buffered, so a waiting parent would not see the line while
        // the loop runs.
        std::fflush(stdout);
        return;
    }
    if (ending.exitCall)
        std::exit(0);
    ofExit(0);
}
