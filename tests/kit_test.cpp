// The kit on its own: screen state read back from GL, the data-path rule,
// and the drawing functions judged by the pixels they leave in a real
// context.

#include "allocationCounter.h"
#include "canvasChecks.h"
#include "glScreen.h"
#include "scratch.h"

#include "ofMain.h"

#include <gtest/gtest.h>

#include <GL/glx.h>
#include <GL/glxext.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Read before any test can change them.
const int rectModeAtStart = ofGetRectMode();
const bool fillAtStart = ofGetFill();

// Drawing colour of the pixel tests, on a black background; no blending or
// smoothing is on, so a covered pixel has exactly this colour.
const int inkR = 40, inkG = 200, inkB = 120;

uint32_t rgb(uint32_t argb) {
    return argb & 0xffffff;
}

bool isInk(uint32_t argb) {
    return rgb(argb) == ((uint32_t(inkR) << 16) | (uint32_t(inkG) << 8) | uint32_t(inkB));
}

const uint32_t backgroundRgb = 0x000000; // ofBackground(0, 0, 0)

bool isBackground(uint32_t argb) {
    return rgb(argb) == backgroundRgb;
}

// One-pixel lines land on either side of a coordinate that lies on a pixel
// boundary, so outline checks look at the 3 x 3 block around a point.
bool inkNear(const Image& img, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (isInk(img.at(x + dx, y + dy)))
                return true;
    return false;
}

bool clearAround(const Image& img, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (!isBackground(img.at(x + dx, y + dy)))
                return false;
    return true;
}

// The lowest lit row within columns [left, right).
int lowestLitRow(const Image& img, int left, int right) {
    for (int y = img.height - 1; y >= 0; --y)
        for (int x = left; x < right; ++x)
            if (!isBackground(img.at(x, y)))
                return y;
    return -1;
}

void resetKit() {
    ofBackground(0, 0, 0);
    ofSetColor(inkR, inkG, inkB);
    ofFill();
    ofSetLineWidth(1.0f);
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofDisableAlphaBlending();
    beginFrame();
}

class KitScreen : public ::testing::Test {
  protected:
    void SetUp() override { resetKit(); }
};

// ---------------------------------------------------------------- state

TEST_F(KitScreen, WindowIsMadeAtOnceDoubleBufferedWithAlphaAndDepth) {
    // No loop has run: the context exists from ofSetupOpenGL on.
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_TRUE(doubleBuffered);
    GLint alphaBits = 0, depthBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GT(alphaBits, 0);
    EXPECT_GT(depthBits, 0);
    EXPECT_EQ(ofGetWidth(), screenWidth());
    EXPECT_EQ(ofGetHeight(), screenHeight());
}

bool hasGlxExtension(Display* display, const std::string& name) {
    const char* list = glXQueryExtensionsString(display, DefaultScreen(display));
    std::istringstream words(list != nullptr ? list : "");
    std::string word;
    while (words >> word)
        if (word == name)
            return true;
    return false;
}

TEST_F(KitScreen, VerticalSyncNeverFailsLoudly) {
    // Whether or not the display can change the swap interval.
    Display* display = glXGetCurrentDisplay();
    ASSERT_NE(display, nullptr);
    for (bool sync : {true, false}) {
        SCOPED_TRACE(sync);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ofSetVerticalSync(sync);
        // An X error from a swap call the server does not know would end
        // the program here.
        XSync(display, False);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    // Drawing goes on as before.
    ofRect(10, 10, 5, 5);
    EXPECT_TRUE(isInk(captureFrame().at(12, 12)));
}

TEST_F(KitScreen, VerticalSyncSetsTheSwapInterval) {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    ASSERT_NE(display, nullptr);
    // The interval can be read back through either extension the kit sets
    // it with; SGI's has no way to read it.
    using GetSwapIntervalMESA = int (*)();
    GetSwapIntervalMESA getMesa = nullptr;
    const bool ext = hasGlxExtension(display, "GLX_EXT_swap_control");
    if (!ext && hasGlxExtension(display, "GLX_MESA_swap_control"))
        getMesa = reinterpret_cast<GetSwapIntervalMESA>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXGetSwapIntervalMESA")));
    if (!ext && getMesa == nullptr)
        GTEST_SKIP() << "this display offers neither GLX_EXT_swap_control nor "
                        "GLX_MESA_swap_control (Xvfb's software GLX has none), so the swap "
                        "interval can neither be set nor read back";
    for (bool sync : {true, false, true}) {
        SCOPED_TRACE(sync);
        ofSetVerticalSync(sync);
        unsigned int interval = 99;
        if (ext)
            glXQueryDrawable(display, drawable, GLX_SWAP_INTERVAL_EXT, &interval);
        else
            interval = unsigned(getMesa());
        EXPECT_EQ(interval, sync ? 1u : 0u);
    }
    ofSetVerticalSync(false);
}

// Sketches mix raw GL with the kit's calls, so what a style call sets must
// be in GL the moment the call returns, before anything is drawn. Each
// case starts from GL state none of the calls leaves, set behind the kit's
// back, and reads one GL value back.
TEST_F(KitScreen, StyleCallsReachGlTheMomentTheyReturn) {
    struct Case {
        const char* what;
        void (*call)();
        GLenum value;
        std::vector<float> want;
    };
    const Case cases[] = {
        {"colour, three components",
         [] { ofSetColor(0, 51, 255); },
         GL_CURRENT_COLOR,
         {0.0f, 51 / 255.0f, 1.0f, 1.0f}},
        {"colour with alpha",
         [] { ofSetColor(255, 102, 7, 128); },
         GL_CURRENT_COLOR,
         {1.0f, 102 / 255.0f, 7 / 255.0f, 128 / 255.0f}},
        {"colour below 0 clamps",
         [] { ofSetColor(-1, -300, 10, -5); },
         GL_CURRENT_COLOR,
         {0.0f, 0.0f, 10 / 255.0f, 0.0f}},
        {"colour above 255 clamps",
         [] { ofSetColor(256, 1000, 254, 999); },
         GL_CURRENT_COLOR,
         {1.0f, 1.0f, 254 / 255.0f, 1.0f}},
        {"colour as hex",
         [] { ofSetColor(0x3366cc); },
         GL_CURRENT_COLOR,
         {0x33 / 255.0f, 0x66 / 255.0f, 0xcc / 255.0f, 1.0f}},
        {"line width", [] { ofSetLineWidth(4.5f); }, GL_LINE_WIDTH, {4.5f}},
        {"line width back to 1", [] { ofSetLineWidth(1.0f); }, GL_LINE_WIDTH, {1.0f}},
        {"alpha blending on", ofEnableAlphaBlending, GL_BLEND, {1.0f}},
        {"alpha blending: source factor",
         ofEnableAlphaBlending,
         GL_BLEND_SRC_RGB,
         {float(GL_SRC_ALPHA)}},
        {"alpha blending: destination factor",
         ofEnableAlphaBlending,
         GL_BLEND_DST_RGB,
         {float(GL_ONE_MINUS_SRC_ALPHA)}},
        {"alpha blending off", ofDisableAlphaBlending, GL_BLEND, {0.0f}},
        {"background: the clear colour",
         [] { ofBackground(10, 200, 30); },
         GL_COLOR_CLEAR_VALUE,
         {10 / 255.0f, 200 / 255.0f, 30 / 255.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
        glLineWidth(2.5f);
        glBlendFunc(GL_ONE, GL_ZERO);
        glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
        // Blending starts the other way round from how the call leaves it.
        if (c.value == GL_BLEND && c.want[0] != 0.0f)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        c.call();
        float got[4] = {};
        glGetFloatv(c.value, got);
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_FLOAT_EQ(got[i], c.want[i]) << "component " << i;
    }
    resetKit();
}

TEST_F(KitScreen, AlphaBlendingMixesBySourceAlphaAndTurnsOff) {
    ofEnableAlphaBlending();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    ofSetColor(255, 255, 255, 128);
    ofRect(10, 10, 20, 20);

    ofDisableAlphaBlending();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    ofRect(50, 10, 20, 20);

    const Image img = captureFrame();
    EXPECT_NEAR(red(img.at(20, 20)), 128, 1) << "half white over black";
    EXPECT_EQ(red(img.at(60, 20)), 255) << "alpha ignored once blending is off";
}

TEST_F(KitScreen, BackgroundIsKeptInUnitsAndClearsTheFrame) {
    struct Case {
        int r, g, b;
    };
    for (const Case& c : {Case{90, 90, 90}, Case{10, 200, 30}}) {
        SCOPED_TRACE(::testing::Message() << c.r << " " << c.g << " " << c.b);
        ofBackground(c.r, c.g, c.b);
        const float* bg = ofBgColorPtr();
        // Single precision, as the PDF page is painted from these.
        EXPECT_EQ(bg[0], float(c.r) / 255.0f);
        EXPECT_EQ(bg[1], float(c.g) / 255.0f);
        EXPECT_EQ(bg[2], float(c.b) / 255.0f);
        EXPECT_EQ(bg[3], 1.0f);

        beginFrame();
        const Image img = captureFrame();
        const uint32_t want = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
        int wrong = 0;
        for (uint32_t p : img.pixels)
            wrong += rgb(p) != want;
        EXPECT_EQ(wrong, 0);
    }
}

// Sketches pass the mode as a plain number as often as by name.
static_assert(OF_RECTMODE_CORNER == 0 && OF_RECTMODE_CENTER == 1, "the kit's rectangle modes");

TEST_F(KitScreen, FillAndRectModeSwitches) {
    EXPECT_TRUE(fillAtStart);
    EXPECT_EQ(rectModeAtStart, OF_RECTMODE_CORNER);

    ofNoFill();
    EXPECT_FALSE(ofGetFill());
    ofFill();
    EXPECT_TRUE(ofGetFill());

    ofSetRectMode(OF_RECTMODE_CENTER);
    EXPECT_EQ(ofGetRectMode(), OF_RECTMODE_CENTER);
    ofSetRectMode(OF_RECTMODE_CORNER);
    EXPECT_EQ(ofGetRectMode(), OF_RECTMODE_CORNER);
}

TEST(KitMath, DegToRad) {
    const float cases[][2] = {{0, 0},
                              {90, float(HALF_PI)},
                              {180, float(PI)},
                              {360, float(TWO_PI)},
                              {-45, float(-PI / 4)},
                              {1, float(PI / 180)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_FLOAT_EQ(ofDegToRad(c[0]), c[1]);
    }
}

TEST_F(KitScreen, SetupScreenGivesWindowPixelsFromTheTopLeft) {
    // Leave GL in a state the loop must not depend on.
    glViewport(0, 0, 10, 10);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(40, 30, 0);
    glRotatef(20, 0, 0, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();

    ofSetupScreen();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    float mv[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(mv[i], i % 5 == 0 ? 1.0f : 0.0f) << "modelview element " << i;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], screenWidth());
    EXPECT_EQ(viewport[3], screenHeight());

    // One unit a pixel, origin top-left, y down: a 4 x 3 rectangle at the
    // origin covers exactly the top-left 4 x 3 pixels, and one ending at the
    // window size covers exactly the bottom-right ones.
    struct Case {
        float x, y, w, h;
        PixelBox want;
    };
    const int w = screenWidth(), h = screenHeight();
    const Case cases[] = {{0, 0, 4, 3, {0, 0, 3, 2}},
                          {float(w - 5), float(h - 2), 5, 2, {w - 5, h - 2, w - 1, h - 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rect at " << c.x << ", " << c.y);
        glClear(GL_COLOR_BUFFER_BIT);
        ofRect(c.x, c.y, c.w, c.h);
        const PixelBox box = litBox(captureFrame(), backgroundRgb);
        EXPECT_EQ(box, c.want);
    }
}

// ------------------------------------------------------------ data path

// Turns the data path off for as long as it lives, on again afterwards even
// when an assertion fails in between.
struct DataPathOff {
    DataPathOff() { ofDisableDataPath(); }
    ~DataPathOff() { ofEnableDataPath(); }
};

TEST(KitDataPath, ResolvesNamesByTheDataRule) {
    struct Case {
        const char* name;
        const char* enabled;
        const char* disabled;
    };
    const Case cases[] = {
        {"type.pdf", "../../../data/type.pdf", "type.pdf"},
        {"sub/x.pdf", "../../../data/sub/x.pdf", "sub/x.pdf"},
        {"/tmp/x.pdf", "/tmp/x.pdf", "/tmp/x.pdf"},
        {"C:x.pdf", "C:x.pdf", "C:x.pdf"},
        {"sub/a:b.pdf", "../../../data/sub/a:b.pdf", "sub/a:b.pdf"},
        {"../../../data/x.pdf", "../../../data/x.pdf", "../../../data/x.pdf"},
        // The root is matched with its closing slash.
        {"../../../datax.pdf", "../../../data/../../../datax.pdf", "../../../datax.pdf"},
        {"a", "../../../data/a", "a"},
        {"/", "/", "/"},
        {"", "../../../data/", ""},
    };
    EXPECT_EQ(ofGetDataPathRoot(), "../../../data/");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        EXPECT_EQ(ofToDataPath(c.name), c.enabled);
        {
            DataPathOff off;
            EXPECT_EQ(ofToDataPath(c.name), c.disabled);
        }
        EXPECT_EQ(ofToDataPath(c.name), c.enabled) << "on again";
    }
}

TEST(KitDataPath, AbsoluteNamesTheSameFileAndCreatesNothing) {
    ScratchDir scratch;
    {
        WorkingDir cwd(dataLayout(scratch.path()));
        const std::string path = ofToDataPath("probe.txt", true);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path[0], '/') << path;
        ASSERT_TRUE(writeFile(path, "x"));
        EXPECT_EQ(readFile(scratch / "data/probe.txt"), "x");
        EXPECT_EQ(ofToDataPath("/tmp/x.pdf", true), "/tmp/x.pdf");
    }

    ScratchDir bare;
    WorkingDir cwd(dataLayout(bare.path(), false));
    ofToDataPath("probe.txt");
    ofToDataPath("probe.txt", true);
    EXPECT_FALSE(fileExists(bare / "data"));
}

// ----------------------------------------------------------- bitmap text

class KitBitmapText : public KitScreen {
  protected:
    static Image drawn(const char* text, float x, float y) {
        beginFrame();
        ofDrawBitmapString(text, x, y);
        return captureFrame();
    }
};

TEST_F(KitBitmapText, StringSitsOnItsBaselineEightPixelsACharacter) {
    const Image img = drawn("HELLO WORLD", 50, 100);
    const PixelBox box = litBox(img, backgroundRgb);
    ASSERT_FALSE(box.empty());
    // 11 characters, 8 pixels each: [50, 138). H starts in the first cell
    // and D ends in the last.
    EXPECT_GE(box.left, 50);
    EXPECT_LT(box.left, 58);
    EXPECT_LT(box.right, 138);
    EXPECT_GE(box.right, 130);
    // 13 rows, at most 2 of them under the baseline.
    EXPECT_GE(box.top, 100 - 13);
    EXPECT_LE(box.bottom, 100 + 2);
    // Capitals stand on the baseline: nothing below it, the lowest row just
    // above it or on it.
    EXPECT_LE(box.bottom, 100);
    EXPECT_GE(box.bottom, 99);
    EXPECT_GE(box.height(), 9) << "capitals are about 9 pixels tall";

    const Image desc = drawn("Hgp", 50, 100);
    const int capitalBottom = lowestLitRow(desc, 50, 58);
    EXPECT_EQ(capitalBottom, box.bottom);
    EXPECT_EQ(lowestLitRow(desc, 58, 66), capitalBottom + 2) << "g";
    EXPECT_EQ(lowestLitRow(desc, 66, 74), capitalBottom + 2) << "p";
}

TEST_F(KitBitmapText, EveryGlyphKeepsToItsCell) {
    // Whatever the glyph, it stays in the 8 columns from x and in the 13 rows
    // that end 2 below the baseline, so strings line up as users count them.
    for (int c = 33; c < 127; ++c) {
        const char text[] = {char(c), '\0'};
        const PixelBox box = litBox(drawn(text, 50, 100), backgroundRgb);
        if (box.empty()) {
            ADD_FAILURE() << "'" << text << "' draws nothing";
            continue;
        }
        EXPECT_GE(box.left, 50) << "'" << text << "'";
        EXPECT_LT(box.right, 58) << "'" << text << "'";
        EXPECT_GE(box.top, 100 - 13) << "'" << text << "'";
        EXPECT_LE(box.bottom, 100 + 2) << "'" << text << "'";
    }
}

TEST_F(KitBitmapText, UsesTheCurrentColour) {
    ofSetColor(0, 255, 255);
    const Image img = drawn("HELLO", 50, 100);
    int lit = 0, wrong = 0;
    for (uint32_t p : img.pixels) {
        if (isBackground(p))
            continue;
        ++lit;
        wrong += rgb(p) != 0x00ffff;
    }
    EXPECT_GT(lit, 50);
    EXPECT_EQ(wrong, 0);
}

TEST_F(KitBitmapText, StartFollowsTheTransformGlyphsDoNot) {
    const Image plain = drawn("HELLO WORLD", 50, 100);
    const PixelBox plainBox = litBox(plain, backgroundRgb);
    ASSERT_FALSE(plainBox.empty());

    beginFrame();
    glTranslatef(30, 40, 0);
    ofDrawBitmapString("HELLO WORLD", 50, 100);
    const PixelBox moved = litBox(captureFrame(), backgroundRgb);
    EXPECT_EQ(moved.left, plainBox.left + 30);
    EXPECT_EQ(moved.top, plainBox.top + 40);
    EXPECT_EQ(moved.width(), plainBox.width());
    EXPECT_EQ(moved.height(), plainBox.height());

    // A quarter turn about (160.25, 120.25) takes (20, 0) to (160.25,
    // 140.25); the quarter pixel keeps rounding of the rotated point from
    // tipping it over a pixel edge. Upright glyphs make the very same
    // pixels as the string drawn there without a rotation.
    beginFrame();
    glTranslatef(160.25f, 120.25f, 0);
    glRotatef(90, 0, 0, 1);
    ofDrawBitmapString("HELLO WORLD", 20, 0);
    const Image turned = captureFrame();
    const Image upright = drawn("HELLO WORLD", 160.25f, 140.25f);
    const PixelBox turnedBox = litBox(turned, backgroundRgb);
    ASSERT_FALSE(turnedBox.empty());
    EXPECT_EQ(turnedBox.width(), plainBox.width());
    EXPECT_EQ(turnedBox.height(), plainBox.height());
    int differ = 0;
    for (size_t i = 0; i < turned.pixels.size(); ++i)
        differ += turned.pixels[i] != upright.pixels[i];
    EXPECT_EQ(differ, 0);
}

TEST_F(KitBitmapText, StartLeftOfTheWindowStillDrawsTheRest) {
    const Image full = drawn("HELLO WORLD", 50, 100);
    const Image cut = drawn("HELLO WORLD", -20, 100);
    const PixelBox box = litBox(cut, backgroundRgb);
    ASSERT_FALSE(box.empty()) << "the visible part is drawn";
    EXPECT_LT(box.right, 138 - 70);
    // Every visible column is the full string's column 70 pixels further on.
    int differ = 0;
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x + 70 < cut.width; ++x)
            differ += cut.at(x, y) != full.at(x + 70, y);
    EXPECT_EQ(differ, 0);
}

// -------------------------------------------------------------- drawing

TEST_F(KitScreen, PrimitivesFillOrOutlineByTheFillMode) {
    struct Case {
        const char* what;
        bool fill;
        void (*draw)();
        int litX, litY; // ink at or next to this point
        int bgX, bgY;   // background all around this point
    };
    const Case cases[] = {
        {"circle filled: centre", true, [] { ofCircle(100, 100, 30); }, 100, 100, 134, 100},
        {"circle outlined: radius", false, [] { ofCircle(100, 100, 30); }, 130, 100, 100, 100},
        {"circle outlined: top", false, [] { ofCircle(100, 100, 30); }, 100, 70, 100, 80},
        {"rect corner filled", true, [] { ofRect(50, 60, 40, 30); }, 70, 75, 35, 50},
        {"rect corner outlined", false, [] { ofRect(50, 60, 40, 30); }, 70, 60, 70, 75},
        {"rect centre filled", true,
         [] {
             ofSetRectMode(OF_RECTMODE_CENTER);
             ofRect(50, 60, 40, 30);
         },
         35, 50, 80, 80},
        {"rect centre outlined", false,
         [] {
             ofSetRectMode(OF_RECTMODE_CENTER);
             ofRect(50, 60, 40, 30);
         },
         30, 60, 50, 60},
        {"line, fill on", true, [] { ofLine(20, 150, 300, 150); }, 160, 150, 160, 140},
        {"line, fill off", false, [] { ofLine(20, 150, 300, 150); }, 160, 150, 160, 140},
        {"triangle filled", true, [] { ofTriangle(100, 20, 160, 120, 40, 120); }, 100, 90, 45, 30},
        {"triangle outlined", false, [] { ofTriangle(100, 20, 160, 120, 40, 120); }, 100, 120, 100,
         90},
        // Catmull-Rom from (50, 50) to (250, 50), bulging up to y = 31.25 at
        // x = 150; filled, it closes along the chord.
        {"curve filled", true, [] { ofCurve(0, 200, 50, 50, 250, 50, 300, 200); }, 150, 40, 150,
         60},
        {"curve outlined", false, [] { ofCurve(0, 200, 50, 50, 250, 50, 300, 200); }, 150, 31, 150,
         40},
        {"curve leaves out its guides", false, [] { ofCurve(0, 200, 50, 50, 250, 50, 300, 200); },
         50, 50, 10, 190},
        // Cubic from (50, 200) to (250, 200), halfway at (150, 125).
        {"bezier filled", true, [] { ofBezier(50, 200, 50, 100, 250, 100, 250, 200); }, 150, 160,
         150, 115},
        {"bezier outlined", false, [] { ofBezier(50, 200, 50, 100, 250, 100, 250, 200); }, 150, 125,
         150, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetKit();
        if (!c.fill)
            ofNoFill();
        c.draw();
        const Image img = captureFrame();
        EXPECT_TRUE(inkNear(img, c.litX, c.litY)) << "ink at " << c.litX << ", " << c.litY;
        EXPECT_TRUE(clearAround(img, c.bgX, c.bgY)) << "background at " << c.bgX << ", " << c.bgY;
    }
}

TEST_F(KitScreen, RectModePlacesTheCornerOrTheCentre) {
    struct Case {
        int mode;
        PixelBox want;
    };
    for (const Case& c :
         {Case{OF_RECTMODE_CORNER, {50, 60, 89, 89}}, Case{OF_RECTMODE_CENTER, {30, 45, 69, 74}}}) {
        SCOPED_TRACE(c.mode);
        resetKit();
        ofSetRectMode(c.mode);
        ofRect(50, 60, 40, 30);
        const PixelBox box = litBox(captureFrame(), backgroundRgb);
        EXPECT_EQ(box, c.want);
    }
}

TEST_F(KitScreen, CircleIsRound) {
    // A coarse polygon would cut inside r - 1.5 between its corners or
    // reach out past r + 1.5 at them.
    const float cx = 160, cy = 120, r = 100;
    ofCircle(cx, cy, r);
    const Image img = captureFrame();
    int off = 0;
    for (int degree = 0; degree < 360; ++degree) {
        const double a = degree * PI / 180;
        const int inX = int(std::floor(cx + (r - 1.5) * std::cos(a)));
        const int inY = int(std::floor(cy + (r - 1.5) * std::sin(a)));
        const int outX = int(std::floor(cx + (r + 1.5) * std::cos(a)));
        const int outY = int(std::floor(cy + (r + 1.5) * std::sin(a)));
        if (!isInk(img.at(inX, inY)) || !isBackground(img.at(outX, outY))) {
            ADD_FAILURE() << "at " << degree << " degrees";
            if (++off > 5)
                break;
        }
    }
}

TEST_F(KitScreen, LineWidthWidensLines) {
    struct Case {
        float width;
        bool covers;
    };
    for (const Case& c : {Case{1.0f, false}, Case{7.0f, true}}) {
        SCOPED_TRACE(c.width);
        resetKit();
        ofSetLineWidth(c.width);
        ofLine(20, 100, 300, 100);
        const Image img = captureFrame();
        // 7 pixels wide across y = 100: y 96.5 to 103.5, the rows 97 to 103.
        EXPECT_EQ(isInk(img.at(160, 98)), c.covers);
        EXPECT_EQ(isInk(img.at(160, 102)), c.covers);
        EXPECT_TRUE(inkNear(img, 160, 100));
        EXPECT_TRUE(isBackground(img.at(160, 94)));
    }
}

// --------------------------------------------------------------- shapes

void vertices(const float (*xy)[2], int count) {
    for (int i = 0; i < count; ++i)
        ofVertex(xy[i][0], xy[i][1]);
}

TEST_F(KitScreen, ConcaveShapeLeavesItsNotchEmpty) {
    // A "U": arms x 40..80 and 160..200, bottom y 160..200, notch between.
    const float u[][2] = {{40, 40},  {80, 40},  {80, 160},  {160, 160},
                          {160, 40}, {200, 40}, {200, 200}, {40, 200}};
    ofBeginShape();
    vertices(u, 8);
    ofEndShape(true);
    const Image img = captureFrame();
    EXPECT_TRUE(isBackground(img.at(120, 100))) << "notch";
    EXPECT_TRUE(isBackground(img.at(120, 60))) << "notch";
    EXPECT_TRUE(isInk(img.at(60, 100))) << "left arm";
    EXPECT_TRUE(isInk(img.at(180, 100))) << "right arm";
    EXPECT_TRUE(isInk(img.at(120, 180))) << "bottom";
}

TEST_F(KitScreen, SelfCrossingStarFillsWholeByTheNonZeroRule) {
    // Every second corner of a pentagon: the middle is wound twice, and
    // filled as cairo fills it.
    ofBeginShape();
    for (int k = 0; k < 5; ++k) {
        const double a = (-90 + 144 * k) * PI / 180;
        ofVertex(float(160 + 100 * std::cos(a)), float(120 + 100 * std::sin(a)));
    }
    ofEndShape(true);
    const Image img = captureFrame();
    EXPECT_TRUE(isInk(img.at(160, 120))) << "centre";
    for (int k = 0; k < 5; ++k) {
        const double a = (-90 + 72 * k) * PI / 180;
        EXPECT_TRUE(isInk(img.at(int(160 + 70 * std::cos(a)), int(120 + 70 * std::sin(a)))))
            << "point " << k;
    }
}

TEST_F(KitScreen, ContoursFillTogetherAndOneWoundAgainstTheOtherIsAHole) {
    // An outer square clockwise; inside it one square wound the other way
    // (a hole) and one wound the same way (covered twice, still filled).
    const float outer[][2] = {{20, 20}, {300, 20}, {300, 220}, {20, 220}};
    const float against[][2] = {{60, 60}, {60, 180}, {140, 180}, {140, 60}};
    const float along[][2] = {{180, 60}, {260, 60}, {260, 180}, {180, 180}};
    ofBeginShape();
    vertices(outer, 4);
    ofNextContour(true);
    vertices(against, 4);
    ofNextContour(true);
    vertices(along, 4);
    ofEndShape(true);
    const Image img = captureFrame();
    EXPECT_TRUE(isInk(img.at(40, 120))) << "outer ring";
    EXPECT_TRUE(isBackground(img.at(100, 120))) << "the hole";
    EXPECT_TRUE(isInk(img.at(220, 120))) << "wound twice";

    // Outlined, each contour is drawn apart: nothing joins the outer
    // square's last corner to the hole's first.
    beginFrame();
    ofNoFill();
    ofBeginShape();
    vertices(outer, 4);
    ofNextContour(true);
    vertices(against, 4);
    ofEndShape(true);
    ofFill();
    const Image outline = captureFrame();
    EXPECT_TRUE(inkNear(outline, 20, 120)) << "outer square's closing edge";
    EXPECT_TRUE(inkNear(outline, 60, 120)) << "hole's closing edge";
    EXPECT_TRUE(clearAround(outline, 40, 140)) << "no edge from one contour to the next";
}

TEST_F(KitScreen, CurveVerticesPassThroughTheMiddlePoints) {
    const float pts[][2] = {{20, 200}, {60, 60}, {160, 180}, {260, 60}, {300, 200}};
    ofNoFill();
    ofBeginShape();
    for (const auto& p : pts)
        ofCurveVertex(p[0], p[1]);
    ofEndShape(false);
    const Image img = captureFrame();
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(inkNear(img, int(pts[i][0]), int(pts[i][1]))) << "through point " << i;
    EXPECT_TRUE(clearAround(img, 20, 200)) << "first point only guides";
    EXPECT_TRUE(clearAround(img, 300, 200)) << "last point only guides";
}

TEST_F(KitScreen, ShapeOfManyShortCurveSegmentsFillsItsOutline) {
    // Segments a few hundredths of a pixel long get one point each, not
    // twenty; the outline must still close round the whole disc.
    const int count = 20000;
    ofFill();
    ofBeginShape();
    for (int i = 0; i < count + 3; ++i) {
        const double a = TWO_PI * i / count;
        ofCurveVertex(float(160 + 100 * std::cos(a)), float(120 + 100 * std::sin(a)));
    }
    ofEndShape(true);
    const Image img = captureFrame();
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const double a = TWO_PI * k / 8;
        EXPECT_TRUE(isInk(img.at(int(160 + 96 * std::cos(a)), int(120 + 96 * std::sin(a)))));
        EXPECT_TRUE(
            isBackground(img.at(int(160 + 104 * std::cos(a)), int(120 + 104 * std::sin(a)))));
    }
    EXPECT_TRUE(isInk(img.at(160, 120)));
}

TEST_F(KitScreen, OutlineClosesOnlyWhenAsked) {
    const float box[][2] = {{60, 60}, {260, 60}, {260, 180}, {60, 180}};
    for (bool close : {true, false}) {
        SCOPED_TRACE(close ? "closed" : "open");
        resetKit();
        ofNoFill();
        ofBeginShape();
        vertices(box, 4);
        ofEndShape(close);
        const Image img = captureFrame();
        EXPECT_TRUE(inkNear(img, 160, 60)) << "first edge";
        EXPECT_TRUE(inkNear(img, 160, 180)) << "last edge";
        EXPECT_EQ(inkNear(img, 60, 120), close) << "closing edge";
        EXPECT_TRUE(clearAround(img, 160, 120)) << "not filled";
    }
}

TEST_F(KitScreen, BezierVertexContinuesFromTheLastVertex) {
    // From (40, 200), leaving straight up towards (40, 40); halfway at
    // (160, 80).
    ofNoFill();
    ofBeginShape();
    ofVertex(40, 200);
    ofBezierVertex(40, 40, 280, 40, 280, 200);
    ofEndShape(false);
    const Image img = captureFrame();
    EXPECT_TRUE(inkNear(img, 40, 190)) << "starts at the vertex";
    EXPECT_TRUE(inkNear(img, 160, 80)) << "halfway";
    EXPECT_TRUE(inkNear(img, 280, 199)) << "ends at its own end point";
    EXPECT_TRUE(clearAround(img, 160, 199)) << "open: no closing edge";
}

// ----------------------------------------------------------- allocation

TEST_F(KitScreen, DrawingDoesNotAllocatePerCall) {
    struct Case {
        const char* what;
        void (*draw)();
    };
    const Case cases[] = {
        {"circle filled",
         [] {
             ofFill();
             ofCircle(100, 100, 50);
         }},
        {"circle outlined",
         [] {
             ofNoFill();
             ofCircle(100, 100, 50);
         }},
        {"rect filled",
         [] {
             ofFill();
             ofRect(10, 10, 50, 40);
         }},
        {"rect outlined",
         [] {
             ofNoFill();
             ofRect(10, 10, 50, 40);
         }},
        {"line", [] { ofLine(0, 0, 300, 200); }},
        {"triangle filled",
         [] {
             ofFill();
             ofTriangle(10, 10, 100, 10, 50, 80);
         }},
        {"triangle outlined",
         [] {
             ofNoFill();
             ofTriangle(10, 10, 100, 10, 50, 80);
         }},
        {"curve filled",
         [] {
             ofFill();
             ofCurve(0, 200, 50, 50, 250, 50, 300, 200);
         }},
        {"curve outlined",
         [] {
             ofNoFill();
             ofCurve(0, 200, 50, 50, 250, 50, 300, 200);
         }},
        {"bezier filled",
         [] {
             ofFill();
             ofBezier(50, 200, 50, 100, 250, 100, 250, 200);
         }},
        {"bezier outlined",
         [] {
             ofNoFill();
             ofBezier(50, 200, 50, 100, 250, 100, 250, 200);
         }},
        {"mixed shape filled",
         [] {
             ofFill();
             ofBeginShape();
             ofVertex(20, 20);
             ofVertex(200, 30);
             for (int i = 0; i < 6; ++i)
                 ofCurveVertex(200.0f + 10 * i, 40.0f + 25 * i);
             ofBezierVertex(250, 220, 100, 230, 20, 200);
             ofEndShape(true);
         }},
        {"mixed shape outlined",
         [] {
             ofNoFill();
             ofBeginShape();
             ofVertex(20, 20);
             ofVertex(200, 30);
             for (int i = 0; i < 6; ++i)
                 ofCurveVertex(200.0f + 10 * i, 40.0f + 25 * i);
             ofBezierVertex(250, 220, 100, 230, 20, 200);
             ofEndShape(false);
         }},
        // Crossing edges make the tessellator ask for new vertices.
        {"self-crossing shape filled",
         [] {
             ofFill();
             ofBeginShape();
             ofVertex(160, 20);
             ofVertex(220, 200);
             ofVertex(60, 90);
             ofVertex(260, 90);
             ofVertex(100, 200);
             ofEndShape(true);
         }},
        // Wide outlines are stroked into triangles in kept buffers.
        {"wide outlines",
         [] {
             ofNoFill();
             ofSetLineWidth(8);
             ofLine(0, 0, 300, 200);
             ofRect(10, 10, 50, 40);
             ofCircle(100, 100, 50);
             ofBezier(50, 200, 50, 100, 250, 100, 250, 200);
             ofBeginShape();
             for (int i = 0; i < 6; ++i)
                 ofCurveVertex(200.0f + 10 * i, 40.0f + 25 * i);
             ofEndShape(true);
             ofSetLineWidth(1);
         }},
        // Short enough for the string argument to stay in place.
        {"bitmap string", [] { ofDrawBitmapString("HELLO WORLD", 50, 100); }},
        {"ellipse filled",
         [] {
             ofFill();
             ofEllipse(100, 100, 80, 40);
         }},
        // Each change of resolution remakes the circle's table.
        {"circles at changing resolutions",
         [] {
             ofSetCircleResolution(1024);
             ofCircle(100, 100, 50);
             ofSetCircleResolution(5);
             ofCircle(100, 100, 50);
             ofSetCircleResolution(72);
         }},
        {"style pushed, changed and popped",
         [] {
             ofPushStyle();
             ofSetColor(10, 20, 30);
             ofNoFill();
             ofSetLineWidth(3);
             ofSetCircleResolution(12);
             ofPopStyle();
         }},
        {"matrix pushed, transformed and popped",
         [] {
             ofPushMatrix();
             ofTranslate(10, 20);
             ofRotate(30);
             ofRotate(10, 1, 0, 0);
             ofScale(2, 2);
             ofPopMatrix();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.draw(); // first use may set up buffers that are kept
        const size_t before = allocationsOnThisThread();
        for (int i = 0; i < 200; ++i)
            c.draw();
        EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    }
    glFinish();
}

} // namespace
