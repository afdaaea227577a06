// Records one page, or many, of the kit's own drawing through a
// duoRecorder, as a sketch would, for tests that must see the recording
// from outside. The arguments are record_page's:
//   record_kit WORKDIR NAME [PAGES]         records NAME and ends the recording
//   record_kit WORKDIR NAME [PAGES] --WAY   records and leaves the recording
//                                           open, then ends the process that
//                                           way: exit, quick_exit, abort, or
//                                           return (from main, the recorder
//                                           going out of scope)
//   record_kit WORKDIR NAME [PAGES] --ofExit  records in the first frame of the
//                                           main loop and calls ofExit(0) there,
//                                           the recording left open;
//                                           --ofExitEnded ends it first,
//                                           --exitInDraw calls exit(0) instead,
//                                           --drawInExit has the app's exit()
//                                           draw a red square at (240, 20) into
//                                           the open recording, --endInExit
//                                           end it there too, --untilClosed
//                                           prints "recording" and runs on until
//                                           the window goes, exit() drawing the
//                                           red square
// PAGES (default 1) pages, each begun by newPage() after the first.

#include "duoCanvas.h"
#include "ofMain.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Every page holds bitmap text, so each way out tears the toolkit and GL
// down after the font was read, as a sketch's would.
void recordPages(duoRecorder& recorder, const char* name, int pages) {
    recorder.begin(name, duoPage::points(320, 240));
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            recorder.newPage();
        ofFill();
        ofSetColor(0, 128, 255);
        ofDrawRectangle(20, 20, 100, 60);
        ofDrawBitmapString("HELLO WORLD", 20, 200);
        ofNoFill();
        ofDrawCircle(200, 120, 40);
    }
}

// The ways an app in the kit's loop ends with its recording, by the flag
// that asks for each.
struct Ending {
    const char* flag;
    bool endsInDraw;   // the recording ended in draw() first
    bool exitCall;     // exit(0) from draw() rather than ofExit(0)
    bool keepsRunning; // neither: the loop goes on until the window goes
    bool exitDraws;    // exit() draws a red square at (240, 20) into the recording
    bool exitEnds;     // and ends it
};

const Ending endings[] = {
    {"--ofExit", false, false, false, false, false},
    {"--ofExitEnded", true, false, false, false, false},
    {"--exitInDraw", false, true, false, false, false},
    {"--drawInExit", false, false, false, true, false},
    {"--endInExit", false, false, false, true, true},
    {"--untilClosed", false, false, true, true, false},
};

const Ending* endingOf(const char* flag) {
    for (const Ending& e : endings)
        if (std::strcmp(e.flag, flag) == 0)
            return &e;
    return nullptr;
}

class ExitingApp : public ofBaseApp {
  public:
    ExitingApp(const char* name, int pages, const Ending& ending)
        : name(name), pages(pages), ending(ending) {}
    void exit() override {
        if (!ending.exitDraws)
            return;
        ofFill();
        ofSetColor(255, 0, 0);
        ofDrawRectangle(240, 20, 60, 60);
        if (ending.exitEnds)
            recorder.end();
    }
    void draw() override {
        if (ofGetFrameNum() > 0)
            return;
        recordPages(recorder, name, pages);
        if (ending.endsInDraw)
            recorder.end();
        if (ending.keepsRunning) {
            std::puts("recording");
            std::fflush(stdout);
            return;
        }
        if (ending.exitCall)
            std::exit(0);
        ofExit(0);
    }

  private:
    duoRecorder recorder;
    const char* name;
    int pages;
    const Ending& ending;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: record_kit WORKDIR NAME [PAGES] [--WAY]\n");
        return 2;
    }
    const char* last = argv[argc - 1];
    const bool flagged = argc > 3 && std::strncmp(last, "--", 2) == 0;
    const int pages = argc > (flagged ? 4 : 3) ? std::atoi(argv[3]) : 1;
    // A crash asked for by a test leaves no core file beside the app.
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 320, 240, OF_WINDOW);
    if (const Ending* ending = endingOf(last)) {
        ofRunApp(new ExitingApp(argv[2], pages, *ending));
        return 1; // ofExit never returns here
    }
    duoRecorder recorder;
    recordPages(recorder, argv[2], pages);
    if (!flagged) {
        recorder.end();
        return 0;
    }
    if (std::strcmp(last, "--exit") == 0)
        std::exit(0);
    if (std::strcmp(last, "--quick_exit") == 0)
        std::quick_exit(0);
    if (std::strcmp(last, "--abort") == 0)
        std::abort();
    if (std::strcmp(last, "--return") == 0)
        return 0;
    std::fprintf(stderr, "record_kit: unknown way %s\n", last);
    return 2;
}
