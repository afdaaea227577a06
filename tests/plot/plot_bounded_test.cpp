// The engine on input a sketch should not give it but may: non-finite and
// huge coordinates, degenerate shapes, extreme widths and mitres, and a
// plot of a million segments, which must finish in bounded time and memory.

#include "duoPlotter.h"
#include "plotChecks.h"
#include "threadTime.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
const double huge = 1e308;

struct Nasty {
    const char* name;
    std::function<void(duoPlotter&)> draw;
};

duoPlotLine star(int points, double r) {
    duoPlotLine line;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * M_PI * (double(i) * 0.4177);
        line.push_back({50 + r * std::cos(a), 50 + r * std::sin(a)});
    }
    return line;
}

const std::vector<duoPlotLine> noRegion;
const std::vector<duoPlotLine> nanRegion = {{{nan, 0}, {10, 10}, {0, 10}}};

const Nasty nastyInputs[] = {
    {"empty contours",
     [](duoPlotter& p) {
         p.fill(1, {{}, {}}, true);
     }},
    {"a point and a two-point fill",
     [](duoPlotter& p) {
         p.fill(1, {{{5, 5}}, {{5, 5}, {6, 6}}}, true);
     }},
    {"all NaN",
     [](duoPlotter& p) {
         p.fill(1, {{{nan, nan}, {nan, nan}, {nan, nan}}}, true);
         p.lines(1, {{{nan, 1}, {1, nan}}});
         p.stroke(1, {{nan, nan}, {nan, nan}}, false, 5, 1, 1, 10, true);
     }},
    {"infinities",
     [](duoPlotter& p) {
         p.fill(1, {{{-inf, 10}, {inf, 10}, {inf, 20}}}, true);
         p.lines(1, {{{-inf, 30}, {inf, 30}}, {{0, -inf}, {50, 50}}});
         p.stroke(1, {{-inf, -inf}, {inf, inf}}, false, 2, 0, 0, 10, true);
     }},
    {"coordinates near the largest double",
     [](duoPlotter& p) {
         p.fill(1, {{{-huge, -huge}, {huge, -huge}, {huge, huge}, {-huge, huge}}}, true);
         p.fill(1, {{{-huge, huge}, {huge, -huge}, {huge, huge}}}, false);
         p.lines(1, {{{-huge, -huge}, {huge, huge}}, {{huge, -huge}, {-huge, huge}}});
         p.stroke(1, {{-huge, 50}, {huge, 50.1}}, false, 3, 2, 0, 10, true);
     }},
    {"strokes of no length, and dots",
     [](duoPlotter& p) {
         p.stroke(1, {{20, 20}, {20, 20}}, false, 5, 1, 1, 10, true);
         p.stroke(1, {{30, 30}}, false, 5, 1, 1, 10, true);
         p.stroke(1, {{40, 40}}, true, 5, 0, 0, 10, true);
         p.stroke(1, {}, false, 5, 0, 0, 10, true);
     }},
    {"extreme widths, mitres, caps and joins",
     [](duoPlotter& p) {
         const duoPlotLine zigzag = {{10, 10}, {90, 11}, {10, 12}, {90, 13}};
         p.stroke(1, zigzag, false, 1e12, 1, 1, 10, true);
         p.stroke(1, zigzag, false, 3, 0, 0, 1e300, true);
         p.stroke(1, zigzag, true, 3, 0, 0, nan, true);
         p.stroke(1, zigzag, false, 3, -7, 99, -1, true);
         p.stroke(1, zigzag, false, nan, 0, 0, 10, true);
         p.stroke(1, zigzag, false, -2, 0, 0, 10, true);
     }},
    {"clips of nothing, of NaN and inverted",
     [](duoPlotter& p) {
         p.setClip(&noRegion, false);
         p.fill(1, {{{10, 10}, {50, 10}, {50, 50}}}, true);
         p.setClip(&noRegion, true);
         p.lines(1, {{{0, 60}, {100, 60}}});
         p.setClip(&nanRegion, false);
         p.stroke(1, {{0, 5}, {100, 5}}, false, 3, 0, 0, 10, true);
         p.setClip(nullptr, false);
     }},
    {"a self-crossing star of 2,000 points",
     [](duoPlotter& p) { p.fill(1, {star(2000, 45)}, true); }},
    {"pens far apart",
     [](duoPlotter& p) {
         p.lines(std::numeric_limits<int>::max(), {{{1, 1}, {2, 2}}});
         p.lines(-5, {{{3, 3}, {4, 4}}});
     }},
};

} // namespace

TEST(PlotBounded, NastyInputGivesFiniteLinesOnThePaper) {
    for (const Nasty& nasty : nastyInputs) {
        SCOPED_TRACE(nasty.name);
        duoPlotter plotter(duoPlot(), 100, 100);
        const float black[4] = {0, 0, 0, 1};
        plotter.definePen(1, "", 0.3, black);
        nasty.draw(plotter);
        // A later line over everything, which it must still draw.
        plotter.lines(1, {{{0, 99}, {100, 99}}});
        duoPlotFigures figures;
        const std::vector<duoPlotPenLines> pens = plotter.finish(figures);
        ASSERT_FALSE(pens.empty());
        for (const duoPlotPenLines& pen : pens)
            for (duoPlotPoint p : plotPoints(pen.lines)) {
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
                ASSERT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 100) << p.x << "," << p.y;
            }
        EXPECT_EQ(plotCoveredShare({{{0, 99}, {100, 99}}}, plotPen(pens, 1), 1e-4), 1.0);
        EXPECT_TRUE(std::isfinite(figures.total.downMm) && std::isfinite(figures.total.upAfterMm));
        const std::string svg = duoPlotSvg(pens, 100, 100);
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_EQ(svg.find("inf"), std::string::npos);
    }
}

TEST(PlotBounded, AMillionSegmentsFinishInBoundedTimeAndMemory) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(0, 420), y(0, 297), turn(-0.6, 0.6), step(0.2, 2);
    duoPlotter plotter(duoPlot(), 420, 297);
    const double start = threadSeconds();
    for (int i = 0; i < 100000; ++i) {
        duoPlotLine line = {{x(random), y(random)}};
        double heading = x(random);
        for (int k = 0; k < 10; ++k) {
            heading += turn(random);
            const double s = step(random);
            line.push_back(
                {line.back().x + s * std::cos(heading), line.back().y + s * std::sin(heading)});
        }
        if (i % 100 == 0)
            plotter.fill(2, {line}, i % 200 == 0);
        else
            plotter.lines(1, {line});
    }
    duoPlotFigures figures;
    const std::vector<duoPlotPenLines> pens = plotter.finish(figures);
    const double seconds = threadSeconds() - start;
    // Ceilings only a hang or a runaway reaches: the benchmark's row is
    // about 1.2 s and 165 MB.
    EXPECT_LT(seconds, 60 * callBound);
#if !defined(__SANITIZE_ADDRESS__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss / 1024, 1024) << "MB at the peak";
#endif
    ASSERT_EQ(pens.size(), 2u);
    EXPECT_GT(figures.total.segments, 900000);
    EXPECT_LT(figures.total.upAfterMm, figures.total.upBeforeMm / 50);
}

TEST(PlotBounded, OneCallOfAMillionPointsAcrossThePageUnderCover) {
    // A spiral of a million points over the whole sheet, under a fill of
    // 100,000 points as wide, and a covered corner: each point is cut by
    // the tiles near it, not by every tile of the page.
    duoPlotLine spiral, ring;
    for (int i = 0; i < 1000000; ++i) {
        const double a = i * 0.001, r = 140 * i / 1e6;
        spiral.push_back({210 + r * std::cos(a), 148 + r * std::sin(a)});
    }
    for (int i = 0; i < 100000; ++i) {
        const double a = 2 * M_PI * i / 1e5;
        ring.push_back(
            {210 + 130 * std::cos(a), 148 + 130 * std::sin(a) * (1 + 0.1 * std::sin(9 * a))});
    }
    const double start = threadSeconds();
    duoPlotter plotter(duoPlot().hatch(false), 420, 297);
    plotter.lines(1, {spiral});
    plotter.fill(2, {{{0, 0}, {60, 0}, {60, 60}, {0, 60}}}, true);
    duoPlotLine hole = plotCircle(210, 148, 40);
    std::reverse(hole.begin(), hole.end());
    plotter.fill(duoPlotPaperPen, {ring, hole}, true);
    duoPlotFigures figures;
    const std::vector<duoPlotPenLines> pens = plotter.finish(figures);
    EXPECT_LT(threadSeconds() - start, 60 * callBound);
    ASSERT_EQ(pens.size(), 2u);
    // What is left of the spiral: inside the hole and outside the ring.
    long inHole = 0;
    for (duoPlotPoint p : plotPoints(pens[0].lines)) {
        const double r = std::hypot(p.x - 210, p.y - 148);
        EXPECT_TRUE(r <= 40 + 0.01 || r >= 130 * 0.9 - 0.01) << p.x << "," << p.y;
        inHole += r < 39;
    }
    EXPECT_GT(inHole, 100);
    EXPECT_GT(figures.pens[0].downMm, 1000);
}

TEST(PlotBounded, ACrowdOfEndsAtOnePlace) {
    // 100,000 rays from one point, and as many short lines ending at one
    // other: each search for a nearest end finds the crowd, which must cost
    // one look, not the crowd's size.
    std::vector<duoPlotLine> rays;
    for (int i = 0; i < 100000; ++i) {
        const double a = 2 * M_PI * i / 1e5;
        rays.push_back({{100, 100}, {100 + 50 * std::cos(a), 100 + 50 * std::sin(a)}});
        rays.push_back({{300 + 20 * std::cos(a), 100 + 20 * std::sin(a)}, {300, 100}});
    }
    const double start = threadSeconds();
    duoPlotter plotter(duoPlot().mergeTolerance(0.5), 420, 297);
    plotter.lines(1, rays);
    duoPlotFigures figures;
    const std::vector<duoPlotPenLines> pens = plotter.finish(figures);
    EXPECT_LT(threadSeconds() - start, 60 * callBound);
    ASSERT_EQ(pens.size(), 1u);
    // The rays lie closer than the tolerance, so dedupe draws each stretch
    // once: every ray is still within it (dedupe's, then simplify's). Some
    // of them checked, from 10 mm out, where the check's own grid is not
    // crowded.
    std::vector<duoPlotLine> checked;
    for (size_t i = 0; i < rays.size(); i += 202) {
        const duoPlotPoint c = rays[i][0], e = rays[i][1];
        checked.push_back({{c.x + (e.x - c.x) * 0.2, c.y + (e.y - c.y) * 0.2}, e});
    }
    EXPECT_EQ(plotCoveredShare(checked, pens[0].lines, 0.02 + 1e-6, 1.0), 1.0);
    EXPECT_LT(figures.total.downMm, 1e5 * 70);
}
