// The kit's drawing with no screen: linked with a trap in place of every
// GL, GLU, GLUT, GLX and Xlib function the kit's library refers to
// (glTraps.sh), so any such call the kit makes is seen, however it is
// reached. Every drawing call still reaches an attached device, with the
// kit's own matrix; and what attaching and detaching do, mid-call too.

#include "deviceLog.h"
#include "glTraps.h"

#include "ofMain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += name + " ";
    return out;
}

void runTable(const char* setup) {
    SCOPED_TRACE(setup);
    forgetGlCalls();
    const std::vector<KitCallCase> table = kitCallTable();
    LoggingDevice device;
    ofAttachDevice(&device);
    for (const KitCallCase& c : table)
        c.draw();
    ofDetachDevice(&device);
    EXPECT_EQ(joined(trappedGlCalls()), "");
    ASSERT_EQ(device.calls.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i)
        expectCall(device.calls[i], table[i]);
    // No GL context, so no font to read: the places alone.
    const ofBitmapFont& font = device.calls[11].font;
    EXPECT_EQ(font.cells, nullptr);
    EXPECT_EQ(font.cellWidth, 16);
    EXPECT_EQ(font.cellHeight, 24);
}

TEST(KitDevicesWithoutScreen, EveryCallReachesTheDeviceWithTheKitsOwnMatrixAndNoGlCall) {
    ASSERT_FALSE(ofHasScreen());
    runTable("no setup at all");
    ofSetupHeadless(320, 240);
    ASSERT_FALSE(ofHasScreen());
    runTable("after ofSetupHeadless");
}

TEST(KitDevicesWithoutScreen, PushesPastTheMatrixStacksDepthLeaveTheMatrixToTheirPops) {
    LoggingDevice device;
    ofAttachDevice(&device);
    ofSetupScreen();
    ofTranslate(1, 2);
    const int deeper = 40, saved = 32;
    for (int i = 0; i < deeper; ++i) {
        ofPushMatrix();
        ofTranslate(1, 0);
    }
    // The pushes past the 32 saved were counted, not saved: their pops
    // leave the matrix where the last translation took it; the next pop
    // brings the 32nd saved back, the rest the first, and one pop more than
    // there were pushes changes nothing.
    const std::vector<std::pair<int, float>> pops = {
        {deeper - saved, 1 + deeper}, {1, saved}, {saved - 1, 1}, {1, 1}};
    for (const auto& [count, x] : pops) {
        for (int i = 0; i < count; ++i)
            ofPopMatrix();
        ofRect(0, 0, 1, 1);
    }
    ofDetachDevice(&device);
    ASSERT_EQ(device.calls.size(), pops.size());
    for (size_t i = 0; i < pops.size(); ++i) {
        EXPECT_FLOAT_EQ(device.calls[i].m[12], pops[i].second) << "after pops " << i;
        EXPECT_FLOAT_EQ(device.calls[i].m[13], 2);
    }
}

TEST(KitDevicesWithoutScreen, DetachingStopsTheCallsAndAttachingTwiceIsOnce) {
    LoggingDevice a, b;
    ofAttachDevice(&a);
    ofAttachDevice(&a);
    ofAttachDevice(&b);
    ofCircle(1, 1, 1);
    ofDetachDevice(&a);
    ofRect(0, 0, 1, 1);
    ofDetachDevice(&a);
    ofDetachDevice(nullptr);
    ofAttachDevice(nullptr);
    ofLine(0, 0, 1, 1);
    ofDetachDevice(&b);
    ofClear(0, 0, 0, 0);
    ASSERT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(a.calls[0].kind, "ellipse");
    ASSERT_EQ(b.calls.size(), 3u);
    EXPECT_EQ(b.calls[1].kind, "rect");
    EXPECT_EQ(b.calls[2].kind, "line");
}

TEST(KitDevicesWithoutScreen, DevicesDetachedOrAttachedInsideACallChangeOnlyLaterTurns) {
    LoggingDevice first, second, third, late;
    // The first device, handed the call, detaches itself and the second,
    // whose turn has not come, and attaches another.
    first.onCall = [&](const DeviceCall&) {
        ofDetachDevice(&first);
        ofDetachDevice(&second);
        ofAttachDevice(&late);
    };
    ofAttachDevice(&first);
    ofAttachDevice(&second);
    ofAttachDevice(&third);
    ofCircle(1, 1, 1);
    // Drawing from inside a device's call: every device still attached is
    // handed the inner call too, once.
    third.onCall = [&](const DeviceCall& call) {
        if (call.kind == "rect")
            ofLine(0, 0, 1, 1);
    };
    ofRect(0, 0, 1, 1);
    ofDetachDevice(&third);
    ofDetachDevice(&late);
    ofTriangle(0, 0, 1, 0, 0, 1);
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 0u);
    ASSERT_EQ(third.calls.size(), 3u);
    EXPECT_EQ(third.calls[0].kind, "ellipse");
    EXPECT_EQ(third.calls[1].kind, "rect");
    EXPECT_EQ(third.calls[2].kind, "line");
    ASSERT_EQ(late.calls.size(), 2u);
    // The late device's turn in the outer call comes after the inner call.
    EXPECT_EQ(late.calls[0].kind, "line");
    EXPECT_EQ(late.calls[1].kind, "rect");
}

// Reports on standard error what the headless run hands it.
class TellingDevice : public LoggingDevice {
  public:
    TellingDevice() {
        onCall = [](const DeviceCall& call) {
            if (call.kind == "frameStarted")
                std::fprintf(stderr, "frame started, cleared %d, background %g\n",
                             call.cleared ? 1 : 0, call.values[0]);
            else
                std::fprintf(stderr, "%s at %g %g\n", call.kind.c_str(), call.m[12], call.m[13]);
        };
    }
};

class HeadlessApp : public ofBaseApp {
  public:
    ~HeadlessApp() override {
        ofDetachDevice(&device);
        std::fprintf(stderr, "GL calls: %s.\n", joined(trappedGlCalls()).c_str());
    }
    void setup() override {
        std::fputs("setup\n", stderr);
        forgetGlCalls();
        ofBackground(51, 51, 51);
        ofAttachDevice(&device);
        // The run sets the drawing's transform up before the draw.
        ofTranslate(30, 40);
    }
    void draw() override {
        std::fputs("draw\n", stderr);
        ofRect(0, 0, 5, 5);
    }
    TellingDevice device;
};

TEST(KitDevicesWithoutScreen, TheHeadlessRunTellsTheDevicesOfItsFrameBeforeItsDraw) {
    EXPECT_EXIT(
        {
            ofSetupHeadless(100, 100);
            ofRunApp(new HeadlessApp);
        },
        testing::ExitedWithCode(0),
        "^setup\nframe started, cleared 1, background 0.2\ndraw\nrect at 0 0\nGL calls: \\.\n$");
}

} // namespace
