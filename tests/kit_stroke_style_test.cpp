// The kit's stroke styles as arithmetic: caps, joins, the mitre limit and
// dashes walked as cairo walks them, checked point by point against the
// shapes cairo's stroke gives them.

#include "kitStroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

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

kit::StrokeStyle styleOf(int cap, int join, float limit = 10,
                         const std::vector<float>* dash = nullptr, float offset = 0) {
    kit::StrokeStyle s;
    s.cap = cap;
    s.join = join;
    s.miterLimit = limit;
    if (dash != nullptr) {
        s.dash = dash->data();
        s.dashCount = int(dash->size());
        s.dashOffset = offset;
    }
    return s;
}

// The dashes a walk made, each as its points.
std::vector<std::vector<Point>> dashesOf(const kit::DashWalker& w) {
    std::vector<std::vector<Point>> out;
    int from = 0;
    for (int to : w.ends) {
        out.emplace_back();
        for (int i = from; i < to; ++i)
            out.back().push_back({w.points[2 * size_t(i)], w.points[2 * size_t(i) + 1]});
        from = to;
    }
    return out;
}

} // namespace

TEST(KitStrokeStyle, DashesAreWalkedAsCairoWalksThem) {
    struct Case {
        const char* what;
        std::vector<float> xy;
        bool closed;
        std::vector<float> pattern;
        float offset;
        std::vector<std::vector<Point>> dashes;
        bool wholeClosed;
    };
    const std::vector<float> line = {0, 0, 40, 0};
    const std::vector<float> square = {0, 0, 10, 0, 10, 10, 0, 10};
    const Case cases[] = {
        {"on, off",
         line,
         false,
         {10, 5},
         0,
         {{{0, 0}, {10, 0}}, {{15, 0}, {25, 0}}, {{30, 0}, {40, 0}}},
         false},
        {"offset into the gap",
         line,
         false,
         {10, 5},
         12,
         {{{3, 0}, {13, 0}}, {{18, 0}, {28, 0}}, {{33, 0}, {40, 0}}},
         false},
        {"offset past a period",
         line,
         false,
         {10, 5},
         27,
         {{{3, 0}, {13, 0}}, {{18, 0}, {28, 0}}, {{33, 0}, {40, 0}}},
         false},
        {"negative offset",
         line,
         false,
         {10, 5},
         -8,
         {{{0, 0}, {3, 0}}, {{8, 0}, {18, 0}}, {{23, 0}, {33, 0}}, {{38, 0}, {40, 0}}},
         false},
        // An odd pattern goes round twice, on and off swapped.
        {"odd pattern", line, false, {10}, 0, {{{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}}, false},
        {"through a corner",
         {0, 0, 10, 0, 10, 10},
         false,
         {15, 100},
         0,
         {{{0, 0}, {10, 0}, {10, 5}}},
         false},
        // On at the start and at the end of a closed outline: one dash.
        {"closed, last into first",
         square,
         true,
         {30, 5},
         0,
         {{{0, 5}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}},
         false},
        {"closed, all on",
         square,
         true,
         {100, 5},
         0,
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
         true},
        {"dots",
         {0, 0, 30, 0},
         false,
         {0, 10},
         0,
         {{{0, 0}}, {{10, 0}}, {{20, 0}}, {{30, 0}}},
         false},
    };
    kit::DashWalker walker;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        walker.walk(c.xy.data(), int(c.xy.size() / 2), c.closed,
                    styleOf(0, 0, 10, &c.pattern, c.offset));
        EXPECT_EQ(walker.bWholeClosed, c.wholeClosed);
        if (c.wholeClosed)
            continue;
        const auto dashes = dashesOf(walker);
        ASSERT_EQ(dashes.size(), c.dashes.size());
        for (size_t d = 0; d < dashes.size(); ++d) {
            ASSERT_EQ(dashes[d].size(), c.dashes[d].size()) << "dash " << d;
            for (size_t i = 0; i < dashes[d].size(); ++i) {
                EXPECT_NEAR(dashes[d][i].x, c.dashes[d][i].x, 1e-4)
                    << "dash " << d << " point " << i;
                EXPECT_NEAR(dashes[d][i].y, c.dashes[d][i].y, 1e-4)
                    << "dash " << d << " point " << i;
            }
        }
    }
}

TEST(KitStrokeStyle, CapsAndJoinsCoverWhatCairosCover) {
    // A right-angle turn, 4 wide: h = 2, the outer corner at (22, -2).
    const float turn[] = {0, 0, 20, 0, 20, 20};
    struct Case {
        const char* what;
        int cap, join;
        Point in[3], out[3];
    };
    const Case cases[] = {
        // Butt: nothing past the start; mitre: the whole outer corner.
        {"butt, mitre",
         0,
         0,
         {{0.1, 1.9}, {21.9, -1.9}, {20.5, -0.5}},
         {{-0.1, 0}, {-1, 1}, {22.1, -2.1}}},
        // Square: half the width beyond the start, corners and all.
        {"square",
         2,
         0,
         {{-1.9, 1.9}, {-1.9, -1.9}, {-1, 0.3}},
         {{-2.1, 0}, {-1, 2.1}, {-2.1, -2.1}}},
        // Round: within h of the end point and of the corner, not beyond.
        {"round",
         1,
         1,
         {{-1.9, 0}, {-1.3, 1.3}, {21.3, -1.3}},
         {{-1.6, 1.6}, {21.6, -1.6}, {-2.1, 0}}},
        // Bevel: cut straight from (20, -2) to (22, 0).
        {"bevel",
         0,
         2,
         {{20.8, -0.8}, {21.9, 0.1}, {20.3, -1.5}},
         {{21.2, -1.2}, {21.9, -1.9}, {-0.5, 0}}},
    };
    kit::Stroker stroker;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stroker.stroke(turn, 3, false, 4, styleOf(c.cap, c.join));
        for (const Point& p : c.in)
            EXPECT_EQ(timesCovered(stroker.triangles, p), 1) << p.x << ", " << p.y;
        for (const Point& p : c.out)
            EXPECT_EQ(timesCovered(stroker.triangles, p), 0) << p.x << ", " << p.y;
        // Caps and joins tile with the segments: nowhere covered twice.
        int twice = 0;
        for (double x = -3; x <= 23; x += 0.37)
            for (double y = -3; y <= 23; y += 0.37)
                twice += timesCovered(stroker.triangles, {x, y}) > 1;
        EXPECT_EQ(twice, 0);
    }
}

TEST(KitStrokeStyle, MitreLimitChoosesBetweenMitreAndBevel) {
    // 20 degrees between the segments: the tip lies 1 / sin(10 degrees),
    // 5.76 half-widths, out along the bisector.
    const double degrees = 20, half = degrees * M_PI / 360;
    const float xy[] = {
        0, 0, 200, 0, float(200 - 200 * std::cos(2 * half)), float(200 * std::sin(2 * half))};
    const Point tipward{200 + 5.0 * std::cos(half), -5.0 * std::sin(half)};
    kit::Stroker stroker;
    for (float limit : {5.7f, 5.8f, 10.0f}) {
        SCOPED_TRACE(limit);
        stroker.stroke(xy, 3, false, 2, styleOf(0, 0, limit));
        EXPECT_EQ(timesCovered(stroker.triangles, tipward) > 0, limit > 5.76f);
    }
}

TEST(KitStrokeStyle, DashedStrokeHasItsGapsAndDots) {
    kit::Stroker stroker;
    const float line[] = {0, 0, 40, 0};
    const std::vector<float> dashes = {10, 5};
    stroker.stroke(line, 2, false, 2, styleOf(0, 0, 10, &dashes));
    EXPECT_EQ(timesCovered(stroker.triangles, {5, 0.5}), 1);
    EXPECT_EQ(timesCovered(stroker.triangles, {12, 0}), 0);
    EXPECT_EQ(timesCovered(stroker.triangles, {20, -0.5}), 1);
    EXPECT_FALSE(stroker.tilesItself());

    // Zero-length dashes: round caps make discs, square ones squares along
    // the line, butt ones nothing.
    const std::vector<float> dots = {0, 10};
    stroker.stroke(line, 2, false, 4, styleOf(1, 0, 10, &dots));
    EXPECT_EQ(timesCovered(stroker.triangles, {10, 1.9}), 1);
    EXPECT_EQ(timesCovered(stroker.triangles, {11.6, 1.6}), 0);
    EXPECT_EQ(timesCovered(stroker.triangles, {5, 0}), 0);
    stroker.stroke(line, 2, false, 4, styleOf(2, 0, 10, &dots));
    EXPECT_EQ(timesCovered(stroker.triangles, {11.9, 1.9}), 1);
    stroker.stroke(line, 2, false, 4, styleOf(0, 0, 10, &dots));
    EXPECT_TRUE(stroker.triangles.empty());
}

TEST(KitStrokeStyle, TinyDashesOnAHugeOutlineStayBounded) {
    // Past kit::maxDashes the rest is drawn solid, not dash by dash.
    kit::Stroker stroker;
    const float line[] = {0, 0, 1e7f, 0};
    const std::vector<float> dashes = {1e-2f, 1e-2f};
    stroker.stroke(line, 2, false, 2, styleOf(1, 1, 10, &dashes));
    EXPECT_GT(stroker.triangles.size(), 0u);
    EXPECT_LT(stroker.triangles.size(), size_t(kit::maxDashes) * 6 * 64);
    for (float v : stroker.triangles)
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_EQ(timesCovered(stroker.triangles, {5e6, 0.5}), 1);
}
