// The plotter's engine on its own (no window, no cairo): each row times one
// thread's CPU and the process's peak resident memory, and prints a table in
// the shape of docs/BENCHMARKS.md's. The rows run in a fixed order, the
// 10^5-line one first, so the peak it reports is its own.
//   plot_bench [scale]   scale < 1 shrinks every corpus (a quick look)

#include "duoPlotOrder.h"
#include "duoPlotter.h"

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

double travel(const std::vector<duoPlotLine>& lines) {
    return duoPlotMeasure(lines).upAfterMm;
}

// Wandering strokes of `points` points 0.3 to 2 mm apart, anywhere on an A3
// sheet landscape.
std::vector<duoPlotLine> strokes(long count, int points, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(5, 415), y(5, 292), turn(-0.5, 0.5), step(0.3, 2),
        heading(0, 2 * M_PI);
    std::vector<duoPlotLine> lines(static_cast<size_t>(count));
    for (duoPlotLine& line : lines) {
        line.push_back({x(random), y(random)});
        double h = heading(random);
        for (int i = 1; i < points; ++i) {
            h += turn(random);
            const double s = step(random);
            line.push_back({line.back().x + s * std::cos(h), line.back().y + s * std::sin(h)});
        }
    }
    return lines;
}

void row(const char* what, const std::string& project, const std::string& baseline,
         const std::string& ratio, const char* target, const std::string& note) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", what, project.c_str(), baseline.c_str(),
                ratio.c_str(), target, note.c_str());
}

std::string number(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

int main(int argc, char** argv) {
    const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
    const float black[4] = {0, 0, 0, 1};
    std::printf(
        "| Benchmark | Project | Baseline | Ratio | Target | Notes |\n|---|---|---|---|---|---|\n");

    // p1. The whole of finish on 10^5 polylines of 11 points: the steps
    // after hidden lines (dedupe, merge, simplify, greedy order, 2-opt),
    // against the plain greedy order alone.
    {
        const long n = long(1e5 * scale);
        std::vector<duoPlotLine> corpus = strokes(n, 11, 1);
        const double before = peakMegabytes();
        double t0 = threadSeconds();
        duoPlotter plotter(duoPlot(), 420, 297);
        plotter.definePen(1, "", 0.3, black);
        for (const duoPlotLine& line : corpus)
            plotter.lines(1, {line});
        duoPlotFigures figures;
        const std::vector<duoPlotPenLines> pens = plotter.finish(figures);
        const double project = threadSeconds() - t0;
        const double peak = peakMegabytes();
        std::vector<duoPlotLine> greedy = corpus;
        t0 = threadSeconds();
        duoPlotSortGreedy(greedy);
        const double baseline = threadSeconds() - t0;
        row(("p1. plot of " + std::to_string(n) + " polylines (" + std::to_string(n * 10) +
             " segments): every step, vs greedy order alone")
                .c_str(),
            number("%.3g s", project), number("%.3g s", baseline),
            number("%.2f", project / baseline), "<= 2 s, < 200 MB",
            "thread CPU; peak RSS " + number("%.0f MB", peak) + " (" + number("%.0f MB", before) +
                " with the corpus alone); " + std::to_string(figures.total.lifts) +
                " lifts, pen-up " + number("%.0f", figures.total.upBeforeMm) + " -> " +
                number("%.0f mm", figures.total.upAfterMm));
    }

    // p2. Pen-up travel of random short strokes: plain greedy nearest
    // neighbour against greedy then 2-opt.
    for (long count : {long(2000 * scale), long(20000 * scale)}) {
        const std::vector<duoPlotLine> corpus = strokes(count, 3, 2);
        std::vector<duoPlotLine> greedy = corpus;
        duoPlotSortGreedy(greedy);
        std::vector<duoPlotLine> improved = greedy;
        const double t0 = threadSeconds();
        duoPlotImproveOrder(improved);
        const double seconds = threadSeconds() - t0;
        row(("p2. pen-up travel, " + std::to_string(count) +
             " random short strokes: greedy + 2-opt vs greedy")
                .c_str(),
            number("%.0f mm", travel(improved)), number("%.0f mm", travel(greedy)),
            number("%.3f", travel(improved) / travel(greedy)), "<= 0.9",
            "call order " + number("%.0f mm", travel(corpus)) + "; 2-opt " +
                number("%.3g s", seconds) + " thread CPU");
    }

    // p3. Hidden lines and hatching of 10^4 overlapping opaque shapes
    // (discs and squares, 2 to 12 mm across, on A4), against the same with
    // hidden-line removal off.
    {
        const long n = long(1e4 * scale);
        std::mt19937 random(3);
        std::uniform_real_distribution<double> x(10, 200), y(10, 287), r(1, 6);
        std::vector<std::vector<duoPlotLine>> shapes;
        for (long i = 0; i < n; ++i) {
            const double cx = x(random), cy = y(random), radius = r(random);
            duoPlotLine contour;
            if (i % 2) {
                for (int k = 0; k < 64; ++k)
                    contour.push_back({cx + radius * std::cos(k * M_PI / 32),
                                       cy + radius * std::sin(k * M_PI / 32)});
            } else
                contour = {{cx - radius, cy - radius},
                           {cx + radius, cy - radius},
                           {cx + radius, cy + radius},
                           {cx - radius, cy + radius}};
            shapes.push_back({contour});
        }
        double seconds[2];
        long lifts[2];
        for (int hidden = 1; hidden >= 0; --hidden) {
            const double t0 = threadSeconds();
            duoPlotter plotter(
                duoPlot().hiddenLines(hidden).merge(false).simplify(false).dedupe(false).sort(
                    false),
                210, 297);
            plotter.definePen(1, "", 0.3, black);
            for (const std::vector<duoPlotLine>& shape : shapes)
                plotter.fill(1, shape, true);
            duoPlotFigures figures;
            plotter.finish(figures);
            seconds[hidden] = threadSeconds() - t0;
            lifts[hidden] = figures.total.lifts;
        }
        row(("p3. hidden lines + hatching, " + std::to_string(n) +
             " overlapping opaque shapes: vs hatching alone")
                .c_str(),
            number("%.3g s", seconds[1]), number("%.3g s", seconds[0]),
            number("%.2f", seconds[1] / seconds[0]), "<= 2 s",
            "thread CPU; " + std::to_string(lifts[1]) + " lines drawn, " +
                std::to_string(lifts[0]) + " without hiding");
    }

    // p4. Hidden lines at canvas scale: 10^4 opaque random walks of 100
    // segments (the pen's own width, one line each) crowded onto a canvas of
    // 320 x 240 points (113 x 85 mm), each walk hiding what it crosses of
    // those before; against the same walks translucent, hiding nothing.
    {
        const long n = long(1e4 * scale);
        std::mt19937 random(4);
        std::uniform_real_distribution<double> x(3.5, 109), y(3.5, 81), step(-0.7, 0.7);
        std::vector<duoPlotLine> walks;
        for (long i = 0; i < n; ++i) {
            duoPlotLine walk{{x(random), y(random)}};
            for (int k = 0; k < 100; ++k)
                walk.push_back({walk.back().x + step(random), walk.back().y + step(random)});
            walks.push_back(walk);
        }
        double seconds[2];
        long segments[2];
        for (int opaque = 1; opaque >= 0; --opaque) {
            const double t0 = threadSeconds();
            duoPlotter plotter(duoPlot(), 112.9, 84.7);
            plotter.definePen(1, "", 0.3, black);
            for (const duoPlotLine& walk : walks)
                plotter.stroke(1, walk, false, 0.18, 0, 0, 10, opaque);
            duoPlotFigures figures;
            plotter.finish(figures);
            seconds[opaque] = threadSeconds() - t0;
            segments[opaque] = figures.total.segments;
        }
        row(("p4. hidden lines at canvas scale, " + std::to_string(n) +
             " opaque random walks of 100 segments: vs translucent")
                .c_str(),
            number("%.3g s", seconds[1]), number("%.3g s", seconds[0]),
            number("%.2f", seconds[1] / seconds[0]), "a few s",
            "thread CPU, every step on; " + std::to_string(segments[1]) + " segments plotted, " +
                std::to_string(segments[0]) + " translucent");
    }
    return 0;
}
