// Merging, simplifying, dedupe and ordering keep every segment, and the
// figures are what the order gives.

#include "duoPlotOrder.h"
#include "duoPlotter.h"
#include "plotChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Short wandering strokes, some continuing where another ended, some drawn
// twice, across an A4 sheet.
std::vector<duoPlotLine> strokeCorpus(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(20, 190), y(20, 277), turn(-0.4, 0.4), step(0.5, 3);
    std::vector<duoPlotLine> lines;
    for (int i = 0; i < count; ++i) {
        duoPlotLine line;
        if (i % 5 == 1)
            line.push_back(lines.back().back());
        else
            line.push_back({x(random), y(random)});
        double heading = x(random);
        const int points = 2 + int(random() % 5);
        while (int(line.size()) < points) {
            heading += turn(random);
            const double s = step(random);
            line.push_back(
                {line.back().x + s * std::cos(heading), line.back().y + s * std::sin(heading)});
        }
        lines.push_back(line);
        if (i % 17 == 3)
            lines.push_back(duoPlotLine(line.rbegin(), line.rend()));
    }
    return lines;
}

struct StepsCase {
    const char* name;
    duoPlot options;
    // How much of the length simplifying may take, cutting corners.
    double lengthShare;
};

} // namespace

TEST(PlotOrder, EveryStepKeepsEverySegmentAndTheFiguresAreTheOrders) {
    const std::vector<duoPlotLine> corpus = strokeCorpus(1500, 7);
    const StepsCase cases[] = {
        {"all steps", duoPlot(), 1e-4},
        {"no 2-opt", duoPlot().twoOpt(false), 1e-4},
        {"sort only", duoPlot().merge(false).simplify(false).dedupe(false), 1e-9},
        {"none", duoPlot().merge(false).simplify(false).dedupe(false).sort(false), 1e-9},
        {"coarse", duoPlot().mergeTolerance(0.3).simplifyTolerance(0.2), 5e-3},
    };
    for (const StepsCase& c : cases) {
        SCOPED_TRACE(c.name);
        duoPlotter plotter(c.options, 210, 297);
        plotter.definePen(3, "fine", 0.2, std::array<float, 4>{0, 0, 1, 1}.data());
        for (const duoPlotLine& line : corpus)
            plotter.lines(3, {line});
        duoPlotFigures figures;
        const std::vector<duoPlotPenLines> pens = plotter.finish(figures);
        ASSERT_EQ(pens.size(), 1u);
        const std::vector<duoPlotLine>& drawn = pens[0].lines;
        const double tolerance = c.options.simplifyTolerance() + c.options.mergeTolerance() + 1e-6;
        // Every input segment is drawn within the tolerance, and nothing else.
        EXPECT_EQ(plotCoveredShare(corpus, drawn, tolerance, 0.2), 1.0);
        EXPECT_EQ(plotCoveredShare(drawn, corpus, tolerance, 0.2), 1.0);
        // The length: the corpus's, less the strokes drawn twice.
        std::vector<duoPlotLine> once;
        for (size_t i = 0; i < corpus.size(); ++i) {
            const duoPlotLine& l = corpus[i];
            const bool repeat = i > 0 && l.front().x == corpus[i - 1].back().x &&
                                l.back().x == corpus[i - 1].front().x &&
                                l.size() == corpus[i - 1].size();
            if (!repeat || !c.options.dedupe())
                once.push_back(l);
        }
        EXPECT_NEAR(plotLength(drawn), plotLength(once), c.lengthShare * plotLength(once) + 1e-3);
        // The figures, recomputed from the lines as given.
        ASSERT_EQ(figures.pens.size(), 1u);
        const duoPlotPenFigures& f = figures.pens[0];
        EXPECT_EQ(f.pen, 3);
        EXPECT_NEAR(f.upAfterMm, plotTravel(drawn), 1e-6);
        // The points as the engine keeps them, to 10^-5 mm.
        EXPECT_NEAR(f.upBeforeMm, plotTravel(corpus), 2e-5 * double(corpus.size()));
        EXPECT_NEAR(f.downMm, plotLength(drawn), 1e-6);
        EXPECT_EQ(f.segments, plotSegments(drawn));
        EXPECT_EQ(f.lifts, long(drawn.size()));
        EXPECT_EQ(figures.total.segments, f.segments);
        EXPECT_NEAR(figures.total.upAfterMm, f.upAfterMm, 1e-9);
        if (c.options.sort()) {
            EXPECT_LT(f.upAfterMm, f.upBeforeMm / 5);
        }
        if (c.options.merge()) {
            EXPECT_LT(f.lifts, long(corpus.size()) * 9 / 10);
        }
    }
}

TEST(PlotOrder, TwoOptTravelsLessThanGreedy) {
    std::vector<duoPlotLine> greedy = strokeCorpus(3000, 11);
    duoPlotSortGreedy(greedy);
    std::vector<duoPlotLine> improved = greedy;
    duoPlotImproveOrder(improved);
    EXPECT_LT(plotTravel(improved), plotTravel(greedy) * 0.97);
    EXPECT_EQ(plotSegments(improved), plotSegments(greedy));
    EXPECT_NEAR(plotLength(improved), plotLength(greedy), 1e-6);
}

TEST(PlotOrder, MergeJoinsEndsWithinToleranceReversingWhereItHelps) {
    std::vector<duoPlotLine> lines = {
        {{0, 0}, {10, 0}},
        {{20, 0}, {10.04, 0}}, // its end meets the first's: reversed
        {{20, 0.03}, {30, 0}},
        {{50, 0}, {60, 0}},                     // 0.1 away from nothing: alone
        {{0, 10}, {10, 10}, {10, 20}, {0, 10}}, // closed: kept as it is
    };
    duoPlotMerge(lines, 0.05);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 6u);
    EXPECT_NEAR(plotLength({lines[0]}), 30, 0.1);
    EXPECT_EQ(lines[1].size(), 2u);
    EXPECT_EQ(lines[2].size(), 4u);
}

TEST(PlotOrder, DedupeDrawsOverlapsOnce) {
    std::vector<duoPlotLine> lines = {
        {{0, 0}, {10, 0}, {10, 10}}, {{10, 10}, {10, 0}}, // the second segment backwards
        {{5, 0}, {15, 0}},                                // half over the first segment
        {{2, 0.001}, {4, 0.001}},                         // along it within the tolerance
        {{0, 5}, {10, 5}},
    };
    duoPlotDedupe(lines, 0.01);
    EXPECT_NEAR(plotLength(lines), 10 + 10 + 5 + 10, 1e-9);
    EXPECT_EQ(
        plotCoveredShare({{{0, 0}, {15, 0}}, {{10, 0}, {10, 10}}, {{0, 5}, {10, 5}}}, lines, 1e-9),
        1.0);
}

TEST(PlotOrder, DedupeKeepsHatchRowsWhateverTheTolerance) {
    // A simplify tolerance wider than the pen: rows a pen's width apart are
    // still lines of ink each, not repeats of one another.
    double length[2];
    for (int dedupe = 0; dedupe < 2; ++dedupe) {
        duoPlotter plotter(duoPlot().simplifyTolerance(0.5).dedupe(dedupe).hatchAngle(0), 100, 100);
        const float black[4] = {0, 0, 0, 1};
        plotter.definePen(1, "", 0.3, black);
        plotter.fill(1, {{{10, 10}, {50, 10}, {50, 30}, {10, 30}}}, true);
        duoPlotFigures figures;
        plotter.finish(figures);
        length[dedupe] = figures.total.downMm;
    }
    EXPECT_GT(length[0], 66 * 40);
    EXPECT_NEAR(length[1], length[0], length[0] * 0.02);
}

TEST(PlotOrder, AnOrderBetterThanNearestFirstIsKept) {
    // Twelve strokes in an order already improved from another start: the
    // nearest end first, even improved, travels about 60 mm more.
    std::vector<duoPlotLine> drawn = strokeCorpus(12, 48);
    std::shuffle(drawn.begin(), drawn.end(), std::mt19937(48));
    duoPlotImproveOrder(drawn);
    std::vector<duoPlotLine> nearestFirst = drawn;
    duoPlotSortGreedy(nearestFirst);
    duoPlotImproveOrder(nearestFirst);
    ASSERT_GT(plotTravel(nearestFirst), plotTravel(drawn) + 10);

    duoPlotter plotter(duoPlot().merge(false).simplify(false).dedupe(false), 210, 297);
    plotter.lines(1, drawn);
    duoPlotFigures figures;
    const std::vector<duoPlotLine> plotted = plotPen(plotter.finish(figures), 1);
    // The plotter holds points to 10^-5 mm.
    EXPECT_NEAR(figures.total.upAfterMm, plotTravel(drawn), 1e-3);
    EXPECT_LE(figures.total.upAfterMm, figures.total.upBeforeMm);
    ASSERT_EQ(plotted.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(plotted[i].size(), drawn[i].size()) << i;
}
