// ofPolyline's and ofPath's geometry, with no window: lengths, areas,
// centres, points along the line, resampling, smoothing, simplifying and
// the inside test, each against values worked out by hand (squares,
// triangles, regular polygons with their closed-form perimeter and area)
// rather than by the code under test; and what a device attached to the
// kit is handed when they are drawn with no screen.

#include "deviceLog.h"
#include "ofMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const double pi = 3.14159265358979323846;

ofPolyline polylineOf(const std::vector<glm::vec2>& points, bool closed) {
    ofPolyline line;
    for (const glm::vec2& p : points)
        line.addVertex(p.x, p.y);
    line.setClosed(closed);
    return line;
}

// Clockwise on screen (y down): right along the top, down, back, up.
const std::vector<glm::vec2> square10 = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// An L of three by three less its top-right two by two: area 5.
const std::vector<glm::vec2> ell = {{0, 0}, {1, 0}, {1, 2}, {3, 2}, {3, 3}, {0, 3}};

// Whether got is (x, y) in the drawing plane, each within tolerance.
::testing::AssertionResult near(const glm::vec3& got, float x, float y, float tolerance) {
    if (std::fabs(got.x - x) <= tolerance && std::fabs(got.y - y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.x << ", " << got.y << ") is not (" << x << ", " << y << ")";
}
#define EXPECT_POINT(got, x, y, tolerance) EXPECT_TRUE(near((got), (x), (y), (tolerance)))

// A regular polygon of n points on a circle of radius r about (cx, cy),
// from angle 0 with the angles increasing: clockwise on screen.
ofPolyline regularPolygon(int n, float r, float cx = 0, float cy = 0) {
    ofPolyline line;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * i / n;
        line.addVertex(float(cx + r * std::cos(a)), float(cy + r * std::sin(a)));
    }
    line.close();
    return line;
}

TEST(Polyline, PerimeterCountsTheClosingSegmentOnlyWhenClosed) {
    struct Case {
        const char* name;
        ofPolyline line;
        float perimeter;
    };
    ofPolyline repeated = polylineOf({{0, 0}, {0, 0}, {3, 4}, {3, 4}, {3, 4}}, false);
    const Case cases[] = {
        {"empty", ofPolyline(), 0},
        {"one point", polylineOf({{5, 5}}, true), 0},
        {"open square", polylineOf(square10, false), 30},
        {"closed square", polylineOf(square10, true), 40},
        {"3-4-5, points repeated", repeated, 5},
        {"two points closed: there and back", polylineOf({{0, 0}, {3, 4}}, true), 10},
        // A regular n-gon inscribed in radius r: 2 n r sin(pi / n).
        {"96-gon", regularPolygon(96, 50), float(2 * 96 * 50 * std::sin(pi / 96))},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.line.getPerimeter(), c.perimeter, 1e-3) << c.name;
    // 3D: the length follows z too.
    ofPolyline rising;
    rising.addVertex(0, 0, 0);
    rising.addVertex(2, 3, 6);
    EXPECT_NEAR(rising.getPerimeter(), 7, 1e-5);
}

TEST(Polyline, AreaIsSignedByTheWayRoundAndTakesTheLineAsClosed) {
    std::vector<glm::vec2> backwards(square10.rbegin(), square10.rend());
    struct Case {
        const char* name;
        ofPolyline line;
        float area;
    };
    const Case cases[] = {
        {"empty", ofPolyline(), 0},
        {"two points", polylineOf({{0, 0}, {4, 4}}, false), 0},
        {"square clockwise on screen", polylineOf(square10, true), 100},
        {"square the other way", polylineOf(backwards, true), -100},
        {"square left open", polylineOf(square10, false), 100},
        {"concave L", polylineOf(ell, true), 5},
        // n/2 r^2 sin(2 pi / n).
        {"hexagon", regularPolygon(6, 10), float(3 * 100 * std::sin(2 * pi / 6))},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.line.getArea(), c.area, 1e-3) << c.name;
}

TEST(Polyline, CentroidIsTheCentreOfTheAreaOrOfTheLineWhereThereIsNone) {
    struct Case {
        const char* name;
        ofPolyline line;
        float x, y;
    };
    const Case cases[] = {
        {"empty", ofPolyline(), 0, 0},
        {"one point", polylineOf({{7, -2}}, false), 7, -2},
        {"square", polylineOf(square10, true), 5, 5},
        // A triangle's centroid is the mean of its corners.
        {"triangle", polylineOf({{0, 0}, {6, 0}, {0, 3}}, true), 2, 1},
        // The L as a 1 x 3 bar (centre 0.5, 1.5) and a 2 x 1 foot (2, 2.5).
        {"L", polylineOf(ell, true), (3 * 0.5f + 2 * 2.0f) / 5, (3 * 1.5f + 2 * 2.5f) / 5},
        {"hexagon off the origin", regularPolygon(6, 10, 30, 40), 30, 40},
        {"a straight line", polylineOf({{0, 0}, {4, 0}}, false), 2, 0},
        // Out 4 (its middle at 2) and back 3 (its middle at 2.5).
        {"a line doubling back", polylineOf({{0, 0}, {4, 0}, {1, 0}}, false), 15.5f / 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_POINT(c.line.getCentroid2D(), c.x, c.y, 1e-4) << c.name;
}

TEST(Polyline, BoundingBoxHoldsEveryPoint) {
    const ofRectangle box = polylineOf({{3, -1}, {-4, 2}, {5, 7}, {0, 0}}, false).getBoundingBox();
    EXPECT_EQ(box, ofRectangle(-4, -1, 9, 8));
    EXPECT_POINT(box.getCenter(), 0.5f, 3.0f, 1e-6);
    EXPECT_TRUE(box.inside(5, 7));
    EXPECT_FALSE(box.inside(5.01f, 7));
    EXPECT_EQ(ofPolyline().getBoundingBox(), ofRectangle());
    EXPECT_EQ(polylineOf({{2, 3}}, false).getBoundingBox(), ofRectangle(2, 3, 0, 0));
}

TEST(Rectangle, ANegativeSizeCoversTheSameArea) {
    ofRectangle r(10, 10, -4, -6);
    EXPECT_EQ(r.getMinX(), 6);
    EXPECT_EQ(r.getMaxY(), 10);
    EXPECT_TRUE(r.inside(7, 5));
    EXPECT_FLOAT_EQ(r.getArea(), 24);
    EXPECT_EQ(r.getStandardized(), ofRectangle(6, 4, 4, 6));
    r.growToInclude(12, 0);
    EXPECT_EQ(r, ofRectangle(6, 0, 6, 10));
    EXPECT_TRUE(r.intersects(ofRectangle(12, 10, 5, 5))) << "corners touching";
    EXPECT_FALSE(r.intersects(ofRectangle(12.5f, 10, 5, 5)));
    EXPECT_TRUE(r.inside(ofRectangle(7, 1, 2, 2)));
    EXPECT_EQ(ofRectangle(glm::vec3(4, 5, 0), glm::vec3(1, 9, 0)), ofRectangle(1, 5, 3, 4));
}

TEST(Polyline, PointAtLengthAndPercentWalkTheSegments) {
    const ofPolyline open = polylineOf(square10, false);
    const ofPolyline closed = polylineOf(square10, true);
    struct Case {
        const char* name;
        const ofPolyline& line;
        float length;
        float x, y;
    };
    const Case cases[] = {
        {"start", open, 0, 0, 0},
        {"before the start", open, -5, 0, 0},
        {"along the first side", open, 4, 4, 0},
        {"a corner", open, 10, 10, 0},
        {"the second side", open, 15, 10, 5},
        {"past the end, open", open, 35, 0, 10},
        {"on the closing side", closed, 35, 0, 5},
        {"past the end, closed", closed, 99, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_POINT(c.line.getPointAtLength(c.length), c.x, c.y, 1e-5) << c.name;
    EXPECT_POINT(closed.getPointAtPercent(0.5f), 10, 10, 1e-5);
    EXPECT_POINT(closed.getPointAtPercent(0.125f), 5, 0, 1e-5);
    EXPECT_POINT(open.getPointAtPercent(1.0f), 0, 10, 1e-5);
    // Points repeated add segments of no length, which are stepped over.
    const ofPolyline repeated = polylineOf({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 4}}, false);
    EXPECT_POINT(repeated.getPointAtLength(10), 10, 0, 1e-5);
    EXPECT_POINT(repeated.getPointAtLength(12), 10, 2, 1e-5);
    EXPECT_POINT(ofPolyline().getPointAtPercent(0.5f), 0, 0, 0);
    EXPECT_POINT(polylineOf({{3, 3}}, false).getPointAtLength(1), 3, 3, 0);
}

TEST(Polyline, ResamplingSpacesPointsEvenlyAlongTheLine) {
    // Open, 10 long: 0, 3, 6, 9 and the end.
    const ofPolyline line = polylineOf({{0, 0}, {10, 0}}, false);
    const ofPolyline spaced = line.getResampledBySpacing(3);
    ASSERT_EQ(spaced.size(), 5u);
    const float wantX[] = {0, 3, 6, 9, 10};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_POINT(spaced[i], wantX[i], 0, 1e-5) << i;
    EXPECT_FALSE(spaced.isClosed());

    // Closed square of perimeter 40 at spacing 5: eight points, the corners
    // and the middles of the sides, no point repeated at the end.
    const ofPolyline ring = polylineOf(square10, true).getResampledBySpacing(5);
    ASSERT_EQ(ring.size(), 8u);
    EXPECT_TRUE(ring.isClosed());
    const glm::vec2 wantRing[] = {{0, 0},   {5, 0},  {10, 0}, {10, 5},
                                  {10, 10}, {5, 10}, {0, 10}, {0, 5}};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_POINT(ring[i], wantRing[i].x, wantRing[i].y, 1e-5) << i;
    EXPECT_NEAR(ring.getPerimeter(), 40, 1e-4);

    // By count: open, both ends and count - 2 between; closed, count round.
    const ofPolyline six = line.getResampledByCount(6);
    ASSERT_EQ(six.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_POINT(six[i], 2.0f * i, 0, 1e-5) << i;
    const ofPolyline corners = polylineOf(square10, true).getResampledByCount(4);
    ASSERT_EQ(corners.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_POINT(corners[i], square10[i].x, square10[i].y, 1e-5) << i;
    // A circle resampled keeps to it.
    const ofPolyline circle = regularPolygon(360, 100).getResampledByCount(50);
    ASSERT_EQ(circle.size(), 50u);
    for (const glm::vec3& p : circle)
        EXPECT_NEAR(glm::length(glm::vec2(p)), 100, 0.04);

    // What cannot be resampled comes back as it was.
    EXPECT_EQ(line.getResampledBySpacing(0).size(), 2u);
    EXPECT_EQ(line.getResampledBySpacing(-1).size(), 2u);
    EXPECT_EQ(line.getResampledByCount(1).size(), 2u);
    EXPECT_EQ(polylineOf({{1, 1}}, false).getResampledBySpacing(1).size(), 1u);
    EXPECT_EQ(ofPolyline().getResampledByCount(5).size(), 0u);
}

TEST(Polyline, ResamplingThatWouldMakeTooManyPointsLeavesTheLineAndWarnsOnce) {
    const float far = 1e7f;
    struct Case {
        const char* what;
        ofPolyline line;
        std::function<ofPolyline(const ofPolyline&)> resample;
    };
    const Case cases[] = {
        {"a tiny spacing on a long line", polylineOf({{0, 0}, {1e6f, 0}}, false),
         [](const ofPolyline& l) { return l.getResampledBySpacing(1e-3f); }},
        {"just past the limit", polylineOf({{0, 0}, {far, 0}}, false),
         [](const ofPolyline& l) { return l.getResampledBySpacing(0.999f); }},
        {"an endless line", polylineOf({{0, 0}, {INFINITY, 0}}, false),
         [](const ofPolyline& l) { return l.getResampledBySpacing(1); }},
        {"too many by count", polylineOf({{0, 0}, {10, 0}}, false),
         [](const ofPolyline& l) {
             return l.getResampledByCount(ofPolyline::maxResampledPoints + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        const ofPolyline result = c.resample(c.line);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result.getVertices(), c.line.getVertices());
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(out.rfind("[warning] ofPolyline: ", 0), 0u) << out;
    }
}

TEST(Polyline, SmoothingAveragesNeighboursWithFallingWeights) {
    // A regular n-gon smoothed over k points a side with weights w_j: each
    // point moves towards the centre to R (1 + 2 sum w_j cos(2 pi j / n)) /
    // (1 + 2 sum w_j), w_j = 1 - j / size for a shape of 0.
    const int n = 12, size = 3;
    const float radius = 60;
    const ofPolyline smoothed = regularPolygon(n, radius, 100, 100).getSmoothed(size);
    double num = 1, den = 1;
    for (int j = 1; j < size; ++j) {
        const double w = 1.0 - double(j) / size;
        num += 2 * w * std::cos(2 * pi * j / n);
        den += 2 * w;
    }
    ASSERT_EQ(smoothed.size(), size_t(n));
    EXPECT_TRUE(smoothed.isClosed());
    for (const glm::vec3& p : smoothed)
        EXPECT_NEAR(glm::distance(glm::vec2(p), glm::vec2(100, 100)), radius * num / den, 1e-3);

    // Open, evenly spaced points on a line stay where they are inside; an
    // end has neighbours on one side only and is drawn in towards them.
    ofPolyline straight;
    for (int i = 0; i <= 10; ++i)
        straight.addVertex(float(i), 2.0f * i);
    const ofPolyline flat = straight.getSmoothed(3, 0.5f);
    for (int i = 2; i <= 8; ++i)
        EXPECT_POINT(flat[size_t(i)], float(i), 2.0f * i, 1e-5) << i;
    // The first: (0 + w1 * 1 + w2 * 2) / (1 + w1 + w2), w1 = 5/6, w2 = 4/6.
    const float firstX = (5.0f / 6 + 2 * 4.0f / 6) / (1 + 5.0f / 6 + 4.0f / 6);
    EXPECT_POINT(flat[0], firstX, 2 * firstX, 1e-5);
    // A size below 2 changes nothing.
    EXPECT_POINT(straight.getSmoothed(1)[0], 0, 0, 0);
}

TEST(Polyline, SimplifyDropsThePointsWithinToleranceOfTheLine) {
    // The square with the middles of its sides, started at a middle: the
    // four corners remain, the middle it started from too being dropped.
    ofPolyline square =
        polylineOf({{5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}, {0, 0}}, true);
    square.simplify(0.1f);
    ASSERT_EQ(square.size(), 4u);
    EXPECT_NEAR(std::fabs(square.getArea()), 100, 1e-4);
    for (const glm::vec3& p : square)
        EXPECT_TRUE((p.x == 0 || p.x == 10) && (p.y == 0 || p.y == 10)) << p.x << ", " << p.y;

    // An open line that strays less than the tolerance becomes its ends;
    // one that strays more keeps the point that strays.
    ofPolyline noisy;
    for (int i = 0; i <= 20; ++i)
        noisy.addVertex(float(i), (i % 2) ? 0.2f : -0.2f);
    ofPolyline smooth = noisy;
    smooth.simplify(0.5f);
    ASSERT_EQ(smooth.size(), 2u);
    EXPECT_POINT(smooth[0], 0, -0.2f, 0);
    EXPECT_POINT(smooth[1], 20, -0.2f, 0);
    ofPolyline peak = polylineOf({{0, 0}, {5, 1.4f}, {10, 3}, {15, 1.6f}, {20, 0}}, false);
    peak.simplify(1);
    ASSERT_EQ(peak.size(), 3u);
    EXPECT_POINT(peak[1], 10, 3, 0);

    // Too few points to drop any.
    ofPolyline two = polylineOf({{0, 0}, {1, 0}}, false);
    two.simplify(5);
    EXPECT_EQ(two.size(), 2u);
    // A fine circle: every point left out lies within the tolerance of
    // the chords that remain, and those are about as few as chords within
    // it can be (each spans at most 2 acos(1 - 0.3 / 100), so 41 at least).
    const ofPolyline fine = regularPolygon(720, 100);
    ofPolyline coarse = fine;
    coarse.simplify(0.3f);
    EXPECT_GE(coarse.size(), 41u);
    EXPECT_LE(coarse.size(), 90u);
    for (const glm::vec3& p : fine) {
        double nearest = 1e9;
        for (size_t i = 0; i < coarse.size(); ++i) {
            const glm::vec2 a(coarse[i]), b(coarse[(i + 1) % coarse.size()]);
            const glm::vec2 ab = b - a;
            const float t =
                std::clamp(glm::dot(glm::vec2(p) - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            nearest = std::min(nearest, double(glm::distance(glm::vec2(p), a + t * ab)));
        }
        EXPECT_LE(nearest, 0.3 + 1e-4) << p.x << ", " << p.y;
    }
}

TEST(Polyline, InsideFollowsTheCrossingRule) {
    // A keyhole: the outer square, a bridge in, the inner square the other
    // way round and back out: the inner square is a hole.
    const ofPolyline keyhole = polylineOf({{0, 0},
                                           {30, 0},
                                           {30, 30},
                                           {0, 30},
                                           {0, 0},
                                           {10, 10},
                                           {10, 20},
                                           {20, 20},
                                           {20, 10},
                                           {10, 10}},
                                          true);
    // A U: two arms and the base between them.
    const ofPolyline u = polylineOf(
        {{0, 0}, {10, 0}, {10, 20}, {20, 20}, {20, 0}, {30, 0}, {30, 30}, {0, 30}}, true);
    // A pentagram drawn in one go: its middle is crossed twice, so out.
    ofPolyline star;
    for (int i = 0; i < 5; ++i) {
        const double a = (-90 + 144 * i) * pi / 180;
        star.addVertex(float(50 + 40 * std::cos(a)), float(50 + 40 * std::sin(a)));
    }
    struct Case {
        const char* name;
        const ofPolyline& line;
        float x, y;
        bool in;
    };
    const ofPolyline square = polylineOf(square10, false);
    const Case cases[] = {
        {"square's middle (left open: taken as closed)", square, 5, 5, true},
        {"beside the square", square, 11, 5, false},
        {"above the square", square, 5, -1, false},
        {"keyhole's ring", keyhole, 5, 15, true},
        {"keyhole's ring, below the hole", keyhole, 15, 25, true},
        {"keyhole's hole", keyhole, 15, 15, false},
        {"U's left arm", u, 5, 10, true},
        {"U's gap", u, 15, 10, false},
        {"U's base under the gap", u, 15, 25, true},
        {"star's point", star, 50, 15, true},
        {"star's middle", star, 50, 52, false},
        {"far away", star, 500, 500, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.line.inside(c.x, c.y), c.in) << c.name;
        EXPECT_EQ(ofPolyline::inside(c.x, c.y, c.line), c.in) << c.name;
    }
    EXPECT_FALSE(ofPolyline().inside(0, 0));
    EXPECT_FALSE(polylineOf({{0, 0}, {10, 10}}, false).inside(5, 5));
}

TEST(Polyline, CurvesPassThroughTheirPointsAndBeziersFollowTheirControls) {
    // Catmull-Rom through (0,0), (10,0), (20,10), ends given twice.
    ofPolyline curve;
    const glm::vec3 p[] = {{0, 0, 0}, {10, 0, 0}, {20, 10, 0}};
    curve.curveTo(p[0], 4);
    curve.curveTo(p[0], 4);
    curve.curveTo(p[1], 4);
    curve.curveTo(p[2], 4);
    curve.curveTo(p[2], 4);
    // Two segments of four steps, their shared point once.
    ASSERT_EQ(curve.size(), 9u);
    EXPECT_POINT(curve[0], 0, 0, 1e-5);
    EXPECT_POINT(curve[4], 10, 0, 1e-5);
    EXPECT_POINT(curve[8], 20, 10, 1e-5);
    // Halfway along a segment: (-p0 + 9 p1 + 9 p2 - p3) / 16.
    const glm::vec3 mid = (-p[0] + 9.0f * p[1] + 9.0f * p[2] - p[2]) / 16.0f;
    EXPECT_POINT(curve[6], mid.x, mid.y, 1e-4);

    // A cubic Bezier halfway: (p0 + 3 c1 + 3 c2 + p3) / 8.
    ofPolyline bezier;
    bezier.addVertex(0, 0);
    bezier.bezierTo(0, 40, 80, 40, 80, 0, 10);
    ASSERT_EQ(bezier.size(), 11u);
    EXPECT_POINT(bezier[5], (0 + 0 + 240 + 80) / 8.0f, (0 + 120 + 120 + 0) / 8.0f, 1e-4);
    EXPECT_POINT(bezier[10], 80, 0, 0);
    // With no point before it, a Bezier starts at its end.
    ofPolyline lone;
    lone.bezierTo(1, 1, 2, 2, 3, 4);
    ASSERT_EQ(lone.size(), 1u);
    EXPECT_POINT(lone[0], 3, 4, 0);
    // A quadratic halfway: (p0 + 2 c + p2) / 4.
    ofPolyline quad;
    quad.addVertex(0, 0);
    quad.quadBezierTo(glm::vec3(10, 20, 0), glm::vec3(20, 0, 0), 2);
    ASSERT_EQ(quad.size(), 3u);
    EXPECT_POINT(quad[1], 10, 10, 1e-4);
}

TEST(Polyline, ArcsSweepTheWayAskedWithTheirShareOfTheResolution) {
    struct Case {
        const char* name;
        float begin, end;
        bool clockwise;
        size_t points;
        float midAngle; // the angle of point size / 2
    };
    // Resolution 20: a quarter turn is five segments, three quarters 15.
    const Case cases[] = {
        {"a quarter, clockwise", 0, 90, true, 6, 54},
        {"the same angles against the clock: the long way", 0, 90, false, 16, -144},
        {"clockwise across 0", 315, 45, true, 6, 369},
        {"a whole turn", 0, 360, true, 21, 180},
        {"more than a turn is one", 0, 1000, true, 21, 180},
        {"a whole turn against the clock", 0, 360, false, 21, -180},
        {"two turns apart", 90, -630, true, 21, 270},
        {"no sweep: one point", 30, 30, true, 1, 30},
    };
    for (const Case& c : cases) {
        ofPolyline arc;
        arc.arc(glm::vec3(50, 50, 0), 20, 10, c.begin, c.end, c.clockwise, 20);
        ASSERT_EQ(arc.size(), c.points) << c.name;
        const double begin = c.begin * pi / 180, mid = c.midAngle * pi / 180;
        EXPECT_POINT(arc[0], float(50 + 20 * std::cos(begin)), float(50 + 10 * std::sin(begin)),
                     1e-4)
            << c.name;
        EXPECT_POINT(arc[arc.size() / 2], float(50 + 20 * std::cos(mid)),
                     float(50 + 10 * std::sin(mid)), 1e-4)
            << c.name;
    }
    // A whole circle of resolution 40, closed: the 40-gon's perimeter.
    ofPolyline circle;
    circle.arc(0, 0, 25, 25, 0, 360, 40);
    circle.close();
    EXPECT_NEAR(circle.getPerimeter(), 2 * 40 * 25 * std::sin(pi / 40), 1e-3);
    // An arc joins the point before it with a line, and starts with no
    // repeated point where it begins on it.
    ofPolyline joined;
    joined.addVertex(70, 50);
    joined.arc(50, 50, 20, 20, 0, 180, 4);
    EXPECT_EQ(joined.size(), 3u);
    EXPECT_POINT(joined[2], 30, 50, 1e-4);
    EXPECT_NEAR(joined.getPerimeter(), 2 * 20 * std::sqrt(2.0), 1e-4)
        << "two chords of the half circle";
}

TEST(Path, SubpathsBecomeOnePolylineEachAtTheResolutionsSet) {
    ofPath path;
    path.rectangle(0, 0, 100, 100);
    path.circle(50, 50, 20);
    path.moveTo(200, 0);
    path.lineTo(220, 0);
    path.lineTo(220, 20);
    path.close();
    path.lineTo(300, 300); // after a close: a new subpath, from this point
    path.lineTo(310, 300);
    path.newSubPath();
    path.newSubPath(); // an empty subpath is left out
    path.lineTo(400, 400);
    const std::vector<ofPolyline>& outline = path.getOutline();
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(outline[0].size(), 4u);
    EXPECT_TRUE(outline[0].isClosed());
    EXPECT_NEAR(outline[0].getArea(), 10000, 1e-2);
    // The circle: the 20-gon of the default resolution, wound clockwise on
    // screen like the rectangle, so the two add up under the non-zero rule.
    EXPECT_TRUE(outline[1].isClosed());
    EXPECT_EQ(outline[1].size(), 20u) << "the whole turn's end, back on its start, left out";
    EXPECT_NEAR(outline[1].getArea(), 10 * 400 * std::sin(2 * pi / 20), 1e-2);
    EXPECT_TRUE(outline[2].isClosed());
    EXPECT_EQ(outline[2].size(), 3u);
    EXPECT_FALSE(outline[3].isClosed());
    EXPECT_POINT(outline[3][0], 300, 300, 0);
    EXPECT_EQ(outline[4].size(), 1u);

    // Resolutions apply when the path is flattened, to what was given.
    path.setCircleResolution(100);
    EXPECT_NEAR(path.getOutline()[1].getArea(), 50 * 400 * std::sin(2 * pi / 100), 1e-2);
    path.clear();
    EXPECT_TRUE(path.getOutline().empty());

    ofPath curves;
    curves.setCurveResolution(8);
    curves.moveTo(0, 0);
    curves.bezierTo(0, 10, 10, 10, 10, 0);
    EXPECT_EQ(curves.getOutline()[0].size(), 9u);
    curves.translate(glm::vec3(5, 5, 0));
    EXPECT_POINT(curves.getOutline()[0][8], 15, 5, 0);
}

// The area a device's non-zero fill of a shape call covers: each
// contour's signed area, holes wound against their outer contour taking
// theirs away.
double nonZeroArea(const DeviceCall& call) {
    double area = 0;
    int start = 0;
    for (int end : call.ends) {
        for (int i = start; i < end; ++i) {
            const int j = i + 1 < end ? i + 1 : start;
            area += double(call.values[2 * i]) * call.values[2 * j + 1] -
                    double(call.values[2 * j]) * call.values[2 * i + 1];
        }
        start = end;
    }
    return area / 2;
}

// How many times the contours of a call go round (x, y), counted as the
// devices' non-zero fill counts them.
int windingAt(const DeviceCall& call, double x, double y) {
    int winding = 0;
    int start = 0;
    for (int end : call.ends) {
        for (int i = start; i < end; ++i) {
            const int j = i + 1 < end ? i + 1 : start;
            const double x1 = call.values[2 * i], y1 = call.values[2 * i + 1];
            const double x2 = call.values[2 * j], y2 = call.values[2 * j + 1];
            const double side = (x2 - x1) * (y - y1) - (x - x1) * (y2 - y1);
            if (y1 <= y && y2 > y && side > 0)
                ++winding;
            else if (y2 <= y && y1 > y && side < 0)
                --winding;
        }
        start = end;
    }
    return winding;
}

// A square 0 ... 100 at scale with a square 25 ... 75 inside it, turning
// with it or against it, the whole turned the other way round when
// reversed; a point that is not a number among the outer square's when
// withNaN, which the fill leaves out.
struct Nested {
    bool innerWith;
    bool reversed;
    float scale = 1;
    bool withNaN = false;
};

std::vector<std::vector<glm::vec2>> contoursOf(const Nested& n) {
    std::vector<glm::vec2> outer = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    std::vector<glm::vec2> inner = {{25, 25}, {75, 25}, {75, 75}, {25, 75}};
    if (!n.innerWith)
        std::reverse(inner.begin(), inner.end());
    if (n.reversed) {
        std::reverse(outer.begin(), outer.end());
        std::reverse(inner.begin(), inner.end());
    }
    for (auto* c : {&outer, &inner})
        for (glm::vec2& p : *c)
            p *= n.scale;
    if (n.withNaN)
        outer.insert(outer.begin() + 2, glm::vec2(std::nanf(""), 50));
    return {outer, inner};
}

// The one fill call a drawing hands a device, or none.
std::vector<DeviceCall> fillsOf(const std::function<void()>& draw) {
    LoggingDevice device;
    ofAttachDevice(&device);
    draw();
    ofDetachDevice(&device);
    std::vector<DeviceCall> fills;
    for (const DeviceCall& call : device.calls)
        if (call.kind == "shape" && call.style.bFill)
            fills.push_back(call);
    return fills;
}

TEST(Winding, EachRuleFillsTheRegionsItsUsersExpectAsContoursFilledByNonZero) {
    // Windings: the ring 1 and the inner square 0 when it turns against
    // the outer one, 2 when with it; both negative when reversed.
    struct Case {
        ofPolyWindingMode mode;
        Nested nested;
        double area; // at scale 1
        bool ringFilled, innerFilled;
    };
    const Case cases[] = {
        {OF_POLY_WINDING_ODD, {false, false}, 7500, true, false},
        {OF_POLY_WINDING_ODD, {true, false}, 7500, true, false},
        {OF_POLY_WINDING_ODD, {true, true}, 7500, true, false},
        {OF_POLY_WINDING_NONZERO, {false, false}, 7500, true, false},
        {OF_POLY_WINDING_NONZERO, {true, false}, 10000, true, true},
        {OF_POLY_WINDING_NONZERO, {true, true}, 10000, true, true},
        {OF_POLY_WINDING_POSITIVE, {false, false}, 7500, true, false},
        {OF_POLY_WINDING_POSITIVE, {true, false}, 10000, true, true},
        {OF_POLY_WINDING_POSITIVE, {true, true}, 0, false, false},
        {OF_POLY_WINDING_NEGATIVE, {false, false}, 0, false, false},
        {OF_POLY_WINDING_NEGATIVE, {true, false}, 0, false, false},
        {OF_POLY_WINDING_NEGATIVE, {true, true}, 10000, true, true},
        {OF_POLY_WINDING_ABS_GEQ_TWO, {false, false}, 0, false, false},
        {OF_POLY_WINDING_ABS_GEQ_TWO, {true, false}, 2500, false, true},
        {OF_POLY_WINDING_ABS_GEQ_TWO, {true, true}, 2500, false, true},
        // Far from 1, either way, and with a point that is no number.
        {OF_POLY_WINDING_ODD, {true, false, 1e-4f}, 7500, true, false},
        {OF_POLY_WINDING_ODD, {true, false, 1e5f}, 7500, true, false},
        {OF_POLY_WINDING_ABS_GEQ_TWO, {true, true, 1e5f}, 2500, false, true},
        {OF_POLY_WINDING_ODD, {true, false, 1, true}, 7500, true, false},
    };
    for (const Case& c : cases) {
        const auto contours = contoursOf(c.nested);
        const std::function<void()> asPath = [&] {
            ofPath path;
            for (const auto& contour : contours) {
                path.moveTo(contour[0].x, contour[0].y);
                for (std::size_t i = 1; i < contour.size(); ++i)
                    path.lineTo(contour[i].x, contour[i].y);
                path.close();
            }
            path.setPolyWindingMode(c.mode);
            EXPECT_EQ(path.getWindingMode(), c.mode);
            path.draw();
        };
        const std::function<void()> asShape = [&] {
            ofPushStyle();
            ofFill();
            ofSetPolyMode(c.mode);
            ofBeginShape();
            for (const auto& contour : contours) {
                for (const glm::vec2& p : contour)
                    ofVertex(p.x, p.y);
                ofNextContour(true);
            }
            ofEndShape(true);
            ofPopStyle();
        };
        for (const auto& way : {std::make_pair("ofPath", asPath), {"ofBeginShape", asShape}}) {
            SCOPED_TRACE(std::string(way.first) + ", mode " + std::to_string(int(c.mode)) +
                         (c.nested.innerWith ? ", inner with" : ", inner against") +
                         (c.nested.reversed ? ", reversed" : "") + ", scale " +
                         std::to_string(c.nested.scale) + (c.nested.withNaN ? ", NaN" : ""));
            const std::vector<DeviceCall> fills = fillsOf(way.second);
            ASSERT_LE(fills.size(), 1u);
            const double s = c.nested.scale;
            // Non-zero is what devices fill by: the contours as given,
            // overlapping. Any other rule hands them contours that do not.
            if (c.mode != OF_POLY_WINDING_NONZERO) {
                const double area = fills.empty() ? 0.0 : nonZeroArea(fills[0]);
                EXPECT_NEAR(area, c.area * s * s, 1e-3 * 10000 * s * s);
            } else if (!fills.empty()) {
                EXPECT_EQ(fills[0].ends, (std::vector<int>{4, 8}));
            }
            const bool ring = !fills.empty() && windingAt(fills[0], 10 * s, 50 * s) != 0;
            const bool inner = !fills.empty() && windingAt(fills[0], 50 * s, 50 * s) != 0;
            EXPECT_EQ(ring, c.ringFilled);
            EXPECT_EQ(inner, c.innerFilled);
        }
    }
    EXPECT_EQ(ofGetStyle().polyMode, OF_POLY_WINDING_NONZERO) << "popped with the style";
}

TEST(Winding, APathFillsByTheOddRuleUnlessToldAndItsStrokeKeepsItsOwnContours) {
    ofPath ring;
    EXPECT_EQ(ring.getWindingMode(), OF_POLY_WINDING_ODD);
    ring.circle(0, 0, 50);
    ring.circle(0, 0, 25); // wound the same way: a hole by the odd rule only
    ring.setStrokeWidth(2);
    LoggingDevice device;
    ofAttachDevice(&device);
    ring.draw(200, 100);
    ring.setPolyWindingMode(OF_POLY_WINDING_NONZERO);
    ring.draw(200, 100);
    ofDetachDevice(&device);
    ASSERT_EQ(device.calls.size(), 4u);
    const DeviceCall& odd = device.calls[0];
    EXPECT_EQ(windingAt(odd, 200, 100), 0) << "the hole";
    EXPECT_NE(windingAt(odd, 237, 100), 0) << "the ring";
    EXPECT_NEAR(nonZeroArea(odd), 0.75 * ring.getOutline()[0].getArea(), 1e-2);
    // The stroke goes round both circles as they were given, whatever the
    // fill made of them.
    const DeviceCall& stroke = device.calls[1];
    EXPECT_FALSE(stroke.style.bFill);
    const int outer = int(ring.getOutline()[0].size());
    EXPECT_EQ(stroke.ends, (std::vector<int>{outer, 2 * outer}));
    EXPECT_EQ(stroke.values, device.calls[3].values);
    // Non-zero: the outline itself, the inner circle filled over.
    const DeviceCall& nonZero = device.calls[2];
    EXPECT_EQ(nonZero.values, stroke.values);
    EXPECT_NE(windingAt(nonZero, 200, 100), 0);
}

TEST(PathDrawing, DevicesAreHandedTheContoursInThePathsStyleAndTheKitsIsLeftAsItWas) {
    // No screen: the calls reach the attached device alone.
    LoggingDevice device;
    ofAttachDevice(&device);
    ofSetColor(10, 20, 30);
    ofSetLineWidth(1);
    ofFill();

    ofPolyline line = polylineOf({{0, 0}, {10, 0}, {10, 5}}, true);
    line.draw();
    ofPolyline().draw(); // no points, no call
    polylineOf({{1, 1}}, false).draw();

    ofPath path;
    path.rectangle(0, 0, 4, 4);
    path.moveTo(10, 10);
    path.lineTo(12, 10); // left open
    path.setFillColor(ofColor(255, 0, 0));
    path.setStrokeColor(ofColor(0, 0, 255));
    path.setStrokeWidth(3);
    // Non-zero, the rule devices fill by: the fill is the outline as it is.
    path.setPolyWindingMode(OF_POLY_WINDING_NONZERO);
    path.draw(100, 200);
    ofPath().draw();
    ofDetachDevice(&device);

    ASSERT_EQ(device.calls.size(), 3u);
    const DeviceCall& outline = device.calls[0];
    EXPECT_EQ(outline.kind, "shape");
    EXPECT_FALSE(outline.style.bFill) << "a polyline is an outline whatever the fill mode";
    EXPECT_NEAR(outline.style.color[2], 30 / 255.0f, 1e-6);
    EXPECT_EQ(outline.values, (std::vector<float>{0, 0, 10, 0, 10, 5}));
    EXPECT_EQ(outline.ends, std::vector<int>{3});
    EXPECT_EQ(outline.closed, std::vector<bool>{true});

    const std::vector<float> placed = {100, 200, 104, 200, 104, 204, 100, 204, 110, 210, 112, 210};
    const DeviceCall& fill = device.calls[1];
    EXPECT_TRUE(fill.style.bFill);
    EXPECT_EQ(fill.style.color[0], 1.0f);
    EXPECT_EQ(fill.style.color[2], 0.0f);
    EXPECT_EQ(fill.values, placed);
    EXPECT_EQ(fill.ends, (std::vector<int>{4, 6}));
    const DeviceCall& stroke = device.calls[2];
    EXPECT_FALSE(stroke.style.bFill);
    EXPECT_EQ(stroke.style.color[2], 1.0f);
    EXPECT_EQ(stroke.style.lineWidth, 3);
    EXPECT_EQ(stroke.values, placed);
    EXPECT_EQ(stroke.closed, (std::vector<bool>{true, false}));

    const ofStyle after = ofGetStyle();
    EXPECT_EQ(after.color.r, 10);
    EXPECT_EQ(after.color.b, 30);
    EXPECT_EQ(after.lineWidth, 1);
    EXPECT_TRUE(after.bFill);

    // Told not to use its own colours, it draws in the kit's.
    LoggingDevice plain;
    ofAttachDevice(&plain);
    path.setUseShapeColor(false);
    path.setFilled(false);
    path.draw();
    ofDetachDevice(&plain);
    ASSERT_EQ(plain.calls.size(), 1u);
    EXPECT_FALSE(plain.calls[0].style.bFill);
    EXPECT_NEAR(plain.calls[0].style.color[0], 10 / 255.0f, 1e-6);
    EXPECT_EQ(plain.calls[0].style.lineWidth, 1);
}

} // namespace
