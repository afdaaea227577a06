// The kit's drawing state in a real GL context: circle resolution, ellipses,
// the modelview matrix calls and the style stack, each judged by the GL
// state it leaves and by the pixels drawn under it.

#include "canvasChecks.h"
#include "glScreen.h"

#include "ofMain.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const uint32_t backgroundRgb = 0x000000;

int litPixels(const Image& img) {
    int lit = 0;
    for (uint32_t p : img.pixels)
        lit += (p & 0xffffff) != backgroundRgb;
    return lit;
}

// One-pixel outlines land on either side of a coordinate on a pixel
// boundary, so they are looked for in the 3 x 3 block around a point.
bool litNear(const Image& img, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((img.at(x + dx, y + dy) & 0xffffff) != backgroundRgb)
                return true;
    return false;
}

class KitDrawingState : public ::testing::Test {
  protected:
    void SetUp() override {
        ofBackground(0, 0, 0);
        ofSetColor(255, 255, 255);
        ofFill();
        ofSetLineWidth(1.0f);
        ofSetRectMode(OF_RECTMODE_CORNER);
        ofDisableAlphaBlending();
        beginFrame();
    }
    // Left at the default for the next test; see the first test below.
    void TearDown() override { ofSetCircleResolution(72); }
};

// ---------------------------------------------------- circle resolution

// Runs first in this program, before any test sets a resolution: what a
// fresh kit draws is what 72 segments draw, the table circles had before
// the resolution could be set, so existing pictures stay the same.
TEST_F(KitDrawingState, CircleResolutionStartsAt72) {
    ofCircle(160, 120, 100);
    const Image fresh = captureFrame();
    for (int res : {72, 71}) {
        SCOPED_TRACE(res);
        beginFrame();
        ofSetCircleResolution(res);
        ofCircle(160, 120, 100);
        const Image set = captureFrame();
        int differ = 0;
        for (size_t i = 0; i < set.pixels.size(); ++i)
            differ += set.pixels[i] != fresh.pixels[i];
        if (res == 72)
            EXPECT_EQ(differ, 0);
        else
            EXPECT_GT(differ, 0);
    }
}

TEST_F(KitDrawingState, CircleResolutionIsTheNumberOfSidesOfCirclesAndEllipses) {
    // A regular n-gon inscribed in an ellipse with semi-axes a and b covers
    // n/2 a b sin(2 pi / n); the pixels lit match that to within the
    // antialiasing-free rounding along its edges.
    struct Case {
        int asked, sides;
        bool ellipse;
    };
    const Case cases[] = {
        {3, 3, false},   {4, 4, false},         {6, 6, false},
        {12, 12, false}, {72, 72, false},       {1, 3, false}, // at least three
        {-5, 3, false},  {100000, 1024, false},                // at most 1024
        {4, 4, true},    {5, 5, true},          {72, 72, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.ellipse ? "ellipse" : "circle") << ", asked " << c.asked);
        beginFrame();
        ofSetCircleResolution(c.asked);
        float a = 100, b = 100;
        if (c.ellipse) {
            b = 60;
            ofEllipse(160, 120, 2 * a, 2 * b);
        } else {
            ofCircle(160, 120, a);
        }
        const double area = 0.5 * c.sides * a * b * std::sin(TWO_PI / c.sides);
        EXPECT_NEAR(litPixels(captureFrame()), area, 0.015 * area);
    }
}

TEST_F(KitDrawingState, OutlinedCircleFollowsTheResolutionToo) {
    // Four sides: a diamond with corners on the axes, its edge passing 71
    // pixels out along the diagonal, where the 72-gon's passes 100 out.
    ofNoFill();
    ofSetCircleResolution(4);
    ofCircle(160, 120, 100);
    Image img = captureFrame();
    EXPECT_TRUE(litNear(img, 210, 170)) << "diamond edge";
    EXPECT_FALSE(litNear(img, 231, 191)) << "no circle there";

    beginFrame();
    ofSetCircleResolution(72);
    ofCircle(160, 120, 100);
    img = captureFrame();
    EXPECT_FALSE(litNear(img, 210, 170));
    EXPECT_TRUE(litNear(img, 231, 191)) << "circle edge";
}

// -------------------------------------------------------------- ellipse

TEST_F(KitDrawingState, EllipseIsCentredOnItsPointWhateverTheRectMode) {
    for (int mode : {OF_RECTMODE_CORNER, OF_RECTMODE_CENTER}) {
        SCOPED_TRACE(mode);
        beginFrame();
        ofSetRectMode(mode);
        ofEllipse(160, 120, 200, 100);
        const PixelBox box = litBox(captureFrame(), backgroundRgb);
        EXPECT_NEAR(box.left, 60, 1);
        EXPECT_NEAR(box.right, 259, 1);
        EXPECT_NEAR(box.top, 70, 1);
        EXPECT_NEAR(box.bottom, 169, 1);
    }
    // Outlined, it is a ring: the centre stays empty.
    beginFrame();
    ofNoFill();
    ofEllipse(160, 120, 200, 100);
    const Image ring = captureFrame();
    EXPECT_EQ(ring.at(160, 120) & 0xffffff, backgroundRgb);
    EXPECT_NEAR(litBox(ring, backgroundRgb).left, 60, 1);
}

// --------------------------------------------------------------- matrix

using Matrix = std::array<float, 16>; // column-major, as GL keeps it

Matrix identity() {
    Matrix m{};
    m[0] = m[5] = m[10] = m[15] = 1;
    return m;
}

// The linear part as rows of the 3 x 3 matrix, then the translation.
Matrix affine(std::array<float, 9> rows, float tx, float ty, float tz = 0) {
    Matrix m = identity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[4 * c + r] = rows[3 * r + c];
    m[12] = tx;
    m[13] = ty;
    m[14] = tz;
    return m;
}

std::string describeMatrix(const Matrix& m) {
    std::ostringstream out;
    for (float v : m)
        out << (std::fabs(v) < 1e-6f ? 0.0f : v) << " ";
    return out.str();
}

TEST_F(KitDrawingState, MatrixCallsReachTheModelviewAndMoveWhatIsDrawn) {
    struct Case {
        const char* what;
        std::function<void()> apply;
        Matrix want;
        PixelBox box; // of the rectangle x 10 ... 30, y 0 ... 10
    };
    const Case cases[] = {
        {"translate",
         [] { ofTranslate(100, 50); },
         affine({1, 0, 0, 0, 1, 0, 0, 0, 1}, 100, 50),
         {110, 50, 129, 59}},
        {"translate with z",
         [] { ofTranslate(100, 50, 0.5f); },
         affine({1, 0, 0, 0, 1, 0, 0, 0, 1}, 100, 50, 0.5f),
         {110, 50, 129, 59}},
        // A quarter turn about z takes x to y: clockwise on a screen whose y
        // points down.
        {"rotate",
         [] {
             ofTranslate(160, 120);
             ofRotate(90);
         },
         affine({0, -1, 0, 1, 0, 0, 0, 0, 1}, 160, 120),
         {150, 130, 159, 149}},
        {"rotate about z by its axis",
         [] {
             ofTranslate(160, 120);
             ofRotate(90, 0, 0, 1);
         },
         affine({0, -1, 0, 1, 0, 0, 0, 0, 1}, 160, 120),
         {150, 130, 159, 149}},
        {"rotate about x",
         [] {
             ofTranslate(0, 120);
             ofRotate(180, 1, 0, 0);
         },
         affine({1, 0, 0, 0, -1, 0, 0, 0, -1}, 0, 120),
         {10, 110, 29, 119}},
        {"rotate about y",
         [] {
             ofTranslate(160, 0);
             ofRotate(180, 0, 1, 0);
         },
         affine({-1, 0, 0, 0, 1, 0, 0, 0, -1}, 160, 0),
         {130, 0, 149, 9}},
        {"scale",
         [] { ofScale(2, 3); },
         affine({2, 0, 0, 0, 3, 0, 0, 0, 1}, 0, 0),
         {20, 0, 59, 29}},
        {"scale with z",
         [] { ofScale(2, 3, 4); },
         affine({2, 0, 0, 0, 3, 0, 0, 0, 4}, 0, 0),
         {20, 0, 59, 29}},
        {"translate then scale",
         [] {
             ofTranslate(100, 50);
             ofScale(2, 2);
         },
         affine({2, 0, 0, 0, 2, 0, 0, 0, 1}, 100, 50),
         {120, 50, 159, 69}},
        {"pop undoes the push's changes",
         [] {
             ofPushMatrix();
             ofTranslate(50, 50);
             ofRotate(30);
             ofPopMatrix();
         },
         identity(),
         {10, 0, 29, 9}},
        {"nested: the inner pop goes back to the outer push",
         [] {
             ofPushMatrix();
             ofTranslate(50, 50);
             ofPushMatrix();
             ofScale(3, 3);
             ofPopMatrix();
         },
         affine({1, 0, 0, 0, 1, 0, 0, 0, 1}, 50, 50),
         {60, 50, 79, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        beginFrame();
        c.apply();
        Matrix got;
        glGetFloatv(GL_MODELVIEW_MATRIX, got.data());
        bool same = true;
        for (int i = 0; i < 16; ++i)
            same = same && std::fabs(got[i] - c.want[i]) < 1e-5f;
        EXPECT_TRUE(same) << "got  " << describeMatrix(got) << "\nwant " << describeMatrix(c.want);

        ofRect(10, 0, 20, 10);
        const PixelBox box = litBox(captureFrame(), backgroundRgb);
        EXPECT_EQ(box, c.box);
        // Whatever a case left pushed is dropped with the next frame's
        // fresh matrix; its depth must not pile up.
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        while (depth-- > 1)
            glPopMatrix();
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(KitDrawingState, KitAndRawGlShareOneMatrixStackWithAFlushBeforeRawCalls) {
    // A sketch mixing the two pops what the other pushed; a raw call after
    // the kit's drawing comes after ofFlush, as for any raw GL.
    glPushMatrix();
    ofTranslate(40, 30);
    ofPushMatrix();
    glTranslatef(5, 5, 0);
    ofPopMatrix();
    ofRect(0, 0, 10, 10);
    ofFlush();
    glPopMatrix();
    ofRect(200, 200, 10, 10);
    const PixelBox box = litBox(captureFrame(), backgroundRgb);
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.top, 30);
    EXPECT_EQ(box.right, 209) << "the second rectangle drawn untranslated";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// ---------------------------------------------------------------- style

// A part of the style as GL and the kit report it, as text.
std::string glColour() {
    float c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    std::ostringstream out;
    out << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
    return out.str();
}

std::string glLineWidth() {
    float w = 0;
    glGetFloatv(GL_LINE_WIDTH, &w);
    return std::to_string(w);
}

std::string glBlending() {
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    if (!glIsEnabled(GL_BLEND))
        return "off";
    return src == GL_SRC_ALPHA && dst == GL_ONE_MINUS_SRC_ALPHA ? "alpha" : "other";
}

// A filled circle's area tells its resolution.
std::string circleArea() {
    beginFrame();
    ofPushStyle();
    ofFill();
    ofCircle(160, 120, 100);
    ofPopStyle();
    return std::to_string(litPixels(captureFrame()));
}

// What a drawn rectangle shows of the colour, fill and rectangle mode.
std::string drawnRect() {
    beginFrame();
    ofRect(100, 100, 40, 40);
    const Image img = captureFrame();
    const PixelBox box = litBox(img, backgroundRgb);
    std::ostringstream out;
    out << box.left << "," << box.top << " " << describe(img.at(box.left, box.top)) << " "
        << ((img.at(120, 120) & 0xffffff) != backgroundRgb ? "filled" : "outlined");
    return out.str();
}

// Each part of the style: two settings of it and what shows it.
struct StyleCase {
    const char* what;
    std::function<void()> setA, setB;
    std::function<std::string()> state;
};

std::vector<StyleCase> styleCases() {
    return {
        {"colour", [] { ofSetColor(10, 20, 30, 40); }, [] { ofSetColor(200, 100, 50); }, glColour},
        {"colour, drawn", [] { ofSetColor(0, 255, 0); }, [] { ofSetColor(0x3366cc); }, drawnRect},
        {"fill", [] { ofNoFill(); }, [] { ofFill(); },
         [] { return std::string(ofGetFill() ? "fill" : "no fill"); }},
        {"fill, drawn", [] { ofFill(); }, [] { ofNoFill(); }, drawnRect},
        {"line width", [] { ofSetLineWidth(2.5f); }, [] { ofSetLineWidth(7); }, glLineWidth},
        {"rect mode", [] { ofSetRectMode(OF_RECTMODE_CENTER); },
         [] { ofSetRectMode(OF_RECTMODE_CORNER); }, [] { return std::to_string(ofGetRectMode()); }},
        {"rect mode, drawn", [] { ofSetRectMode(OF_RECTMODE_CORNER); },
         [] { ofSetRectMode(OF_RECTMODE_CENTER); }, drawnRect},
        {"blending on", [] { ofEnableAlphaBlending(); }, [] { ofDisableAlphaBlending(); },
         glBlending},
        {"blending off", [] { ofDisableAlphaBlending(); }, [] { ofEnableAlphaBlending(); },
         glBlending},
        {"circle resolution", [] { ofSetCircleResolution(5); }, [] { ofSetCircleResolution(40); },
         circleArea},
    };
}

TEST_F(KitDrawingState, PopStyleRestoresEachPartOfTheStyleInGlAtOnce) {
    for (const StyleCase& c : styleCases()) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.setA();
        const std::string a = c.state();
        ofPushStyle();
        EXPECT_EQ(c.state(), a) << "pushing changes nothing";
        c.setB();
        EXPECT_NE(c.state(), a) << "the case does change the style";
        ofPopStyle();
        EXPECT_EQ(c.state(), a);
    }
}

TEST_F(KitDrawingState, SetStyleAppliesWhatGetStyleTookInGlAtOnce) {
    for (const StyleCase& c : styleCases()) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.setA();
        const std::string a = c.state();
        const ofStyle taken = ofGetStyle();
        c.setB();
        EXPECT_NE(c.state(), a) << "the case does change the style";
        ofSetStyle(taken);
        EXPECT_EQ(c.state(), a);
    }
}

TEST_F(KitDrawingState, GetStyleReportsTheStyleOnTheKitsScales) {
    ofSetColor(10, 20, 30, 40);
    ofNoFill();
    ofSetLineWidth(2.5f);
    ofSetRectMode(OF_RECTMODE_CENTER);
    ofEnableAlphaBlending();
    ofSetCircleResolution(9);
    const ofStyle style = ofGetStyle();
    EXPECT_NEAR(style.color.r, 10, 1e-3);
    EXPECT_NEAR(style.color.g, 20, 1e-3);
    EXPECT_NEAR(style.color.b, 30, 1e-3);
    EXPECT_NEAR(style.color.a, 40, 1e-3);
    EXPECT_FALSE(style.bFill);
    EXPECT_EQ(style.lineWidth, 2.5f);
    EXPECT_EQ(style.rectMode, OF_RECTMODE_CENTER);
    EXPECT_TRUE(style.bBlending);
    EXPECT_EQ(style.circleResolution, 9);
}

TEST_F(KitDrawingState, PopStyleLeavesTheMatrixAndTheBackgroundAlone) {
    ofPushStyle();
    ofTranslate(30, 20);
    ofBackground(1, 2, 3);
    ofPopStyle();
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(m[12], 30);
    EXPECT_EQ(m[13], 20);
    EXPECT_EQ(ofBgColorPtr()[2], 3 / 255.0f);
}

TEST_F(KitDrawingState, StylesNestAndPopsWithoutAPushChangeNothing) {
    ofSetColor(1, 1, 1);
    const std::string outer = glColour();
    ofPushStyle();
    ofSetColor(2, 2, 2);
    const std::string middle = glColour();
    ofPushStyle();
    ofSetColor(3, 3, 3);
    ofPopStyle();
    EXPECT_EQ(glColour(), middle);
    ofPopStyle();
    EXPECT_EQ(glColour(), outer);

    ofSetLineWidth(3);
    ofPopStyle();
    ofPopStyle();
    EXPECT_EQ(glColour(), outer);
    EXPECT_EQ(glLineWidth(), std::to_string(3.0f));
}

TEST_F(KitDrawingState, PushesPastThirtyTwoAreCountedNotSaved) {
    // Push k saves colour k and then sets colour k + 1; 40 pushes, so the
    // last 8 save nothing.
    const auto colour = [](int k) {
        ofSetColor(k, 0, 0);
        return glColour();
    };
    const auto colourOf = [](int k) {
        float c[4] = {k / 255.0f, 0, 0, 1};
        std::ostringstream out;
        out << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
        return out.str();
    };
    colour(0);
    const Captured said = capture([&] {
        for (int k = 0; k < 40; ++k) {
            ofPushStyle();
            colour(k + 1);
        }
    });
    EXPECT_EQ(said.err, "ofPushStyle: more than 32 styles pushed, is a pop missing?\n")
        << "one warning, not one a push";
    for (int pop = 1; pop <= 8; ++pop)
        ofPopStyle();
    EXPECT_EQ(glColour(), colourOf(40)) << "pops of unsaved pushes leave the style";
    ofPopStyle();
    EXPECT_EQ(glColour(), colourOf(31));
    for (int pop = 10; pop <= 40; ++pop)
        ofPopStyle();
    EXPECT_EQ(glColour(), colourOf(0));
    ofPopStyle();
    EXPECT_EQ(glColour(), colourOf(0));
}

} // namespace
