// The kit's runner seen from outside: a minimal app reports its callbacks on
// standard output while real X events (xdotool) drive its window.

#include "process.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Result {
    std::string out;
    int status = -1;
};

Result run(const std::string& command) {
    Result r;
    r.out = runCommand(command + " 2>/dev/null", &r.status);
    while (!r.out.empty() && r.out.back() == '\n')
        r.out.pop_back();
    return r;
}

// --sync waits for ever when the awaited window never shows up.
Result xdotool(const std::string& args) {
    return run("timeout 10 xdotool " + args);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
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

class KitRunner : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app.start({KIT_RUNNER_APP}, scratch.path()));
        window = xdotool("search --sync --onlyvisible --pid " + std::to_string(app.pid())).out;
        ASSERT_FALSE(window.empty()) << "no window with the app's _NET_WM_PID";
        // With several matches the first is as good as any; there should be one.
        window = window.substr(0, window.find('\n'));
        xdotool("windowfocus --sync " + window);
        ASSERT_TRUE(app.waitForLines("draw 400 300", 1, 10000)) << app.out() << app.err();
    }

    // The app is gone after Escape, so xdotool may fail on the key release;
    // only what the app reports counts.
    void press(const std::string& key) { xdotool("key --window " + window + " " + key); }

    ScratchDir scratch;
    ChildProcess app;
    std::string window;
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

TEST_F(KitRunner, WindowHasTheAskedSizeAndNoTitle) {
    const Result name = xdotool("getwindowname " + window);
    ASSERT_EQ(name.status, 0);
    EXPECT_EQ(name.out, "");
    const Result geometry = xdotool("getwindowgeometry --shell " + window);
    ASSERT_EQ(geometry.status, 0);
    EXPECT_EQ(shellValue(geometry.out, "WIDTH"), 400) << geometry.out;
    EXPECT_EQ(shellValue(geometry.out, "HEIGHT"), 300) << geometry.out;
}

TEST_F(KitRunner, KeysArriveAsCharacterCodesOrToolkitCodesPlus256) {
    struct Case {
        const char* key;
        const char* line;
    };
    const Case cases[] = {
        {"a", "key 97"},
        {"space", "key 32"},
        {"Left", "key 356"}, // toolkit code 100
        {"F1", "key 257"},   // toolkit code 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        press(c.key);
        EXPECT_TRUE(app.waitForLines(c.line, 1, 5000)) << app.out();
    }
    EXPECT_EQ(app.waitForExit(0), -1) << "only Escape ends the program";
}

TEST_F(KitRunner, ResizeReachesTheAppAndTheNextFrames) {
    ASSERT_EQ(xdotool("windowsize --sync " + window + " 500 350").status, 0);
    EXPECT_TRUE(app.waitForLines("resized 500 350", 1, 5000)) << app.out();
    // The app draws as large as ofGetWidth/ofGetHeight say.
    EXPECT_TRUE(app.waitForLines("draw 500 350", 1, 5000)) << app.out();

    // Its fill covers the whole new window only if the viewport and the
    // pixel transform followed the resize. (The window sits at -1, -1
    // without a window manager, so the capture misses its first row and
    // column.)
    const std::string shot = scratch / "window.png";
    std::string colours, size;
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (run("import -window " + window + " " + shot).status == 0) {
            colours = run("convert " + shot + " -format '%k' info:-").out;
            size = run("convert " + shot + " -format '%w %h' info:-").out;
            if (colours == "1")
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(size == "500 350" || size == "499 349") << size;
    EXPECT_EQ(colours, "1") << "colours in the window";
    EXPECT_EQ(run("convert " + shot + " -format '%[pixel:p{0,0}]' info:-").out, "srgb(0,128,255)");
}

TEST_F(KitRunner, EscapeCallsExitDeletesTheAppAndEndsWithStatusZero) {
    press("Escape");
    EXPECT_EQ(app.waitForExit(10000), 0) << app.err();
    const std::vector<std::string> lines = linesOf(app.out());
    ASSERT_GE(lines.size(), 3u) << app.out();
    EXPECT_EQ(lines[lines.size() - 3], "key 27");
    EXPECT_EQ(lines[lines.size() - 2], "exit");
    EXPECT_EQ(lines[lines.size() - 1], "destroyed");
}

} // namespace
