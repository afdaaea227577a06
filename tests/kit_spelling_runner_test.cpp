// The app in today's spellings (kit_spelling_app) run in the window the kit
// makes for it, driven by real X events: the wheel reaches mouseScrolled
// and never mousePressed, and ofGetLastFrameTime is the time between frame
// starts on the kit's own clock.

#include "process.h"
#include "scratch.h"
#include "xdotool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class SpellingApp : public ::testing::Test {
  protected:
    void launch(std::vector<std::string> options) {
        options.insert(options.begin(), KIT_SPELLING_APP);
        window = startWithWindow(app, options, scratch.path());
        ASSERT_FALSE(window.empty())
            << "no window with the app's _NET_WM_PID; the app said: " << app.out() << app.err();
        ASSERT_FALSE(app.waitForLineStarting("timestamp ", hangCeilingMs).empty()) << app.out();
    }

    void expectLine(const std::string& line) {
        EXPECT_TRUE(app.waitForLines(line, 1, hangCeilingMs)) << "no \"" << line << "\" in\n"
                                                              << app.out();
    }

    ScratchDir scratch;
    ChildProcess app;
    std::string window;
};

TEST_F(SpellingApp, WheelStepsArriveAsScrollsAndNeverAsPresses) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    xdotool("mousemove --sync --window " + window + " 150 100");
    struct Case {
        const char* xButton;
        const char* scroll;
    };
    // X's buttons 4 to 7: the wheel up, down, left and right.
    const Case cases[] = {{"4", "0 1"}, {"5", "0 -1"}, {"6", "-1 0"}, {"7", "1 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xButton);
        xdotool("click " + std::string(c.xButton));
        expectLine("scrolled 150 100 " + std::string(c.scroll));
    }
    // A real button after the wheel: a press and a release, the only ones.
    xdotool("click 1");
    expectLine("released 150 100 button 0");
    int presses = 0, releases = 0;
    for (const std::string& line : linesOf(app.out())) {
        presses += line.compare(0, 8, "pressed ") == 0;
        releases += line.compare(0, 9, "released ") == 0;
    }
    EXPECT_EQ(presses, 1) << app.out();
    EXPECT_EQ(releases, 1) << app.out();
}

struct FrameReport {
    float last = -1, elapsed = -1;
};

TEST_F(SpellingApp, LastFrameTimeIsTheTimeFromTheFrameBeforeOnTheKitsClock) {
    const int slowFrame = 10, lastFrame = 30;
    ASSERT_NO_FATAL_FAILURE(launch({"--report", "--slow-frame", std::to_string(slowFrame)}));
    ASSERT_FALSE(
        app.waitForLineStarting("frame " + std::to_string(lastFrame) + " ", hangCeilingMs).empty())
        << app.out();
    std::map<int, FrameReport> frames;
    for (const std::string& line : linesOf(app.out())) {
        int frame = -1;
        FrameReport r;
        if (std::sscanf(line.c_str(), "frame %d last %f elapsed %f", &frame, &r.last, &r.elapsed) ==
            3)
            frames[frame] = r;
    }
    for (int frame = 0; frame <= lastFrame; ++frame)
        ASSERT_EQ(frames.count(frame), 1u) << "frame " << frame << " in\n" << app.out();

    // Only the order of events on the kit's clock is asserted, never how
    // long anything took: frame n starts after draw n-1 read the clock and
    // before draw n reads it, so its time from the frame before lies within
    // the reads of draws n-2 and n, and the frames' times add up to the
    // span between their starts. A loaded machine stretches both alike.
    // The reports are printed to a microsecond.
    const float eps = 2e-6f;
    EXPECT_EQ(frames[0].last, 0.0f) << "no frame before the first";
    float sum = 0;
    for (int frame = 1; frame <= lastFrame; ++frame) {
        SCOPED_TRACE(frame);
        const FrameReport& r = frames[frame];
        EXPECT_GT(r.last, 0.0f);
        if (frame >= 2) {
            EXPECT_LE(r.last, r.elapsed - frames[frame - 2].elapsed + eps);
            sum += r.last;
        }
    }
    EXPECT_GE(sum, frames[lastFrame - 1].elapsed - frames[1].elapsed - lastFrame * eps);
    EXPECT_LE(sum, frames[lastFrame].elapsed - frames[0].elapsed + lastFrame * eps);
    // The slow draw spins until the kit's clock has moved 0.2 s on, so the
    // next frame starts at least that long after this one did: unsmoothed,
    // the frame after it says so.
    EXPECT_GE(frames[slowFrame + 1].last, 0.2f);
}

} // namespace
