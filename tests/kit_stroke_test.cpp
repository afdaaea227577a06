// The kit's stroke of wide outlines, as arithmetic: the triangles it makes
// cover what a cairo stroke covers (segments as wide rectangles with butt
// ends, mitred joins up to the limit, bevels past it), cover it once where
// the segments allow, and stay finite whatever the input.

#include "kitGeometry.h"
#include "kitStroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float infinite = std::numeric_limits<float>::infinity();

struct Point {
    double x, y;
};

// How many of the triangles hold q strictly inside.
int timesCovered(const std::vector<float>& t, Point q) {
    int n = 0;
    for (size_t i = 0; i + 5 < t.size(); i += 6) {
        auto side = [&](int a, int b) {
            return (t[i + 2 * b] - t[i + 2 * a]) * (q.y - t[i + 2 * a + 1]) -
                   (t[i + 2 * b + 1] - t[i + 2 * a + 1]) * (q.x - t[i + 2 * a]);
        };
        const double s0 = side(0, 1), s1 = side(1, 2), s2 = side(2, 0);
        if ((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0))
            ++n;
    }
    return n;
}

bool insideConvex(const std::vector<Point>& poly, Point q) {
    int positive = 0, negative = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Point a = poly[i], b = poly[(i + 1) % poly.size()];
        const double s = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        positive += s > 0;
        negative += s < 0;
    }
    return positive == 0 || negative == 0;
}

// What cairo's stroke covers, worked out on its own terms: each segment
// the rectangle of points within h across it and between its ends, and at
// each joined vertex the region between the two outer offset edges, cut at
// their crossing when the miter limit allows it and straight across
// otherwise.
bool inTrueStroke(const std::vector<Point>& p, bool closed, double h, Point q) {
    const size_t n = p.size(), segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Point a = p[i], b = p[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        const double along = ((q.x - a.x) * dx + (q.y - a.y) * dy) / len;
        const double across = ((q.y - a.y) * dx - (q.x - a.x) * dy) / len;
        if (along >= 0 && along <= len && std::fabs(across) <= h)
            return true;
    }
    for (size_t v = closed ? 0 : 1; v < (closed ? n : n - 1); ++v) {
        const Point o = p[v], prev = p[(v + n - 1) % n], next = p[(v + 1) % n];
        double ux = o.x - prev.x, uy = o.y - prev.y, wx = next.x - o.x, wy = next.y - o.y;
        const double lu = std::hypot(ux, uy), lw = std::hypot(wx, wy);
        ux /= lu, uy /= lu, wx /= lw, wy /= lw;
        // The outside of the turn: the normal of the incoming segment that
        // points away from the outgoing one.
        double sx = -uy, sy = ux;
        if (sx * wx + sy * wy > 0)
            sx = -sx, sy = -sy;
        double tx = -wy, ty = wx;
        if (tx * ux + ty * uy < 0)
            tx = -tx, ty = -ty;
        const Point a{o.x + h * sx, o.y + h * sy}, b{o.x + h * tx, o.y + h * ty};
        std::vector<Point> join = {o, a, b};
        const double angleBetween = std::acos(std::clamp(-(ux * wx + uy * wy), -1.0, 1.0));
        if (1 / std::sin(angleBetween / 2) <= kit::miterLimit) {
            // The outer edges, a + s * u and b - r * w, cross where
            // s * u + r * w = b - a.
            const double det = ux * wy - uy * wx;
            const double s = ((b.x - a.x) * wy - (b.y - a.y) * wx) / det;
            join = {o, a, {a.x + s * ux, a.y + s * uy}, b};
        }
        if (insideConvex(join, q))
            return true;
    }
    return false;
}

struct Outline {
    const char* what;
    std::vector<Point> points;
    bool closed;
    float width;
    // The segments are long enough for every join to meet its quads edge
    // to edge, so no point is covered twice.
    bool coveredOnce;
};

// Of the samples round a stroke: those of the true stroke its triangles
// miss, those outside it they cover, those they cover twice, and those
// inside.
struct Coverage {
    int missing, extra, twice, samples;
};

// Strokes c with stroker and samples its triangles finely against the
// true stroke.
Coverage strokeAndSample(const Outline& c, kit::Stroker& stroker);

std::vector<Point> turn(double degreesBetween, double length) {
    const double a = degreesBetween * M_PI / 180;
    return {{0, 0}, {length, 0}, {length - length * std::cos(a), length * std::sin(a)}};
}

std::vector<Point> bezier(const float* c) {
    const int steps = kit::bezierSteps(c);
    std::vector<float> xy(2 * (steps + 1));
    kit::bezierPoints(c, steps, 0, xy.data());
    std::vector<Point> p;
    for (size_t i = 0; i < xy.size(); i += 2)
        p.push_back({xy[i], xy[i + 1]});
    return p;
}

// Every step-th corner of a regular polygon, so a step of 2 winds a
// 5-gon's star twice round.
std::vector<Point> regular(int sides, double r, int step = 1) {
    std::vector<Point> p;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * M_PI * (i * step % sides) / sides;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

} // namespace

TEST(KitStroke, CoversWhatCairosStrokeCoversAndNoPointTwice) {
    const float wave[8] = {0, 0, 30, -40, 70, 40, 100, 0};
    const Outline cases[] = {
        {"a line across", {{0, 0}, {40, 0}}, false, 8, true},
        {"a line at 30 degrees", {{0, 0}, {30, 17.3205}}, false, 6, true},
        {"a right-angled corner", {{0, 0}, {40, 0}, {40, 40}}, false, 8, true},
        {"an S of two turns", {{0, 0}, {40, 0}, {40, 30}, {80, 30}}, false, 8, true},
        {"12 degrees: just mitred", turn(12, 60), false, 4, true},
        {"11 degrees: just bevelled", turn(11, 60), false, 4, true},
        {"a closed rectangle", {{0, 0}, {50, 0}, {50, 30}, {0, 30}}, true, 8, true},
        {"a closed rectangle wound the other way",
         {{0, 0}, {0, 30}, {50, 30}, {50, 0}},
         true,
         8,
         true},
        {"a closed sliver of a triangle", {{0, 0}, {80, 0}, {0, 8}}, true, 3, true},
        {"a circle's 72-gon", regular(72, 40), true, 8, true},
        {"a flattened Bezier", bezier(wave), false, 8, true},
        // Chords shorter than the width: the inner points would lie past
        // them, so the joins fall back to overlapping quads.
        {"a tight zigzag", {{0, 0}, {3, 4}, {6, 0}, {9, 4}, {12, 0}}, false, 8, false},
        {"a small 5-gon", regular(5, 3), true, 6, false},
    };
    for (const Outline& c : cases) {
        SCOPED_TRACE(c.what);
        kit::Stroker stroker;
        const Coverage cover = strokeAndSample(c, stroker);
        // A sample or two may fall within float rounding of an edge.
        EXPECT_LE(cover.missing, 2) << "of " << cover.samples;
        EXPECT_LE(cover.extra, 2) << "of " << cover.samples;
        if (c.coveredOnce) {
            EXPECT_LE(cover.twice, 2) << "of " << cover.samples;
        }
    }
}

// A translucent stroke is drawn as it falls where its triangles tile it,
// and with its overlaps kept apart where they may not: the claim must
// never be made of a stroke covering a point twice, and is made of the
// common outlines that tile, so they stay on the batch's plain path.
TEST(KitStroke, SaysItTilesItselfOnlyWhereNoPointIsCoveredTwice) {
    const struct {
        Outline outline;
        bool tiles;
    } cases[] = {
        {{"a line", {{0, 0}, {40, 10}}, false, 8, true}, true},
        {{"a closed rectangle", {{0, 0}, {50, 0}, {50, 30}, {0, 30}}, true, 8, true}, true},
        {{"a circle's 72-gon", regular(72, 40), true, 8, true}, true},
        {{"a closed sliver of a triangle", {{0, 0}, {80, 0}, {0, 8}}, true, 3, true}, true},
        {{"a rectangle thinner than the width", {{0, 0}, {50, 0}, {50, 6}, {0, 6}}, true, 8, false},
         false},
        {{"a bow tie", {{0, 0}, {40, 30}, {40, 0}, {0, 30}}, true, 4, false}, false},
        {{"a pentagram, twice round", regular(5, 30, 2), true, 4, false}, false},
        {{"there and back", {{0, 0}, {40, 0}, {10, 0}}, false, 6, false}, false},
        {{"a small 5-gon", regular(5, 3), true, 6, false}, false},
        // Open polylines are never claimed: far parts of one may meet.
        {{"a right-angled corner", {{0, 0}, {40, 0}, {40, 40}}, false, 8, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outline.what);
        kit::Stroker stroker;
        const Coverage cover = strokeAndSample(c.outline, stroker);
        EXPECT_EQ(stroker.tilesItself(), c.tiles);
        if (c.outline.coveredOnce) {
            EXPECT_LE(cover.twice, 2) << "of " << cover.samples;
        } else {
            EXPECT_GT(cover.twice, 2) << "a stroke meant to overlap itself";
        }
    }
}

namespace {

Coverage strokeAndSample(const Outline& c, kit::Stroker& stroker) {
    std::vector<float> xy;
    for (Point p : c.points)
        xy.insert(xy.end(), {float(p.x), float(p.y)});
    stroker.stroke(xy.data(), int(c.points.size()), c.closed, c.width);
    const double h = c.width / 2.0;
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (Point p : c.points) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    // Far enough out for the longest mitre (limit x half width).
    const double margin = kit::miterLimit * h + 1;
    // An odd step, so no sample sits exactly on an edge; about 500
    // across the outline.
    const double step = 0.0913 * std::max(1.0, (right - left + 2 * margin) / 45);
    int missing = 0, extra = 0, twice = 0, samples = 0;
    for (double y = top - margin; y <= bottom + margin; y += step) {
        for (double x = left - margin; x <= right + margin; x += step) {
            const int covered = timesCovered(stroker.triangles, {x, y});
            const bool expected = inTrueStroke(c.points, c.closed, h, {x, y});
            missing += expected && covered == 0;
            extra += !expected && covered > 0;
            twice += covered > 1;
            samples += expected;
        }
    }
    return {missing, extra, twice, samples};
}

} // namespace

TEST(KitStroke, MitreReachesOutUntilTheLimitThenBevels) {
    // The tip of a mitre lies h / sin(theta / 2) from the vertex, along the
    // bisector; past the limit the bevel cuts across h sin(theta / 2) out.
    for (double degrees : {90.0, 30.0, 12.0, 11.0, 5.0}) {
        SCOPED_TRACE(degrees);
        const std::vector<Point> p = turn(degrees, 200);
        const float xy[6] = {float(p[0].x), float(p[0].y), float(p[1].x),
                             float(p[1].y), float(p[2].x), float(p[2].y)};
        kit::Stroker stroker;
        stroker.stroke(xy, 3, false, 2);
        const double half = degrees * M_PI / 360;
        // The bisector at the vertex points away from the inside of the
        // turn: from the vertex, opposite to both segments' other ends.
        const double bx = std::cos(half), by = -std::sin(half);
        const double tip = 1 / std::sin(half);
        const bool mitred = tip <= kit::miterLimit;
        auto at = [&](double r) { return Point{p[1].x + r * bx, p[1].y + r * by}; };
        const double reach = mitred ? tip : std::sin(half);
        EXPECT_GT(timesCovered(stroker.triangles, at(reach * 0.9)), 0);
        EXPECT_EQ(timesCovered(stroker.triangles, at(reach * 1.1)), 0);
    }
}

TEST(KitStroke, BrokenInputGivesFiniteTrianglesOrNone) {
    struct Case {
        const char* what;
        std::vector<float> xy;
        bool closed;
        float width;
        // The points it should stroke as, with the broken ones left out; empty:
        // nothing.
        std::vector<float> sameAs;
    };
    const Case cases[] = {
        {"a single point", {5, 5}, false, 8, {}},
        {"one point repeated, closed", {5, 5, 5, 5, 5, 5}, true, 8, {}},
        {"repeated points", {0, 0, 0, 0, 20, 0, 20, 0, 20, 20}, false, 8, {0, 0, 20, 0, 20, 20}},
        {"a rect of no height, closed", {0, 0, 20, 0, 20, 0, 0, 0}, true, 8, {0, 0, 20, 0}},
        {"a point not a number",
         {0, 0, notANumber, 3, 20, 0, 20, 20},
         false,
         8,
         {0, 0, 20, 0, 20, 20}},
        {"an infinite point", {0, 0, 20, 0, infinite, 1, 20, 20}, true, 8, {0, 0, 20, 0, 20, 20}},
        {"a segment too long for a float", {0, 0, 3e38f, 0, -3e38f, 0}, false, 8, {0, 0, 3e38f, 0}},
        {"the last point back on the first",
         {0, 0, 20, 0, 20, 20, 0, 0},
         true,
         8,
         {0, 0, 20, 0, 20, 20}},
        {"width zero", {0, 0, 20, 0}, false, 0, {}},
        {"width not a number", {0, 0, 20, 0}, false, notANumber, {}},
        {"width infinite", {0, 0, 20, 0}, false, infinite, {}},
        {"a full turn back", {0, 0, 20, 0, 0, 0}, false, 8, {0, 0, 20, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::Stroker stroker;
        stroker.stroke(c.xy.data(), int(c.xy.size() / 2), c.closed, c.width);
        for (float v : stroker.triangles)
            ASSERT_TRUE(std::isfinite(v));
        EXPECT_EQ(stroker.triangles.size() % 6, 0u);
        kit::Stroker clean;
        clean.stroke(c.sameAs.data(), int(c.sameAs.size() / 2), c.closed, c.width);
        EXPECT_EQ(stroker.triangles, clean.triangles);
        EXPECT_EQ(stroker.triangles.empty(), c.sameAs.empty());
    }
}

TEST(KitStroke, DeviceScaleOfTheTransform) {
    struct Case {
        const char* what;
        float a, b, c, d;
        float area, largest;
    };
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    const Case cases[] = {
        {"identity", 1, 0, 0, 1, 1, 1},
        {"scaled by 2", 2, 0, 0, 2, 2, 2},
        {"turned 30 degrees", float(c30), float(s30), float(-s30), float(c30), 1, 1},
        {"turned and scaled by 3", float(3 * c30), float(3 * s30), float(-3 * s30), float(3 * c30),
         3, 3},
        {"4 by 1", 4, 0, 0, 1, 2, 4},
        {"mirrored", -2, 0, 0, 2, 2, 2},
        {"flattened to a line", 1, 0, 0, 0, 0, 1},
        {"sheared", 1, 0, 1, 1, 1, 1.618034f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kit::DeviceScale s = kit::deviceScaleOf(c.a, c.b, c.c, c.d);
        EXPECT_NEAR(s.area, c.area, 1e-5);
        EXPECT_NEAR(s.largest, c.largest, 1e-5);
    }
}
