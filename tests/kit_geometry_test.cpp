// How the kit turns curve and Bezier segments into points: how many, and
// how close to the true curve they lie.

#include "kitGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float infinite = std::numeric_limits<float>::infinity();

struct Segment {
    const char* what;
    float p[8];
    int bezierSteps;
};

// The exact cubic at t, the kit's formulas in double precision.
void bezierAt(const float* p, double t, double* out) {
    const double u = 1 - t;
    const double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
    for (int k = 0; k < 2; ++k)
        out[k] = b[0] * p[k] + b[1] * p[2 + k] + b[2] * p[4 + k] + b[3] * p[6 + k];
}

void catmullRomAt(const float* p, double t, double* out) {
    for (int k = 0; k < 2; ++k) {
        const double p0 = p[k], p1 = p[2 + k], p2 = p[4 + k], p3 = p[6 + k];
        out[k] = 0.5 * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                        (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
    }
}

double distanceToSegment(const double* q, const float* a, const float* b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double len2 = dx * dx + dy * dy;
    double s = len2 > 0 ? ((q[0] - a[0]) * dx + (q[1] - a[1]) * dy) / len2 : 0;
    s = std::clamp(s, 0.0, 1.0);
    return std::hypot(q[0] - (a[0] + s * dx), q[1] - (a[1] + s * dy));
}

// The furthest any point of the true curve lies from the polyline.
template <class Exact>
double worstStray(const float* p, const std::vector<float>& line, Exact exact) {
    double worst = 0;
    for (int i = 0; i <= 2000; ++i) {
        double q[2];
        exact(p, i / 2000.0, q);
        double nearest = std::numeric_limits<double>::infinity();
        for (size_t j = 0; j + 3 < line.size(); j += 2)
            nearest = std::min(nearest, distanceToSegment(q, &line[j], &line[j + 2]));
        worst = std::max(worst, nearest);
    }
    return worst;
}

} // namespace

TEST(KitCurveSteps, FewestThatKeepTheTolerance) {
    // Steps grow with the square root of the control points' larger second
    // difference D: 0.75 * D / steps^2 <= 0.1.
    const Segment cases[] = {
        {"a sketch-sized curve, D = 212", {0, 200, 50, 50, 250, 50, 300, 200}, 40},
        {"D = 53", {0, 0, 0, 0, 53, 0, 53, 0}, 20},
        {"D = 40", {0, 0, 0, 0, 40, 0, 40, 0}, 18},
        {"D = 10", {0, 0, 0, 0, 10, 0, 10, 0}, 9},
        {"a straight segment, however long", {0, 0, 100, 0, 200, 0, 300, 0}, 1},
        {"a fraction of a pixel", {0, 0, 0.1f, 0, 0.2f, 0.1f, 0.3f, 0.1f}, 1},
        {"all four points the same", {7, 7, 7, 7, 7, 7, 7, 7}, 1},
        {"a million pixels across: the bound", {0, 0, 1e6f, 0, 1e6f, 1e6f, 0, 1e6f}, 1024},
        {"far past any float step count", {0, 0, 3e38f, 0, -3e38f, 0, 0, 0}, 1},
        {"not a number", {0, 0, notANumber, 0, 2, 2, 3, 3}, 1},
        {"infinite", {0, 0, 1, 1, infinite, 2, 3, 3}, 1},
    };
    for (const Segment& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kit::bezierSteps(c.p), c.bezierSteps);
    }
}

TEST(KitCurveSteps, CatmullRomCountsItsBezierForm) {
    // Evenly spaced on a line: its Bezier form is straight.
    const float straight[8] = {-3, 0, 0, 0, 3, 0, 6, 0};
    EXPECT_EQ(kit::catmullRomSteps(straight), 1);
    // The guides alone can make a short chord a long curve.
    const float swung[8] = {0, -300, 0, 0, 3, 0, 3, 300};
    EXPECT_EQ(kit::catmullRomSteps(swung), 34);
    const float broken[8] = {0, 0, 1, notANumber, 2, 0, 3, 0};
    EXPECT_EQ(kit::catmullRomSteps(broken), 1);
}

TEST(KitCurveSteps, ToleranceIsInDevicePixels) {
    // D = 10: 9 steps at one pixel a unit; scaled, the same curve is
    // larger on screen and needs more, by the square root of the scale.
    const float p[8] = {0, 0, 0, 0, 10, 0, 10, 0};
    struct {
        float scale;
        int steps;
    } cases[] = {{1, 9}, {2, 13}, {100, 87}, {0.01f, 1}, {0, 1}, {infinite, 1024}, {notANumber, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(kit::bezierSteps(p, c.scale), c.steps);
    }
}

TEST(KitCurveSteps, FewerPointsStillStayWithinTheTolerance) {
    // Random segments from a fraction of a pixel to thousands, some
    // looping back on themselves.
    std::mt19937 engine(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    int reduced = 0;
    for (float size : {0.2f, 1.0f, 3.0f, 8.0f, 15.0f, 30.0f, 200.0f, 5000.0f}) {
        for (int round = 0; round < 40; ++round) {
            float p[8];
            for (float& v : p)
                v = 100 + size * unit(engine);
            SCOPED_TRACE(testing::Message() << "size " << size << " round " << round);

            const int bezier = kit::bezierSteps(p);
            std::vector<float> line(2 * (bezier + 1));
            kit::bezierPoints(p, bezier, 0, line.data());
            EXPECT_EQ(line[0], p[0]);
            EXPECT_FLOAT_EQ(line[2 * bezier], p[6]);
            if (bezier < kit::maxCurveSteps) {
                ++reduced;
                EXPECT_LT(worstStray(p, line, bezierAt), 0.101);
            }

            const int catmull = kit::catmullRomSteps(p);
            line.assign(2 * (catmull + 1), 0);
            kit::catmullRomPoints(p, catmull, 0, line.data());
            if (catmull < kit::maxCurveSteps) {
                EXPECT_LT(worstStray(p, line, catmullRomAt), 0.101);
            }
        }
    }
    EXPECT_GT(reduced, 100) << "the small segments were meant to get fewer points";
}

TEST(KitCurveSteps, ContinuingASegmentLeavesOutItsStart) {
    const float p[8] = {0, 0, 2, 0, 2, 2, 4, 2};
    const int steps = kit::bezierSteps(p);
    std::vector<float> whole(2 * (steps + 1)), rest(2 * steps);
    kit::bezierPoints(p, steps, 0, whole.data());
    kit::bezierPoints(p, steps, 1, rest.data());
    EXPECT_EQ(std::vector<float>(whole.begin() + 2, whole.end()), rest);
}
