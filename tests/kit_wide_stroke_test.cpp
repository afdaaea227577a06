// Outlines on screen as cairo strokes them, judged by the pixels in a real
// GL context: wide ones have their width across the path, butt ends and
// mitred or bevelled joins, all under the transform; hairlines stay the GL
// lines they were; curves of any size stay on their curve.

#include "glScreen.h"

#include "ofMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

struct Vec {
    double x, y;
};

Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(double k, Vec a) {
    return {k * a.x, k * a.y};
}
Vec unit(Vec a) {
    const double l = std::hypot(a.x, a.y);
    return {a.x / l, a.y / l};
}
Vec along(double degrees) {
    return {std::cos(degrees * PI / 180), std::sin(degrees * PI / 180)};
}

// White on black, no blending: a covered pixel is white.
bool inkAt(const Image& img, Vec p) {
    const int x = int(std::floor(p.x)), y = int(std::floor(p.y));
    if (x < 0 || y < 0 || x >= img.width || y >= img.height)
        return false;
    return (img.at(x, y) & 0xffffff) != 0;
}

bool inkNear(const Image& img, Vec p) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (inkAt(img, p + Vec{double(dx), double(dy)}))
                return true;
    return false;
}

// Ink from a to b, sampled finely: where the first and the last inked
// sample lie, as distances from a (-1 when none is).
struct Extent {
    double first = -1, last = -1;
};

Extent inkedExtent(const Image& img, Vec a, Vec b) {
    Extent e;
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const Vec d = unit(b - a);
    for (double s = 0; s <= length; s += 0.05) {
        if (inkAt(img, a + s * d)) {
            if (e.first < 0)
                e.first = s;
            e.last = s;
        }
    }
    return e;
}

class KitWideStroke : public ::testing::Test {
  protected:
    void SetUp() override {
        ofBackground(0, 0, 0);
        ofSetColor(255, 255, 255);
        ofNoFill();
        ofSetLineWidth(1.0f);
        ofSetRectMode(OF_RECTMODE_CORNER);
        ofDisableAlphaBlending();
        beginFrame();
    }
    void TearDown() override { ofSetLineWidth(1.0f); }
};

} // namespace

TEST_F(KitWideStroke, LineHasItsWidthAcrossItAndEndsAtItsEndPoints) {
    // A line on screen: centre, direction, length and width in device
    // pixels, and how it is drawn there.
    struct Case {
        const char* what;
        Vec centre;
        double degrees, length, width;
        std::function<void()> draw;
    };
    auto plain = [](Vec c, double degrees, double length, float width) {
        return [=] {
            const Vec half = 0.5 * length * along(degrees);
            ofSetLineWidth(width);
            ofLine(float(c.x - half.x), float(c.y - half.y), float(c.x + half.x),
                   float(c.y + half.y));
        };
    };
    const Case cases[] = {
        {"across", {160, 120}, 0, 200, 8, plain({160, 120}, 0, 200, 8)},
        {"at 45 degrees", {160, 120}, 45, 200, 8, plain({160, 120}, 45, 200, 8)},
        {"upright", {160, 120}, 90, 180, 8, plain({160, 120}, 90, 180, 8)},
        {"at 30 degrees, 5 wide", {160, 120}, 30, 200, 5, plain({160, 120}, 30, 200, 5)},
        {"width 4 under a scale of 2",
         {160, 120},
         0,
         200,
         8,
         [] {
             ofScale(2, 2);
             ofSetLineWidth(4);
             ofLine(30, 60, 130, 60);
         }},
        {"width 1 under a scale of 3: no longer a hairline",
         {160, 120},
         45,
         150,
         3,
         [] {
             ofTranslate(160, 120);
             ofScale(3, 3);
             ofSetLineWidth(1);
             const Vec half = 25.0 * along(45);
             ofLine(float(-half.x), float(-half.y), float(half.x), float(half.y));
         }},
        {"turned 60 degrees by the transform",
         {160, 120},
         60,
         160,
         8,
         [] {
             ofTranslate(160, 120);
             ofRotate(60);
             ofSetLineWidth(8);
             ofLine(-80, 0, 80, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ofPushMatrix();
        c.draw();
        ofPopMatrix();
        const Image img = captureFrame();
        const Vec d = along(c.degrees), n = {-d.y, d.x};
        const Extent across = inkedExtent(img, c.centre - c.width * n, c.centre + c.width * n);
        ASSERT_GE(across.first, 0) << "no ink across the middle";
        EXPECT_NEAR(across.last - across.first, c.width, 1.0);
        // Butt ends: the ink stops at each end point.
        const double reach = 0.5 * c.length + 4;
        for (double side : {1.0, -1.0}) {
            const Extent out = inkedExtent(img, c.centre, c.centre + reach * side * d);
            EXPECT_NEAR(out.last, 0.5 * c.length, 1.0) << "end " << side;
        }
    }
}

TEST_F(KitWideStroke, CornersAreMitredUntilTheLimitThenBevelled) {
    // A corner at v between the segments to a and to b, 8 wide: the mitre's
    // tip lies 4 / sin(theta / 2) out along the bisector.
    struct Case {
        const char* what;
        std::function<void()> draw;
        Vec v, a, b;
        bool mitred;
    };
    auto turn = [](double degrees) {
        return [degrees] {
            const Vec b = Vec{200, 120} + 150.0 * along(180 + degrees);
            ofBeginShape();
            ofVertex(50, 120);
            ofVertex(200, 120);
            ofVertex(float(b.x), float(b.y));
            ofEndShape(false);
        };
    };
    const Vec rect[4] = {{100, 60}, {220, 60}, {220, 160}, {100, 160}};
    const Case cases[] = {
        {"rectangle, first corner", [] { ofRect(100, 60, 120, 100); }, rect[0], rect[3], rect[1],
         true},
        {"rectangle, third corner", [] { ofRect(100, 60, 120, 100); }, rect[2], rect[1], rect[3],
         true},
        {"triangle, where it closes",
         [] { ofTriangle(60, 60, 260, 60, 160, 200); },
         {60, 60},
         {160, 200},
         {260, 60},
         true},
        {"polyline, right angle",
         [] {
             ofBeginShape();
             ofVertex(40, 200);
             ofVertex(160, 200);
             ofVertex(160, 60);
             ofEndShape(false);
         },
         {160, 200},
         {40, 200},
         {160, 60},
         true},
        {"closed shape, at its first vertex",
         [] {
             ofBeginShape();
             ofVertex(120, 120);
             ofVertex(300, 120);
             ofVertex(300, 170);
             ofEndShape(true);
         },
         {120, 120},
         {300, 170},
         {300, 120},
         true},
        {"12 degrees: within the limit",
         turn(12),
         {200, 120},
         {50, 120},
         Vec{200, 120} + 150.0 * along(192),
         true},
        {"8 degrees: past it",
         turn(8),
         {200, 120},
         {50, 120},
         Vec{200, 120} + 150.0 * along(188),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ofSetLineWidth(8);
        c.draw();
        const Image img = captureFrame();
        const Vec ua = unit(c.a - c.v), ub = unit(c.b - c.v);
        const Vec out = unit(-1.0 * (ua + ub));
        const double cosTheta = ua.x * ub.x + ua.y * ub.y;
        const double tip = 4 / std::sqrt((1 - cosTheta) / 2);
        // Well inside the mitre, short of its tip; a bevel leaves it empty.
        const Vec probe = c.v + 0.6 * tip * out;
        EXPECT_EQ(inkNear(img, probe), c.mitred) << "at " << probe.x << ", " << probe.y;
        // Past the tip there is nothing either way.
        EXPECT_FALSE(inkNear(img, c.v + (tip + 2) * out));
    }
}

TEST_F(KitWideStroke, JoinsAndWidthTurnAndScaleWithTheTransform) {
    // A 60 x 40 rectangle, 4 wide, scaled by 2 and turned 25 degrees about
    // the window's centre: on screen 120 x 80, 8 wide, its outer corners
    // mitred to (+-64, +-44) before the turn.
    ofTranslate(160, 120);
    ofRotate(25);
    ofScale(2, 2);
    ofSetLineWidth(4);
    ofRect(-30, -20, 60, 40);
    const Image img = captureFrame();
    const Vec x = along(25), y = {-x.y, x.x}, centre = {160, 120};
    auto screen = [&](double u, double v) { return centre + u * x + v * y; };
    for (double sx : {-1.0, 1.0}) {
        for (double sy : {-1.0, 1.0}) {
            SCOPED_TRACE(testing::Message() << "corner " << sx << ", " << sy);
            EXPECT_TRUE(inkAt(img, screen(sx * 62.5, sy * 42.5))) << "the mitre's corner";
            EXPECT_FALSE(inkNear(img, screen(sx * 67, sy * 47)));
            EXPECT_FALSE(inkNear(img, screen(sx * 52, sy * 32))) << "inside the outline";
        }
    }
    // The long sides' width across.
    const Extent across = inkedExtent(img, screen(0, -52), screen(0, -32));
    EXPECT_NEAR(across.last - across.first, 8, 1.0);
}

TEST_F(KitWideStroke, HairlineIsTheGlLineItWas) {
    // Width under the transform at most one pixel: the same pixels as GL
    // lines through the same points at the same GL width.
    struct Case {
        const char* what;
        float width;
        std::function<void()> transform;
    };
    const Case cases[] = {
        {"width 1", 1, [] {}},
        {"width 0.5, as recordings draw", 0.5f, [] {}},
        {"width 2 under a scale of 0.5", 2,
         [] {
             ofTranslate(20, 10);
             ofScale(0.5f, 0.5f);
         }},
        {"width 1 turned", 1,
         [] {
             ofTranslate(160, 0);
             ofRotate(30);
         }},
    };
    const float line[4] = {20, 30, 250, 190};
    const float rect[8] = {40, 50, 200, 50, 200, 150, 40, 150};
    const float tri[6] = {60, 200, 280, 180, 150, 20};
    auto rawGl = [&](GLenum mode, const float* xy, int count) {
        glBegin(mode);
        for (int i = 0; i < count; ++i)
            glVertex2f(xy[2 * i], xy[2 * i + 1]);
        glEnd();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ofPushMatrix();
        c.transform();
        ofSetLineWidth(c.width);
        ofLine(line[0], line[1], line[2], line[3]);
        ofRect(40, 50, 160, 100);
        ofTriangle(tri[0], tri[1], tri[2], tri[3], tri[4], tri[5]);
        ofPopMatrix();
        const Image kit = captureFrame();

        SetUp();
        ofPushMatrix();
        c.transform();
        glLineWidth(c.width);
        rawGl(GL_LINES, line, 2);
        rawGl(GL_LINE_LOOP, rect, 4);
        rawGl(GL_LINE_LOOP, tri, 3);
        ofPopMatrix();
        const Image gl = captureFrame();
        int differing = 0, lit = 0;
        for (size_t i = 0; i < kit.pixels.size(); ++i) {
            differing += kit.pixels[i] != gl.pixels[i];
            lit += (gl.pixels[i] & 0xffffff) != 0;
        }
        EXPECT_GT(lit, 300);
        EXPECT_EQ(differing, 0);
    }
}

namespace {

Vec bezierAt(const Vec* p, double t) {
    const double u = 1 - t;
    return (u * u * u) * p[0] + (3 * u * u * t) * p[1] + (3 * u * t * t) * p[2] +
           (t * t * t) * p[3];
}

} // namespace

TEST_F(KitWideStroke, HugeCurveStaysOnItsCurve) {
    // 8000 pixels across, its vertex in the window, where it bends with a
    // radius of about 2700 pixels: 20 chords 400 pixels long would stray 7
    // pixels from it there.
    const Vec p[4] = {{-3803, 3060}, {-1136, -940}, {1530, -940}, {4197, 3060}};
    struct Case {
        const char* what;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"a Bezier in window pixels",
         [&] {
             ofBezier(float(p[0].x), float(p[0].y), float(p[1].x), float(p[1].y), float(p[2].x),
                      float(p[2].y), float(p[3].x), float(p[3].y));
         }},
        // The tolerance is on screen: the same curve drawn 40 times smaller
        // and scaled up.
        {"a small Bezier scaled by 40",
         [&] {
             ofScale(40, 40);
             ofSetLineWidth(1.0f / 40);
             ofBezier(float(p[0].x / 40), float(p[0].y / 40), float(p[1].x / 40),
                      float(p[1].y / 40), float(p[2].x / 40), float(p[2].y / 40),
                      float(p[3].x / 40), float(p[3].y / 40));
         }},
        {"a Bezier vertex in a shape",
         [&] {
             ofBeginShape();
             ofVertex(float(p[0].x), float(p[0].y));
             ofBezierVertex(float(p[1].x), float(p[1].y), float(p[2].x), float(p[2].y),
                            float(p[3].x), float(p[3].y));
             ofEndShape(false);
         }},
    };
    // The true curve, densely, where it is near the window.
    std::vector<Vec> curve;
    for (int i = 0; i <= 400000; ++i) {
        const Vec q = bezierAt(p, i / 400000.0);
        if (q.x > -5 && q.y > -5 && q.x < screenWidth() + 5 && q.y < screenHeight() + 5)
            curve.push_back(q);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ofPushMatrix();
        c.draw();
        ofPopMatrix();
        const Image img = captureFrame();
        int visible = 0, missed = 0;
        for (const Vec& q : curve) {
            if (q.x < 2 || q.y < 2 || q.x > img.width - 3 || q.y > img.height - 3)
                continue;
            ++visible;
            missed += !inkNear(img, q);
        }
        EXPECT_GT(visible, 1000) << "the curve crosses the window";
        EXPECT_EQ(missed, 0);
        int strays = 0;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                if (!inkAt(img, {x + 0.5, y + 0.5}))
                    continue;
                double nearest = 1e9;
                for (const Vec& q : curve)
                    nearest = std::min(nearest, std::hypot(q.x - x - 0.5, q.y - y - 0.5));
                strays += nearest > 1.5;
            }
        }
        EXPECT_EQ(strays, 0);
    }
}
