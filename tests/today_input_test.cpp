// The input and window calls sketches written as today make, asked from
// inside the callbacks of an app (today_input_app) driven by real X events:
// every OF_KEY_ name is the code keyPressed is handed for its key, what is
// held is held from its press to its release, the mouse's position and
// buttons are where the events put them, and the window takes its title
// and shape.

#include "process.h"
#include "scratch.h"
#include "xdotool.h"

#include "ofConstants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TodayInput : public ::testing::Test {
  protected:
    void SetUp() override {
        window = startWithWindow(app, {TODAY_INPUT_APP}, scratch.path());
        ASSERT_FALSE(window.empty())
            << "no window with the app's _NET_WM_PID; the app said: " << app.out() << app.err();
        xdotool("windowfocus --sync " + window);
        ASSERT_TRUE(app.waitForLines("ready", 1, hangCeilingMs)) << app.out() << app.err();
    }

    void expectLine(const std::string& line, int count = 1) {
        EXPECT_TRUE(app.waitForLines(line, count, hangCeilingMs)) << "no \"" << line << "\" in\n"
                                                                  << app.out();
    }

    ScratchDir scratch;
    ChildProcess app;
    std::string window;
};

struct Held {
    bool key, shift, control, alt, super, any;
};

std::string keyLine(const char* what, int key, Held h) {
    return std::string(what) + " " + std::to_string(key) + " held " + std::to_string(h.key) +
           " shift " + std::to_string(h.shift) + " control " + std::to_string(h.control) + " alt " +
           std::to_string(h.alt) + " super " + std::to_string(h.super) + " any " +
           std::to_string(h.any);
}

TEST_F(TodayInput, EveryKeyNameIsTheCodeItsKeyArrivesAsAndIsHeldTillItsRelease) {
    struct Case {
        const char* xKey;
        int code;
        // Which of either side's modifiers it is: shift, control, alt, super.
        char side;
    };
    const Case cases[] = {
        {"Return", OF_KEY_RETURN, 0},
        {"KP_Enter", OF_KEY_RETURN, 0},
        {"BackSpace", OF_KEY_BACKSPACE, 0},
        {"Tab", OF_KEY_TAB, 0},
        {"Delete", OF_KEY_DEL, 0},
        {"KP_Delete", OF_KEY_DEL, 0},
        {"Left", OF_KEY_LEFT, 0},
        {"Up", OF_KEY_UP, 0},
        {"Right", OF_KEY_RIGHT, 0},
        {"Down", OF_KEY_DOWN, 0},
        {"Page_Up", OF_KEY_PAGE_UP, 0},
        {"Page_Down", OF_KEY_PAGE_DOWN, 0},
        {"Home", OF_KEY_HOME, 0},
        {"End", OF_KEY_END, 0},
        {"Insert", OF_KEY_INSERT, 0},
        {"F1", OF_KEY_F1, 0},
        {"F2", OF_KEY_F2, 0},
        {"F3", OF_KEY_F3, 0},
        {"F4", OF_KEY_F4, 0},
        {"F5", OF_KEY_F5, 0},
        {"F6", OF_KEY_F6, 0},
        {"F7", OF_KEY_F7, 0},
        {"F8", OF_KEY_F8, 0},
        {"F9", OF_KEY_F9, 0},
        {"F10", OF_KEY_F10, 0},
        {"F11", OF_KEY_F11, 0},
        {"F12", OF_KEY_F12, 0},
        {"Shift_L", OF_KEY_LEFT_SHIFT, 's'},
        {"Shift_R", OF_KEY_RIGHT_SHIFT, 's'},
        {"Control_L", OF_KEY_LEFT_CONTROL, 'c'},
        {"Control_R", OF_KEY_RIGHT_CONTROL, 'c'},
        {"Alt_L", OF_KEY_LEFT_ALT, 'a'},
        {"Alt_R", OF_KEY_RIGHT_ALT, 'a'},
        {"Super_L", OF_KEY_LEFT_SUPER, 'u'},
        {"Super_R", OF_KEY_RIGHT_SUPER, 'u'},
        {"a", 'a', 0},
        {"space", ' ', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xKey);
        xdotool("keydown --window " + window + " " + c.xKey);
        Held down{true, c.side == 's', c.side == 'c', c.side == 'a', c.side == 'u', true};
        expectLine(keyLine("pressed", c.code, down));
        xdotool("keyup --window " + window + " " + c.xKey);
        expectLine(keyLine("released", c.code, Held{}));
    }
    EXPECT_EQ(OF_KEY_COMMAND, OF_KEY_SUPER);
    EXPECT_EQ(OF_KEY_LEFT_COMMAND, OF_KEY_LEFT_SUPER);
    EXPECT_EQ(OF_KEY_ESC, 27);
}

TEST_F(TodayInput, ALetterLetGoAfterItsModifierIsNoLongerHeld) {
    // shift+a goes down as 'A'; shift let go first, it comes up as 'a'.
    xdotool("keydown --window " + window + " Shift_L");
    xdotool("keydown --window " + window + " a");
    expectLine(keyLine("pressed", 'A', Held{true, true, false, false, false, true}));
    xdotool("keyup --window " + window + " Shift_L");
    expectLine(
        keyLine("released", OF_KEY_LEFT_SHIFT, Held{false, false, false, false, false, true}));
    xdotool("keyup --window " + window + " a");
    expectLine(keyLine("released", 'a', Held{}));

    // control+a goes down as 1, the character the toolkit makes of it.
    xdotool("keydown --window " + window + " Control_R");
    xdotool("keydown --window " + window + " a");
    expectLine(keyLine("pressed", 1, Held{true, false, true, false, false, true}));
    xdotool("keyup --window " + window + " Control_R");
    xdotool("keyup --window " + window + " a");
    expectLine(keyLine("released", 'a', Held{}));

    // Both shifts: either side still held is shift held.
    xdotool("keydown --window " + window + " Shift_L");
    xdotool("keydown --window " + window + " Shift_R");
    xdotool("keyup --window " + window + " Shift_L");
    expectLine(
        keyLine("released", OF_KEY_LEFT_SHIFT, Held{false, true, false, false, false, true}));
    xdotool("keyup --window " + window + " Shift_R");
    expectLine(keyLine("released", OF_KEY_RIGHT_SHIFT, Held{}));
}

TEST_F(TodayInput, MouseIsWhereTheEventsPutItAndItsButtonsHeldTillReleased) {
    xdotool("mousemove --sync --window " + window + " 50 60");
    ASSERT_FALSE(app.waitForLineStarting("moved 50 60 mouse 50 60 ", hangCeilingMs).empty())
        << app.out();
    xdotool("mousemove --sync --window " + window + " 70 85");
    expectLine("moved 70 85 mouse 70 85 previous 50 60");

    xdotool("mousedown 1");
    expectLine("button down 0 any 1 left 1 middle 0 right 0");
    xdotool("mousedown 3");
    expectLine("button down 2 any 1 left 1 middle 0 right 1");
    xdotool("mousemove --sync --window " + window + " 90 95");
    expectLine("dragged 90 95 mouse 90 95 previous 70 85");
    xdotool("mouseup 1");
    expectLine("button up 0 any 1 left 0 middle 0 right 1");
    xdotool("mousedown 2");
    expectLine("button down 1 any 1 left 0 middle 1 right 1");
    xdotool("mouseup 2");
    xdotool("mouseup 3");
    expectLine("button up 2 any 0 left 0 middle 0 right 0");

    // A turn of the wheel is no press: nothing is held after it.
    xdotool("click 4");
    xdotool("key --window " + window + " p");
    expectLine("buttons any 0");
}

TEST_F(TodayInput, WindowTakesItsTitleAndShapeAndSaysItsSize) {
    xdotool("key --window " + window + " t");
    // The window's WM_NAME, as the window system holds it.
    std::string name;
    pollUntil([&] {
        name = xdotool("getwindowname " + window).out;
        return name == "today: a title";
    });
    EXPECT_EQ(name, "today: a title");

    xdotool("key --window " + window + " w");
    expectLine("resized 360 240 window 360 240 size 360 240");
    const std::string geometry = xdotool("getwindowgeometry --shell " + window).out;
    EXPECT_NE(geometry.find("WIDTH=360"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("HEIGHT=240"), std::string::npos) << geometry;
}

TEST_F(TodayInput, EscapeIsOfKeyEscAndEndsTheProgram) {
    xdotool("key --window " + window + " Escape");
    expectLine(keyLine("pressed", OF_KEY_ESC, Held{true, false, false, false, false, true}));
    EXPECT_EQ(app.waitForExit(hangCeilingMs), 0);
}

} // namespace
