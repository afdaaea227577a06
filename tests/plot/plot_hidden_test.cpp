// What the pen draws is what the window shows: hidden lines, hatched fills,
// wide strokes, clips and the paper's edge.

#include "duoPlotGeometry.h"
#include "duoPlotter.h"
#include "plotChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float black[4] = {0, 0, 0, 1};
const float red[4] = {1, 0, 0, 1};

// The lines as the earlier steps leave them, not merged or reordered, so a
// test sees each call's lines.
duoPlot unordered() {
    return duoPlot().merge(false).simplify(false).dedupe(false).sort(false);
}

duoPlotLine squareOutline(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

bool isClosed(const duoPlotLine& line) {
    return line.size() > 2 &&
           std::hypot(line.front().x - line.back().x, line.front().y - line.back().y) < 1e-9;
}

} // namespace

TEST(PlotHiddenLines, OpaqueDiscHidesExactlyTheCoveredPartTranslucentHidesNothing) {
    for (bool opaque : {true, false}) {
        SCOPED_TRACE(opaque ? "opaque" : "translucent");
        duoPlotter plotter(duoPlot(), 100, 100);
        plotter.definePen(1, "square", 0.3, black);
        plotter.definePen(2, "disc", 0.3, red);
        const duoPlotLine square = squareOutline(20, 20, 60, 60);
        plotter.stroke(1, square, false, 0.3, 0, 0, 10, true);
        plotter.fill(2, {plotCircle(60, 60, 10)}, opaque);
        duoPlotFigures figures;
        const std::vector<duoPlotPenLines> pens = plotter.finish(figures);
        const std::vector<duoPlotLine>& drawn = plotPen(pens, 1);
        // The disc covers 10 mm of two sides.
        EXPECT_NEAR(plotLength(drawn), opaque ? 140 : 160, 0.05);
        for (duoPlotPoint p : plotPoints(drawn))
            if (opaque) {
                EXPECT_GE(std::hypot(p.x - 60, p.y - 60), 10 - 0.01) << p.x << "," << p.y;
            }
        // All of the square outside the disc is still drawn.
        std::vector<duoPlotLine> outside = {{{20, 20}, {60, 20}, {60, 49.9}},
                                            {{49.9, 60}, {20, 60}, {20, 20}}};
        EXPECT_EQ(plotCoveredShare(outside, drawn, 0.01), 1.0);
        if (!opaque) {
            EXPECT_EQ(plotCoveredShare({square}, drawn, 0.01), 1.0);
        }
        // The disc itself, drawn last, is whole.
        EXPECT_EQ(plotCoveredShare({plotCircle(60, 60, 10)}, plotPen(pens, 2), 0.02), 1.0);
    }
}

TEST(PlotHiddenLines, SwitchedOffEverythingIsDrawnAndSingleStrokeLinesHideNothing) {
    duoPlotter plotter(duoPlot().hiddenLines(false).hatch(false), 100, 100);
    plotter.lines(1, {{{0, 50}, {100, 50}}});
    plotter.fill(1, {squareOutline(40, 40, 60, 60)}, true);
    duoPlotFigures figures;
    EXPECT_NEAR(plotLength(plotPen(plotter.finish(figures), 1)), 100 + 80, 1e-6);

    duoPlotter hiding(duoPlot().hatch(false), 100, 100);
    hiding.fill(1, {squareOutline(40, 40, 60, 60)}, true);
    hiding.lines(1, {{{0, 50}, {100, 50}}});
    hiding.lines(1, {{{0, 55}, {100, 55}}});
    // Lines drawn after the square cross it whole.
    EXPECT_NEAR(plotLength(plotPen(hiding.finish(figures), 1)), 80 + 200, 1e-6);
}

TEST(PlotHiddenLines, ThePaperPenHidesAndDrawsNothing) {
    duoPlotter plotter(duoPlot(), 100, 100);
    plotter.lines(1, {{{0, 50}, {100, 50}}});
    plotter.fill(duoPlotPaperPen, {squareOutline(40, 40, 60, 60)}, true);
    plotter.stroke(duoPlotPaperPen, {{80, 0}, {80, 100}}, false, 4, 0, 0, 10, true);
    duoPlotFigures figures;
    const std::vector<duoPlotPenLines> pens = plotter.finish(figures);
    ASSERT_EQ(pens.size(), 1u);
    EXPECT_EQ(pens[0].pen, 1);
    EXPECT_NEAR(plotLength(pens[0].lines), 100 - 20 - 4, 1e-3);
}

namespace {

struct HatchCase {
    const char* name;
    double angle;
    bool cross;
    double spacing; // 0: the pen's width
};

const HatchCase hatchCases[] = {
    {"across", 0, false, 0},
    {"45 degrees", 45, false, 0},
    {"steep", 100, false, 1.5},
    {"crosshatch", 30, true, 0},
};

} // namespace

TEST(PlotHatch, EveryHatchLineInsideItsFillAtTheSpacingSet) {
    for (const HatchCase& c : hatchCases) {
        SCOPED_TRACE(c.name);
        duoPlot options = unordered().hatchAngle(c.angle).crosshatch(c.cross);
        if (c.spacing > 0)
            options.hatchSpacing(c.spacing);
        const double pen = 0.5, spacing = c.spacing > 0 ? c.spacing : pen;
        duoPlotter plotter(options, 200, 200);
        plotter.definePen(1, "", pen, black);
        // A disc with a square hole, filled by the non-zero rule: the hole
        // runs the other way round.
        duoPlotLine hole = squareOutline(90, 90, 110, 110);
        std::reverse(hole.begin(), hole.end());
        plotter.fill(1, {plotCircle(100, 100, 40), hole}, true);
        duoPlotFigures figures;
        const std::vector<duoPlotLine> drawn = plotPen(plotter.finish(figures), 1);
        std::vector<double> offsets[2];
        for (const duoPlotLine& line : drawn) {
            if (isClosed(line))
                continue;
            ASSERT_EQ(line.size(), 2u);
            const double dx = line[1].x - line[0].x, dy = line[1].y - line[0].y;
            const double direction = std::atan2(dy, dx) * 180 / M_PI;
            // Which of the two hatches this line is of.
            const double turn = std::remainder(direction - c.angle, 180);
            const int which = std::abs(turn) < 1e-3 ? 0 : 1;
            if (which == 1) {
                ASSERT_TRUE(c.cross) << "a line at " << direction << " degrees";
            }
            const double a = (c.angle + 90 * which) * M_PI / 180;
            offsets[which].push_back(-line[0].x * std::sin(a) + line[0].y * std::cos(a));
            for (double t = 0; t <= 1; t += 0.125) {
                const double x = line[0].x + dx * t, y = line[0].y + dy * t;
                EXPECT_LE(std::hypot(x - 100, y - 100), 40 + 1e-3);
                EXPECT_FALSE(x > 90 + 1e-3 && x < 110 - 1e-3 && y > 90 + 1e-3 && y < 110 - 1e-3)
                    << x << "," << y << " is in the hole";
            }
        }
        for (int which = 0; which < (c.cross ? 2 : 1); ++which) {
            std::vector<double>& v = offsets[which];
            ASSERT_GT(v.size(), 10u);
            std::sort(v.begin(), v.end());
            v.erase(std::unique(v.begin(), v.end(),
                                [](double a, double b) { return std::abs(a - b) < 1e-3; }),
                    v.end());
            // Rows at the spacing across the disc's whole width.
            EXPECT_NEAR(v.back() - v.front(), 80, 2 * spacing + 1e-3);
            for (size_t i = 1; i < v.size(); ++i)
                EXPECT_NEAR(v[i] - v[i - 1], spacing, 1e-4);
        }
    }
}

TEST(PlotHatch, CrosshatchChosenPerPen) {
    // Pen 2 alone crosshatched, then pen 1 alone against the plot's own
    // choice: each square's hatch runs one way or both.
    const struct {
        duoPlot options;
        bool cross1, cross2;
    } cases[] = {
        {unordered().hatchAngle(0).crosshatchPen(2, true), false, true},
        {unordered().hatchAngle(0).crosshatch(true).crosshatchPen(2, false), true, false},
    };
    for (const auto& c : cases) {
        duoPlotter plotter(c.options, 100, 100);
        plotter.definePen(1, "", 1, black);
        plotter.definePen(2, "", 1, black);
        plotter.fill(1, {squareOutline(10, 10, 40, 40)}, false);
        plotter.fill(2, {squareOutline(60, 60, 90, 90)}, false);
        duoPlotFigures figures;
        const std::vector<duoPlotPenLines> pens = plotter.finish(figures);
        for (int pen : {1, 2}) {
            bool across = false, down = false;
            for (const duoPlotLine& line : plotPen(pens, pen)) {
                if (isClosed(line))
                    continue;
                across = across || std::abs(line[0].y - line.back().y) < 1e-6;
                down = down || std::abs(line[0].x - line.back().x) < 1e-6;
            }
            EXPECT_TRUE(across) << pen;
            EXPECT_EQ(down, pen == 1 ? c.cross1 : c.cross2) << pen;
        }
    }
    testing::internal::CaptureStderr();
    const duoPlot refused = duoPlot().crosshatchPen(0, true).crosshatchPen(1001, true);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("crosshatchPen(1001)"), std::string::npos) << said;
    EXPECT_FALSE(refused.crosshatchFor(0) || refused.crosshatchFor(1001));
}

TEST(PlotStroke, AOnePointStrokeIsADotWhereItsCapsDrawOne) {
    // cairo draws a dot for a zero-length stroke with round or square caps,
    // nothing with butt caps; the pen touches down there.
    const struct {
        const char* name;
        duoPlotLine line;
        bool closed, opaque;
        int cap;
        bool dot;
    } cases[] = {
        {"round", {{50, 50}, {50, 50}}, false, false, 1, true},
        {"square, opaque", {{50, 50}, {50, 50}}, false, true, 2, true},
        {"one point, closed", {{50, 50}}, true, false, 1, true},
        {"butt", {{50, 50}, {50, 50}}, false, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        duoPlotter plotter(duoPlot(), 100, 100);
        plotter.definePen(1, "", 0.5, black);
        plotter.stroke(1, c.line, c.closed, 0.3, c.cap, 0, 10, c.opaque);
        duoPlotFigures figures;
        const std::vector<duoPlotPenLines> pens = plotter.finish(figures);
        if (!c.dot) {
            EXPECT_TRUE(pens.empty());
            continue;
        }
        const std::vector<duoPlotLine>& drawn = plotPen(pens, 1);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(plotLength(drawn), duoPlot().tolerance(), 1e-4);
        for (duoPlotPoint p : drawn[0])
            EXPECT_LE(std::hypot(p.x - 50, p.y - 50), 0.3 / 2);
    }
}

TEST(PlotStroke, JoinsAreTheWindowsBevelledPastTheMitreLimit) {
    // A stroke 2 mm wide, butt ends, turning at (10, 0): at a right angle
    // the corner's outer square is all there (a mitre within the limit),
    // half of it (a bevel, or a mitre past its limit: cairo's rule) or a
    // quarter disc (round); turning almost back, a bevel stays within the
    // stroke's edges where a mitre reaches ten times its half width out.
    // Clipper's square join would cut both at the half width, further out.
    const double u = duoPlotUnitsPerMm;
    const duoPlotPath right{{0, 0},
                            {ClipperLib::cInt(10 * u), 0},
                            {ClipperLib::cInt(10 * u), ClipperLib::cInt(10 * u)}};
    const duoPlotPath sharp{{0, 0}, {ClipperLib::cInt(10 * u), 0}, {0, ClipperLib::cInt(2 * u)}};
    const struct {
        const char* name;
        const duoPlotPath& line;
        int join;
        double limit, area, reachX;
    } cases[] = {
        {"right, mitre", right, 0, 10, 40, 11},
        {"right, mitre past its limit", right, 0, 1.2, 39.5, 11},
        {"right, bevel", right, 2, 10, 39.5, 11},
        {"right, round", right, 1, 10, 39 + M_PI / 4, 11},
        {"sharp, mitre past its limit", sharp, 0, 10, 0, 10.2},
        {"sharp, bevel", sharp, 2, 100, 0, 10.2},
        {"sharp, mitre within the limit", sharp, 0, 100, 0, 20.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const duoPlotPaths outline =
            duoPlotStrokeOutline(c.line, false, 1 * u, 0, c.join, c.limit, 0.001 * u);
        double area = 0, reach = -1e9;
        for (const duoPlotPath& path : outline) {
            area += ClipperLib::Area(path) / (u * u);
            for (const ClipperLib::IntPoint& p : path)
                reach = std::max(reach, double(p.X) / u);
        }
        // The quarter disc is flattened to 0.001 mm.
        if (c.area > 0) {
            EXPECT_NEAR(area, c.area, 3e-3);
        }
        EXPECT_NEAR(reach, c.reachX, 0.01);
    }
}

namespace {

struct WideCase {
    const char* name;
    int cap;
    double x0, x1; // how far the outline reaches along the line
};

const WideCase wideCases[] = {
    {"butt", 0, 10, 90},
    {"round", 1, 8, 92},
    {"square", 2, 8, 92},
};

} // namespace

TEST(PlotWideStroke, OutlineWithItsCapFilledAndHatchedThinStrokeOneLine) {
    for (const WideCase& c : wideCases) {
        SCOPED_TRACE(c.name);
        duoPlotter plotter(unordered().hatchAngle(0), 100, 100);
        plotter.definePen(1, "", 0.5, black);
        plotter.stroke(1, {{10, 50}, {90, 50}}, false, 4, c.cap, 0, 10, true);
        duoPlotFigures figures;
        const std::vector<duoPlotLine> drawn = plotPen(plotter.finish(figures), 1);
        double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        int hatches = 0;
        for (const duoPlotLine& line : drawn) {
            hatches += !isClosed(line);
            for (duoPlotPoint p : line) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
        }
        EXPECT_NEAR(x0, c.x0, 0.01);
        EXPECT_NEAR(x1, c.x1, 0.01);
        EXPECT_NEAR(y0, 48, 0.01);
        EXPECT_NEAR(y1, 52, 0.01);
        // Rows 0.5 mm apart inside 4 mm.
        EXPECT_GE(hatches, 7);
        EXPECT_LE(hatches, 9);
    }
    // A closed stroke partly off the paper keeps its closing side.
    {
        duoPlotter plotter(unordered(), 100, 100);
        plotter.definePen(1, "", 0.5, black);
        plotter.stroke(1, {{50, 50}, {150, 50}, {50, 90}}, true, 0.5, 0, 0, 10, true);
        duoPlotFigures figures;
        EXPECT_EQ(
            plotCoveredShare({{{50, 90}, {50, 50}}}, plotPen(plotter.finish(figures), 1), 1e-4),
            1.0);
    }
    // As wide as the pen: the line itself.
    duoPlotter plotter(unordered(), 100, 100);
    plotter.definePen(1, "", 0.5, black);
    plotter.stroke(1, {{10, 50}, {90, 50}, {90, 70}}, false, 0.5, 0, 0, 10, true);
    duoPlotFigures figures;
    const std::vector<duoPlotLine> drawn = plotPen(plotter.finish(figures), 1);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(plotLength(drawn), 100, 1e-6);
}

TEST(PlotWideStroke, MitreLimitCutsASharpCorner) {
    // A corner of about 11 degrees: its mitre reaches 10.2 half widths
    // beyond the corner, past a limit of 4 but within one of 20.
    const duoPlotLine corner = {{10, 50}, {90, 50}, {10, 66}};
    double reach[2];
    for (int i = 0; i < 2; ++i) {
        duoPlotter plotter(unordered().hatch(false), 200, 100);
        plotter.definePen(1, "", 0.5, black);
        plotter.stroke(1, corner, false, 2, 0, 0, i ? 20 : 4, true);
        duoPlotFigures figures;
        reach[i] = 0;
        for (duoPlotPoint p : plotPoints(plotPen(plotter.finish(figures), 1)))
            reach[i] = std::max(reach[i], p.x);
    }
    EXPECT_LT(reach[0], 90 + 4 + 0.01);
    EXPECT_GT(reach[1], 90 + 9.5);
}

TEST(PlotClip, WhatFollowsIsCutToTheRegionOrToAllButIt) {
    const std::vector<duoPlotLine> left = {squareOutline(0, 0, 50, 100)};
    for (bool invert : {false, true}) {
        SCOPED_TRACE(invert ? "inverted" : "clip");
        duoPlotter plotter(unordered().hatch(false), 100, 100);
        plotter.lines(1, {{{10, 20}, {90, 20}}});
        plotter.setClip(&left, invert);
        plotter.lines(1, {{{10, 50}, {90, 50}}});
        plotter.fill(1, {squareOutline(30, 70, 70, 90)}, true);
        plotter.setClip(nullptr, false);
        plotter.lines(1, {{{10, 95}, {90, 95}}});
        duoPlotFigures figures;
        const std::vector<duoPlotLine> drawn = plotPen(plotter.finish(figures), 1);
        // Before and after the clip: whole; under it: the left or right part.
        EXPECT_NEAR(plotLength(drawn), 80 + 40 + 80 + 80, 1e-6);
        const double x0 = invert ? 50 : 10, x1 = invert ? 90 : 50;
        EXPECT_EQ(plotCoveredShare({{{x0, 50}, {x1, 50}}}, drawn, 1e-4), 1.0);
        const double s0 = invert ? 50 : 30, s1 = invert ? 70 : 50;
        EXPECT_EQ(plotCoveredShare({squareOutline(s0, 70, s1, 90)}, drawn, 1e-4), 1.0);
        for (duoPlotPoint p : plotPoints(drawn))
            if (p.y > 40 && p.y < 91) {
                EXPECT_TRUE(p.x >= x0 - 1e-4 && p.x <= x1 + 1e-4) << p.x << "," << p.y;
            }
    }
}

TEST(PlotPaper, GeometryOffThePaperIsCutToItAndSaid) {
    const double huge = 1e300, nan = std::numeric_limits<double>::quiet_NaN();
    duoPlotter plotter(unordered().hatch(false).hiddenLines(false), 100, 80);
    plotter.lines(1, {{{20, 10}, {30, 10}}});
    EXPECT_FALSE(plotter.cutToPaper());
    plotter.lines(1, {{{-huge, 40}, {huge, 40}}});
    EXPECT_TRUE(plotter.cutToPaper());
    plotter.fill(1, {squareOutline(-1e12, 60, 1e12, 1e12)}, true);
    plotter.stroke(1, {{50, -1e15}, {50, 1e15}}, false, 3, 1, 1, 10, true);
    // A non-finite point: the fill is dropped whole, the line split there.
    plotter.fill(1, {{{10, 10}, {nan, 20}, {20, 20}}}, true);
    plotter.lines(1, {{{10, 70}, {20, 70}, {nan, 0}, {30, 70}, {40, 70}}});
    duoPlotFigures figures;
    const std::vector<duoPlotLine> drawn = plotPen(plotter.finish(figures), 1);
    for (duoPlotPoint p : plotPoints(drawn)) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 80) << p.x << "," << p.y;
    }
    const double expected = 10 + 100 + /* the fill's outline on the paper */ 2 * (100 + 20) +
                            /* the wide stroke's */ 2 * (3 + 80) + 10 + 10;
    EXPECT_NEAR(plotLength(drawn), expected, 1e-3);
    EXPECT_EQ(plotCoveredShare({{{0, 40}, {100, 40}}}, drawn, 1e-4), 1.0);
}
