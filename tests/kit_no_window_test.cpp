// The kit before any window exists: what needs a window says so or does
// nothing, and never reaches for the window that is not there. Run with no
// display at all.

#include "ofMain.h"

// The kit's headers hand an app GL as it is; the extension prototypes are
// the kit's own business, and an app that wants them asks for them.
#ifdef GL_GLEXT_PROTOTYPES
#error "ofMain.h defines GL_GLEXT_PROTOTYPES for the app"
#endif

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Tells on standard error which of its parts ran.
class TellingApp : public ofBaseApp {
  public:
    ~TellingApp() override { std::fputs("app destroyed\n", stderr); }
    void setup() override { std::fputs("app set up\n", stderr); }
};

TEST(KitWithoutWindow, RunningAnAppSaysWhyItCannotAndFails) {
    // One line saying what to do, the app's destructor (the kit owns the
    // app now) and nothing else: no setup, and no crash on the missing
    // window.
    EXPECT_EXIT(ofRunApp(new TellingApp()), testing::ExitedWithCode(1),
                "^ofRunApp: no window to run the app in; call ofSetupOpenGL first\n"
                "app destroyed\n$");
}

TEST(KitWithoutWindow, SettingUpWithNoWindowObjectSaysSoAndFails) {
    EXPECT_EXIT(ofSetupOpenGL(nullptr, 1024, 768, OF_WINDOW), testing::ExitedWithCode(1),
                "^ofSetupOpenGL: no window to set up; pass an ofAppGlutWindow\n$");
}

TEST(KitWithoutWindow, WindowCallsDoNothing) {
    struct Case {
        const char* what;
        void (*call)();
    };
    const Case cases[] = {
        {"title", [] { ofSetWindowTitle("no window"); }},
        {"shape", [] { ofSetWindowShape(300, 200); }},
        {"full screen", [] { ofSetFullscreen(true); }},
        {"toggle full screen", [] { ofToggleFullscreen(); }},
        {"hide cursor", [] { ofHideCursor(); }},
        {"show cursor", [] { ofShowCursor(); }},
        {"vertical sync", [] { ofSetVerticalSync(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        c.call();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(ofGetWidth(), 0);
        EXPECT_EQ(ofGetHeight(), 0);
    }
}

} // namespace
