// The kit's runner seen from outside: a minimal app reports its callbacks on
// standard output while real X events (xdotool) drive its window.

#include "process.h"
#include "scratch.h"
#include "screenCapture.h"
#include "xdotool.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Commands report like xdotool does.
using Result = XdotoolResult;

Result run(const std::string& command) {
    Result r;
    r.out = runCommand(command + " 2>/dev/null", &r.status);
    while (!r.out.empty() && r.out.back() == '\n')
        r.out.pop_back();
    return r;
}

// Index of the first line starting with prefix, or -1.
int firstLine(const std::vector<std::string>& lines, const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, prefix.size(), prefix) == 0)
            return int(i);
    return -1;
}

// The value of NAME=value in xdotool's --shell output.
int shellValue(const std::string& text, const std::string& name) {
    for (const std::string& line : linesOf(text))
        if (line.compare(0, name.size() + 1, name + "=") == 0)
            return std::stoi(line.substr(name.size() + 1));
    return -1;
}

// The app started with options, its window found and focused, its first
// frame drawn.
class RunnerApp : public ::testing::Test {
  protected:
    void launch(std::vector<std::string> options) {
        options.insert(options.begin(), KIT_RUNNER_APP);
        window = startWithWindow(app, options, scratch.path());
        ASSERT_FALSE(window.empty())
            << "no window with the app's _NET_WM_PID; the app said: " << app.out() << app.err();
        xdotool("windowfocus --sync " + window);
        ASSERT_TRUE(app.waitForLines("draw 400 300", 1, hangCeilingMs)) << app.out() << app.err();
    }

    // The app is gone after Escape, so xdotool may fail on the key release;
    // only what the app reports counts.
    void press(const std::string& key) { xdotool("key --window " + window + " " + key); }

    // Waits for the line, failing the test when it does not come.
    void expectLine(const std::string& line, int count = 1) {
        EXPECT_TRUE(app.waitForLines(line, count, hangCeilingMs)) << "no \"" << line << "\" in\n"
                                                                  << app.out();
    }

    ScratchDir scratch;
    ChildProcess app;
    std::string window;
};

class KitRunner : public RunnerApp {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(launch({})); }
};

TEST_F(KitRunner, SetupThenUpdateComeBeforeTheFirstDraw) {
    const std::vector<std::string> lines = linesOf(app.out());
    ASSERT_GE(lines.size(), 3u) << app.out();
    EXPECT_EQ(lines[0], "setup") << "nothing reaches the app before setup";
    EXPECT_EQ(lines[1], "update");
    const int draw = firstLine(lines, "draw ");
    EXPECT_GT(draw, 1) << app.out();
    EXPECT_EQ(lines[draw], "draw 400 300");
}

// With no window manager (the test's display has none) the window is at
// the screen's corner, not left at the toolkit's (-1, -1).
TEST_F(KitRunner, WindowHasTheAskedSizeNoTitleAndSitsAtTheCorner) {
    const Result name = xdotool("getwindowname " + window);
    ASSERT_EQ(name.status, 0);
    EXPECT_EQ(name.out, "");
    const Result geometry = xdotool("getwindowgeometry --shell " + window);
    ASSERT_EQ(geometry.status, 0);
    EXPECT_EQ(shellValue(geometry.out, "WIDTH"), 400) << geometry.out;
    EXPECT_EQ(shellValue(geometry.out, "HEIGHT"), 300) << geometry.out;
    EXPECT_EQ(shellValue(geometry.out, "X"), 0) << geometry.out;
    EXPECT_EQ(shellValue(geometry.out, "Y"), 0) << geometry.out;
}

TEST_F(KitRunner, KeysArriveAsCharacterCodesOrToolkitCodesPlus256) {
    struct Case {
        const char* key;
        int code;
    };
    const Case cases[] = {
        {"a", 97},
        {"space", 32},
        {"Left", 356}, // toolkit code 100
        {"F1", 257},   // toolkit code 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        press(c.key);
        expectLine("key " + std::to_string(c.code));
        expectLine("key released " + std::to_string(c.code));
    }
    EXPECT_EQ(app.waitForExit(0), -1) << "only Escape ends the program";
}

TEST_F(KitRunner, ResizeReachesTheAppAndTheNextFrames) {
    ASSERT_EQ(xdotool("windowsize --sync " + window + " 500 350").status, 0);
    EXPECT_TRUE(app.waitForLines("resized 500 350", 1, hangCeilingMs)) << app.out();
    // The app draws as large as ofGetWidth/ofGetHeight say.
    EXPECT_TRUE(app.waitForLines("draw 500 350", 1, hangCeilingMs)) << app.out();

    // Its fill covers the whole new window only if the viewport and the
    // pixel transform followed the resize. (The window sits at -1, -1
    // without a window manager, so the capture misses its first row and
    // column.)
    const std::string shot = scratch / "window.png";
    std::string colours, size;
    pollUntil([&] {
        if (run("import -window " + window + " " + shot).status != 0)
            return false;
        colours = run("convert " + shot + " -format '%k' info:-").out;
        size = run("convert " + shot + " -format '%w %h' info:-").out;
        return colours == "1";
    });
    EXPECT_TRUE(size == "500 350" || size == "499 349") << size;
    EXPECT_EQ(colours, "1") << "colours in the window";
    EXPECT_EQ(run("convert " + shot + " -format '%[pixel:p{0,0}]' info:-").out, "srgb(0,128,255)");
}

TEST_F(KitRunner, EscapeCallsExitDeletesTheAppAndEndsWithStatusZero) {
    press("Escape");
    EXPECT_EQ(app.waitForExit(hangCeilingMs), 0) << app.err();
    const std::vector<std::string> lines = linesOf(app.out());
    ASSERT_GE(lines.size(), 3u) << app.out();
    EXPECT_EQ(lines[lines.size() - 3], "key 27");
    EXPECT_EQ(lines[lines.size() - 2], "exit");
    EXPECT_EQ(lines[lines.size() - 1], "destroyed");
}

TEST_F(KitRunner, OfExitEndsWithItsStatusThroughExitAndTheDestructor) {
    press("x");
    EXPECT_EQ(app.waitForExit(hangCeilingMs), 3) << app.err();
    const std::vector<std::string> lines = linesOf(app.out());
    ASSERT_GE(lines.size(), 3u) << app.out();
    EXPECT_EQ(lines[lines.size() - 3], "key 120");
    EXPECT_EQ(lines[lines.size() - 2], "exit");
    EXPECT_EQ(lines[lines.size() - 1], "destroyed");
}

// ---------------------------------------------------------------- mouse

std::string rootWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return "0";
    const std::string root = std::to_string(DefaultRootWindow(display));
    XCloseDisplay(display);
    return root;
}

TEST_F(KitRunner, EveryMouseCallbackArrivesWithItsButtonAndMouseXYFollow) {
    // Real pointer events: moves warp the pointer within the window, and
    // buttons go through the XTEST extension where the pointer is.
    const auto moveTo = [&](int x, int y) {
        xdotool("mousemove --sync --window " + window + " " + std::to_string(x) + " " +
                std::to_string(y));
    };
    const auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };

    moveTo(100, 50);
    expectLine("moved 100 50 at 100 50");
    expectLine("draw mouse 100 50");
    // A key sent to a window without focus arrives as a synthetic event
    // whose pointer position is made up (1, 1); it must not move mouseX and
    // mouseY.
    xdotool("windowfocus --sync " + rootWindow());
    press("a");
    expectLine("key released 97");
    xdotool("windowfocus --sync " + window);
    std::vector<std::string> visited = {"draw mouse 100 50"};

    struct Case {
        const char* xdotoolButton;
        int button;
    };
    const Case cases[] = {{"1", 0}, {"2", 1}, {"3", 2}}; // left, middle, right
    int x = 120;
    int releases = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdotoolButton);
        const std::string button = " button " + std::to_string(c.button);
        moveTo(x, 60);
        expectLine("moved " + at(x, 60) + " at " + at(x, 60));
        xdotool("mousedown " + std::string(c.xdotoolButton));
        expectLine("pressed " + at(x, 60) + button + " at " + at(x, 60));
        moveTo(x + 30, 90);
        expectLine("dragged " + at(x + 30, 90) + button + " at " + at(x + 30, 90));
        xdotool("mouseup " + std::string(c.xdotoolButton));
        expectLine("released " + at(x + 30, 90) + button + " at " + at(x + 30, 90));
        expectLine("released", ++releases);
        expectLine("draw mouse " + at(x + 30, 90));
        visited.push_back("draw mouse " + at(x, 60));
        visited.push_back("draw mouse " + at(x + 30, 90));
        x += 60;
    }
    // draw() saw only places the pointer was at.
    for (const std::string& line : linesOf(app.out())) {
        if (line.compare(0, 11, "draw mouse ") == 0) {
            EXPECT_NE(std::find(visited.begin(), visited.end(), line), visited.end()) << line;
        }
    }
}

// --------------------------------------------------------------- window

// Polls what xdotool reports until it is want or time runs out; the window
// system applies a change some time after the app asked for it.
std::string waitForXdotool(const std::string& args, const std::string& want) {
    std::string got;
    pollUntil([&] {
        got = xdotool(args).out;
        return got == want;
    });
    return got;
}

std::string sizeOf(const std::string& geometry) {
    return std::to_string(shellValue(geometry, "WIDTH")) + "x" +
           std::to_string(shellValue(geometry, "HEIGHT"));
}

std::string windowSize(const std::string& window) {
    return sizeOf(xdotool("getwindowgeometry --shell " + window).out);
}

TEST_F(KitRunner, WindowTakesTheTitleAndShapeTheAppSets) {
    press("t");
    expectLine("key 116");
    EXPECT_EQ(waitForXdotool("getwindowname " + window, "kit runner"), "kit runner");

    press("w");
    expectLine("resized 480 360");
    expectLine("draw 480 360");
    EXPECT_EQ(windowSize(window), "480x360");
}

TEST_F(KitRunner, FullscreenCoversTheScreenAndTogglesBack) {
    press("f");
    expectLine("resized 1280 1024");
    expectLine("draw 1280 1024");
    EXPECT_EQ(windowSize(window), "1280x1024");

    press("f");
    expectLine("resized 400 300", 2);
    expectLine("draw 400 300", 2);
    EXPECT_EQ(windowSize(window), "400x300");
}

// Pixels of the pointer's cursor image that are not transparent: none
// while a window under the pointer hides it.
int visibleCursorPixels() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return -1;
    int visible = -1;
    int eventBase = 0, errorBase = 0;
    if (XFixesQueryExtension(display, &eventBase, &errorBase)) {
        if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
            visible = 0;
            for (int i = 0; i < image->width * image->height; ++i)
                visible += (image->pixels[i] >> 24) != 0;
            XFree(image);
        }
    }
    XCloseDisplay(display);
    return visible;
}

int waitForCursor(bool shown) {
    int visible = -1;
    pollUntil([&] {
        visible = visibleCursorPixels();
        return visible >= 0 && (visible > 0) == shown;
    });
    return visible;
}

TEST_F(KitRunner, CursorHidesOverTheWindowAndShowsAgain) {
    xdotool("mousemove --sync --window " + window + " 200 150");
    EXPECT_GT(waitForCursor(true), 0) << "shown from the start";
    press("c");
    expectLine("key 99");
    EXPECT_EQ(waitForCursor(false), 0);
    press("C");
    expectLine("key 67");
    EXPECT_GT(waitForCursor(true), 0);
}

// ----------------------------------------------------------------- loop

// One of the app's clock lines.
struct Report {
    int frame = -1, drawn = -1, millis = -1;
    float before = -1, seconds = -1, fps = -1;
};

Report waitForReport(ChildProcess& app, int frame) {
    Report r;
    const std::string line =
        app.waitForLineStarting("frame " + std::to_string(frame) + " ", hangCeilingMs);
    EXPECT_EQ(std::sscanf(line.c_str(), "frame %d drawn %d before %f millis %d seconds %f fps %f",
                          &r.frame, &r.drawn, &r.before, &r.millis, &r.seconds, &r.fps),
              6)
        << "no report of frame " << frame << " in\n"
        << app.out();
    // ofGetFrameNum counts every draw, and the two clocks are one: the
    // milliseconds lie between the seconds read before and after them,
    // however long the process was held up in between: a millisecond below
    // for their truncation, and a fifth more either way for the seconds'
    // single precision and printed digits.
    EXPECT_EQ(r.drawn, r.frame);
    EXPECT_GE(double(r.millis), double(r.before) * 1000.0 - 1.2);
    EXPECT_LE(double(r.millis), double(r.seconds) * 1000.0 + 0.2);
    return r;
}

// A cap is a least time between frames, which a busy machine can only
// lengthen: checked on the kit's own clock, as a lower bound.
TEST_F(RunnerApp, FrameRateCapHoldsFramesToAtLeastItsPeriodOnTheKitsClock) {
    ASSERT_NO_FATAL_FAILURE(launch({"--frame-rate", "25", "--report", "25"}));
    const Report start = waitForReport(app, 0);
    const Report a = waitForReport(app, 25);
    const Report b = waitForReport(app, 75);
    EXPECT_GE(start.millis, 0) << "counted from the app's start";
    // 50 frames at 25 a second take 2 s at least; a frame's rounding to
    // the millisecond is all the slack.
    EXPECT_GE(b.millis - a.millis, 2000 - 50);
    EXPECT_LE(b.fps, 25.0f * 1.05f);
    EXPECT_GT(b.fps, 0.0f);
}

TEST_F(RunnerApp, FrameRateZeroLiftsTheCap) {
    // At 2 frames a second, 100 frames would take 50 s on the kit's clock;
    // uncapped they take a fraction of it on any machine that is not hung.
    ASSERT_NO_FATAL_FAILURE(launch({"--frame-rate", "2", "--report", "1"}));
    const Report first = waitForReport(app, 2);
    const Report capped = waitForReport(app, 4);
    EXPECT_GE(capped.millis - first.millis, 1000 - 50) << "two frames at 2 a second";
    press("u");
    int atFrame = -1;
    ASSERT_EQ(std::sscanf(app.waitForLineStarting("uncapped at frame ", hangCeilingMs).c_str(),
                          "uncapped at frame %d", &atFrame),
              1)
        << app.out();
    const Report a = waitForReport(app, atFrame + 1);
    const Report b = waitForReport(app, atFrame + 101);
    EXPECT_LT(b.millis - a.millis, 100 * 500 / 2) << "faster than the cap it had, by far";
}

TEST_F(RunnerApp, OfExitFromDrawRunsExitAndTheDestructorWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(launch({"--frame-rate", "10", "--report", "1", "--exit-at", "15"}));
    EXPECT_EQ(app.waitForExit(hangCeilingMs), 0) << app.err();
    const std::vector<std::string> lines = linesOf(app.out());
    ASSERT_GE(lines.size(), 3u) << app.out();
    EXPECT_EQ(lines[lines.size() - 3].compare(0, 18, "frame 15 drawn 15 "), 0)
        << lines[lines.size() - 3];
    EXPECT_EQ(lines[lines.size() - 2], "exit");
    EXPECT_EQ(lines[lines.size() - 1], "destroyed");
}

// Which of the trail's eight squares are white in a capture of the window.
std::string litSquares(const Image& shot) {
    std::string lit;
    for (int step = 0; step < 8; ++step)
        lit += shot.at(30 + 40 * step, 30) == 0xffffffffu ? '#' : '.';
    return lit;
}

TEST_F(RunnerApp, BackgroundLeftToTheAppKeepsEarlierFramesUntilAutoIsBack) {
    ASSERT_NO_FATAL_FAILURE(launch({"--trail", "--report", "8"}));
    // Without a window manager the window sits at (-1, -1); at (0, 0) a
    // capture of the screen is the window's pixels.
    xdotool("windowmove --sync " + window + " 0 0");
    waitForReport(app, 16);
    const Image kept = captureScreen(0, 0, 400, 300, scratch / "kept.rgb");
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(litSquares(kept), "########") << "every square of the last eight frames";

    press("b");
    int atFrame = -1;
    ASSERT_EQ(
        std::sscanf(app.waitForLineStarting("background auto 1 at frame ", hangCeilingMs).c_str(),
                    "background auto 1 at frame %d", &atFrame),
        1)
        << app.out();
    waitForReport(app, (atFrame / 8 + 2) * 8);
    const Image cleared = captureScreen(0, 0, 400, 300, scratch / "cleared.rgb");
    ASSERT_FALSE(cleared.empty());
    const std::string lit = litSquares(cleared);
    EXPECT_EQ(std::count(lit.begin(), lit.end(), '#'), 1)
        << lit << ": one square, the last frame's";
}

// The loop tells the devices of each frame once, after it has set the
// window up and before draw(): cleared the first time, and then, with the
// background left to the app, not.
TEST_F(RunnerApp, DevicesAreToldOfEachFrameOnceBeforeItsDraw) {
    ASSERT_NO_FATAL_FAILURE(
        launch({"--device", "--trail", "--frame-rate", "20", "--exit-at", "30"}));
    EXPECT_EQ(app.waitForExit(hangCeilingMs), 0) << app.err();
    std::vector<std::string> told;
    for (const std::string& line : linesOf(app.out()))
        if (line.compare(0, 14, "frame started ") == 0 || line.compare(0, 11, "draw frame ") == 0)
            told.push_back(line);
    std::vector<std::string> expected;
    for (int frame = 0; frame < 5; ++frame) {
        expected.push_back("frame started " + std::to_string(frame) + " cleared " +
                           (frame == 0 ? "1" : "0") + " background 0");
        expected.push_back("draw frame " + std::to_string(frame));
    }
    EXPECT_EQ(told, expected) << app.out();
}

} // namespace
