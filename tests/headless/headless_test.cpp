// Recording with no window, no X server and no GL: run with no display
// named, so any reach for a window or the GL would fail or, under
// memcheck, read what GL never wrote.

#include "canvasChecks.h"
#include "deviceLog.h"
#include "readDocument.h"
#include "duoCanvas.h"
#include "everyCall.h"
#include "ofMain.h"
#include "scratch.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The kit's background until the app sets another.
const Rgb kitBackground{200, 200, 200};
const Rgb darkColour = everyCallText;

// GoogleTest builds a fresh fixture for each test and format, so no two of them share a scratch
// directory.
class Headless : public ::testing::TestWithParam<duoFormat> {
  protected:
    ScratchDir scratch;
};

TEST_P(Headless, EveryCallRecordsAFileItsReaderReads) {
    ASSERT_EQ(std::getenv("DISPLAY") == nullptr ? "" : std::getenv("DISPLAY"), std::string());
    ASSERT_FALSE(ofHasScreen());
    const duoFormat format = GetParam();
    const std::string path = scratch / (std::string("every.") + extensionOf(format));

    duoCanvas canvas;
    canvas.begin(path, everyCallWidth, everyCallHeight, 0);
    drawEveryCall(canvas, format);
    const Captured printed = endRecording(canvas);
    EXPECT_EQ(printed.err, "");
    EXPECT_NE(printed.out.find("Saved..."), std::string::npos) << printed.out;

    const Document document = readEveryCallDocument(path, format);
    ASSERT_TRUE(document.sound()) << document.fault;
    ASSERT_EQ(document.pages.size(), everyCallPages(format));
    const Image& page = document.pages[0];
    page.save(scratch / "render.png");
    EXPECT_PIXEL(page, 30, 25, redColour);
    EXPECT_PIXEL(page, 5, 5, kitBackground);
    // Both strings: the outlines and the text in the font.
    EXPECT_GT(countPixels(page, 60, 8, 120, 44, darkColour), 60);
    EXPECT_GT(countPixels(page, 120, 8, 200, 44, darkColour), 60);
    // The image, drawn with no screen.
    EXPECT_PIXEL(page, 202, 132, everyCallImage);
    // The shapes in their own colours, none left out.
    EXPECT_GT(page.width, 0);
    const PixelBox lower = litBox(
        Image{page.width, page.height - 60,
              std::vector<uint32_t>(page.pixels.begin() + 60 * page.width, page.pixels.end())},
        0xc8c8c8);
    EXPECT_LE(lower.left, 15);
    EXPECT_GE(lower.right, 225);

    if (multiPage(format)) {
        for (int next : {1, 2}) {
            const Image& more = document.pages[next];
            EXPECT_PIXEL(more, 30, 25, redColour);
            EXPECT_PIXEL(more, 100, 100, kitBackground);
        }
    }
}

// Every kit call, with a duoRecorder attached and no screen: the calls skip
// GL, and what reaches the recorder makes a file its reader reads. Under
// memcheck (headless_memcheck) nothing unwritten is read; in the sanitized
// build UBSan holds the arithmetic, far and non-finite shapes included.
TEST_P(Headless, EveryKitCallRecordedByARecorderMakesAFileItsReaderReads) {
    ASSERT_FALSE(ofHasScreen());
    const duoFormat format = GetParam();
    const std::string path = scratch / (std::string("kit.") + extensionOf(format));
    duoRecorder recorder;
    recorder.begin(path, duoPage::points(240, 160));
    ASSERT_TRUE(recorder.isRecording());
    for (const KitCallCase& c : kitCallTable())
        c.draw();
    ofSetupScreen();
    ofFill();
    ofSetColor(0, 0, 255);
    ofBeginShape();
    for (int i = 0; i < 2048; ++i) {
        const double a = TWO_PI * double(i) * 1023 / 2048;
        ofVertex(120 + 70 * float(std::cos(a)), 80 + 70 * float(std::sin(a)));
    }
    ofEndShape(true);
    // Far and non-finite shapes, outlined so the star shows.
    ofNoFill();
    const float far = 3e38f, nan = std::nanf("");
    const float farShape[][2] = {{-far, -far}, {far, 10}, {nan, 20}, {10, far}};
    ofBeginShape();
    for (const auto& v : farShape)
        ofVertex(v[0], v[1]);
    ofEndShape(true);
    ofDrawCircle(1e30f, -1e30f, 1e30f);
    ofDrawBitmapString("far", 2e9f, -2e9f);
    duoSaveResult saved;
    const Captured printed = capture([&] { saved = recorder.end(); });
    EXPECT_TRUE(saved) << saved.reason;
    EXPECT_EQ(printed.err, "");
    EXPECT_EQ(readerFault(path, {format, 240, 160, 1}), "");
    // The star's middle, inside by the winding rule.
    const Image page = onlyPage(readDocument(path, format));
    ASSERT_FALSE(page.empty());
    EXPECT_PIXEL(page, 120, 80, (Rgb{0, 0, 255}));
}

TEST_P(Headless, TheDataPathResolvesTheNameAsWithAWindow) {
    const duoFormat format = GetParam();
    // The root belongs to the whole process, so it is put back before the check for the tests that
    // run later.
    const std::string saved = ofGetDataPathRoot();
    ofSetDataPathRoot(scratch.path() + "/");
    duoCanvas canvas;
    const std::string name = std::string("named.") + extensionOf(format);
    canvas.begin(name, everyCallWidth, everyCallHeight, 0);
    canvas.rect(0, 0, 10, 10);
    endRecording(canvas);
    ofSetDataPathRoot(saved);
    EXPECT_TRUE(fileExists(scratch / name));
}

TEST(HeadlessRect, TheKitsCentreModePlacesTheRectangle) {
    ScratchDir scratch;
    duoCanvas canvas;
    canvas.begin(scratch / "centre.pdf", 100, 100, 0);
    canvas.setColor(255, 0, 0, 255);
    // In centre mode the rectangle covers 40 to 60 on both axes, so 42 and 57 are red and 62 is
    // not; from a corner it would cover 50 to 70 and all three checks would fail. The mode is put
    // back before the recording ends, so it has to count when rect is called.
    ofSetRectMode(OF_RECTMODE_CENTER);
    canvas.rect(50, 50, 20, 20);
    ofSetRectMode(OF_RECTMODE_CORNER);
    endRecording(canvas);
    const Image page = onlyPage(readDocument(scratch / "centre.pdf", duoFormat::pdf));
    ASSERT_FALSE(page.empty());
    EXPECT_PIXEL(page, 42, 42, redColour);
    EXPECT_PIXEL(page, 57, 57, redColour);
    EXPECT_PIXEL(page, 62, 62, kitBackground);
}

TEST(HeadlessRecorder, RecordsTheKitsCallsUnderTheKitsOwnMatrixAndNoTextWithoutAFont) {
    // No screen: the kit keeps its transform itself and hands its calls to
    // the recorder all the same; with no GL context it has no glyph cells,
    // so its bitmap text reaches no file.
    ScratchDir scratch;
    duoRecorder recorder;
    recorder.begin(scratch / "kit.pdf", duoPage::points(100, 100));
    ASSERT_TRUE(recorder.isRecording());
    ofSetColor(255, 0, 0);
    ofPushMatrix();
    ofTranslate(50, 50);
    ofScale(2, 2);
    ofDrawRectangle(-5, -5, 10, 10);
    ofPopMatrix();
    ofDrawRectangle(0, 0, 10, 10);
    ofDrawBitmapString("no font", 10, 90);
    duoSaveResult saved;
    EXPECT_EQ(capture([&] { saved = recorder.end(); }).out, "PDF Saved...\n");
    EXPECT_TRUE(saved) << saved.reason;
    const Image page = onlyPage(readDocument(scratch / "kit.pdf", duoFormat::pdf));
    ASSERT_FALSE(page.empty());
    EXPECT_PIXEL(page, 41, 41, redColour);
    EXPECT_PIXEL(page, 58, 58, redColour);
    EXPECT_PIXEL(page, 62, 62, kitBackground);
    EXPECT_PIXEL(page, 5, 5, redColour);
    for (int x = 10; x < 70; ++x)
        for (int y = 78; y < 95; ++y)
            ASSERT_TRUE(looksLike(page.at(x, y), kitBackground)) << x << ", " << y;
}

// A GL context of the app's own, with no display: Mesa's surfaceless
// platform. The kit has no screen, so its calls must leave this context
// alone.
class AppContext {
  public:
    // Returns at the first step that fails, leaving bCurrent false for the test to report and the
    // handles in a state the destructor can tell apart.
    AppContext() {
        const auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!platformDisplay)
            return;
        display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // The API is bound before the context is made, since EGL would otherwise create one for
        // OpenGL ES.
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) ||
            !eglBindAPI(EGL_OPENGL_API))
            return;
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
        bCurrent = context != EGL_NO_CONTEXT &&
                   eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
    }
    // The context is released before it is destroyed, because EGL puts off destroying one that is
    // still current. EGL also allows terminating a display whose initialisation failed.
    ~AppContext() {
        if (context != EGL_NO_CONTEXT) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
        if (display != EGL_NO_DISPLAY)
            eglTerminate(display);
    }
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;
    bool current() const { return bCurrent; }

  private:
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    bool bCurrent = false;
};

TEST(HeadlessBackground, SetsTheKitsColourAndLeavesTheAppsContextAlone) {
    ASSERT_FALSE(ofHasScreen());
    AppContext app;
    ASSERT_TRUE(app.current()) << "no surfaceless GL context";
    // These fractions are exact in binary, so they can be compared for equality after the round
    // trip, and they differ from the background set next, which would show if it reached this
    // context.
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    ofBackground(10, 20, 30);
    std::array<float, 4> clear{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    EXPECT_EQ(clear, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    const float* bg = ofBgColorPtr();
    // Exact equality again: the expected values are divided by 255 in single precision, as the
    // kit's have to be.
    EXPECT_EQ((std::array<float, 4>{bg[0], bg[1], bg[2], bg[3]}),
              (std::array<float, 4>{10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f}));
    // A page begun afterwards is cleared to it.
    ScratchDir scratch;
    duoCanvas canvas;
    canvas.begin(scratch / "background.pdf", 40, 40, 0);
    canvas.rect(0, 0, 1, 1);
    endRecording(canvas);
    const Image page = onlyPage(readDocument(scratch / "background.pdf", duoFormat::pdf));
    ASSERT_FALSE(page.empty());
    EXPECT_PIXEL(page, 20, 20, (Rgb{10, 20, 30}));
    // Later tests in this process compare their pages with kitBackground, so the grey goes back.
    ofBackground(200, 200, 200);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, Headless, ::testing::ValuesIn(allFormats),
                         [](const ::testing::TestParamInfo<duoFormat>& info) {
                             // The extension becomes part of the test's name, so each has to be
                             // unique and made of characters GoogleTest accepts there.
                             return std::string(extensionOf(info.param));
                         });

// Tells on standard error which of its parts ran, and records in draw().
class OnceApp : public ofBaseApp {
  public:
    explicit OnceApp(std::string path_) : path(std::move(path_)) {}
    ~OnceApp() override { std::fputs("destroyed\n", stderr); }
    void setup() override {
        std::fprintf(stderr, "setup %dx%d screen %d\n", ofGetWidth(), ofGetHeight(), ofHasScreen());
    }
    void update() override { std::fputs("update\n", stderr); }
    void draw() override {
        std::fputs("draw\n", stderr);
        // The page takes the kit's window size, so the recorded file shows whether the size given
        // to ofSetupHeadless got this far.
        canvas.begin(path, ofGetWidth(), ofGetHeight(), 0);
        canvas.setColor(255, 0, 0, 255);
        canvas.drawString("once", 10, 30, 20);
        canvas.end();
    }
    void exit() override { std::fputs("exit\n", stderr); }

  private:
    std::string path;
    duoCanvas canvas;
};

TEST(HeadlessApp, RunsOnceAtTheSetSizeAndEndsAsEscapeDoes) {
    ScratchDir scratch;
    const std::string path = scratch / "once.pdf";
    // The block runs in a child process, since ofRunApp is expected to exit with code 0 and not
    // return. The pattern is anchored at both ends, so one extra line on standard error fails it,
    // and "destroyed" at the end shows that the kit deletes the app it was handed. The file
    // outlives the child, which lets the parent read it below.
    EXPECT_EXIT(
        {
            ofSetupHeadless(300, 200);
            ofRunApp(new OnceApp(path));
        },
        testing::ExitedWithCode(0), "^setup 300x200 screen 0\nupdate\ndraw\nexit\ndestroyed\n$");
    ExpectedDocument expected;
    expected.width = 300;
    expected.height = 200;
    EXPECT_EQ(readerFault(path, expected), "");
}

} // namespace
