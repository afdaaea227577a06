// Records one page, or many, as an app would, for tests that must see a
// recording from outside: run as another user, or ended by a signal.
//   record_page WORKDIR NAME [PAGES]         records NAME and ends the recording
//   record_page WORKDIR NAME [PAGES] --hold  records, prints "recording" once the
//                                            document is being written, and waits
//                                            to be ended by a signal
//   record_page WORKDIR NAME [PAGES] --WAY   records and leaves the recording open,
//                                            then ends the process that way: exit,
//                                            quick_exit, abort, or return (from
//                                            main, the canvas going out of scope)
//   record_page WORKDIR NAME [PAGES] --ofExit records in the first frame of the
//                                            main loop and calls ofExit(0) there,
//                                            the recording left open
//   record_page WORKDIR NAME [PAGES] --ofExitEnded  the same with the recording
//                                            ended first
//   record_page WORKDIR NAME [PAGES] --exitInDraw  the same, ending with exit(0)
//   record_page WORKDIR NAME [PAGES] --drawInExit  the same as --ofExit, and the
//                                            app's exit() draws a red square at
//                                            (240, 20) into the open recording;
//                                            --endInExit ends it there too
//   record_page WORKDIR NAME [PAGES] --untilClosed  records in the first frame,
//                                            prints "recording" and runs on until
//                                            the window goes; exit() draws the red
//                                            square into the open recording
// PAGES (default 1) pages, each begun by newPage() after the first. Standard
// output and error are the canvas's own.

#include "duoCanvas.h"
#include "ofMain.h"
#include "recordEnding.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Every page holds text, so each way out tears the toolkit and GL down
// after glyphs were drawn, as an app's would.
void recordPages(duoCanvas& canvas, const char* name, int pages, bool hold) {
    canvas.begin(name, 320, 240, 0);
    unsigned seed = 1;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            canvas.newPage();
        canvas.fill();
        canvas.setColor(0, 128, 255, 255);
        canvas.rect(20, 20, 100, 60);
        canvas.drawString("HELLO WORLD", 20, 200, 24);
        canvas.noFill();
        // Enough lines that the document is being written well before its
        // end.
        for (int i = 0; i < (hold ? 4000 / pages : 10); ++i) {
            seed = seed * 1103515245u + 12345u;
            canvas.line(seed % 320, (seed >> 9) % 240, (seed >> 3) % 320, (seed >> 13) % 240);
        }
    }
}

class ExitingApp : public EndingApp {
  public:
    ExitingApp(const char* name, int pages, const Ending& ending)
        : EndingApp(ending), name(name), pages(pages) {}

  private:
    void record() override { recordPages(canvas, name, pages, false); }
    void drawExitSquare() override {
        canvas.fill();
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(240, 20, 60, 60);
    }
    void endRecording() override { canvas.end(); }

    duoCanvas canvas;
    const char* name;
    int pages;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: record_page WORKDIR NAME [PAGES] [--hold]\n");
        return 2;
    }
    const char* last = argv[argc - 1];
    const bool flagged = argc > 3 && std::strncmp(last, "--", 2) == 0;
    const bool hold = std::strcmp(last, "--hold") == 0;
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
    duoCanvas canvas;
    recordPages(canvas, argv[2], pages, hold);
    if (!flagged) {
        canvas.end();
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
    canvas.clear();
    std::puts("recording");
    std::fflush(stdout);
    for (;;)
        pause();
}
