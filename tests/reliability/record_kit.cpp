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
#include "recordEnding.h"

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

class ExitingApp : public EndingApp {
  public:
    ExitingApp(const char* name, int pages, const Ending& ending)
        : EndingApp(ending), name(name), pages(pages) {}

  private:
    // With an image drawn in the window too, its texture outlives a window
    // that is lost, and is freed after it, when the app is deleted.
    void record() override {
        recordPages(recorder, name, pages);
        if (!grain.isAllocated()) {
            const unsigned char grey[4] = {90, 160, 160, 90};
            grain.setFromPixels(grey, 2, 2, OF_IMAGE_GRAYSCALE);
        }
        ofSetColor(255, 255, 255);
        grain.draw(150, 200, 16, 16);
    }
    void drawExitSquare() override {
        ofFill();
        ofSetColor(255, 0, 0);
        ofDrawRectangle(240, 20, 60, 60);
    }
    void endRecording() override { recorder.end(); }

    duoRecorder recorder;
    ofImage grain;
    const char* name;
    int pages;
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
