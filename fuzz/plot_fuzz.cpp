// Turns arbitrary bytes into calls of the plotter's engine in any order:
// pens defined and redefined, fills, strokes of any width, cap, join and
// mitre limit, single-stroke lines and clips, inverted or not, with points
// that are NaN, infinite, huge or ordinary, under any switches and
// tolerances; then finish and both files. Every line it gives must be of
// finite points on the paper, its figures finite, and no call may take a
// second of the thread's time. Anything else aborts.

#include "duoPlotter.h"
#include "fuzzSupport.h"
#include "threadTime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const double paperWidth = 100, paperHeight = 80;

// A call's time past the bound aborts, naming it.
class Timed {
  public:
    explicit Timed(const char* call) : call(call), start(threadSeconds()) {}
    ~Timed() {
        const double spent = threadSeconds() - start;
        if (spent > fuzz::maxCallSeconds) {
            std::fprintf(stderr, "plot_fuzz: %s took %.2f s\n", call, spent);
            std::abort();
        }
    }

  private:
    const char* call;
    double start;
};

duoPlotLine lineFrom(fuzz::Input& in) {
    duoPlotLine line(1 + in.byte() % 24);
    for (duoPlotPoint& p : line)
        p = {in.number(), in.number()};
    return line;
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "plot_fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    duoPlot options;
    const uint8_t steps = in.byte();
    options.hiddenLines(steps & 1).hatch(steps & 2).merge(steps & 4).simplify(steps & 8);
    options.dedupe(steps & 16).sort(steps & 32).twoOpt(steps & 64).crosshatch(steps & 128);
    // Refused values say so on standard error, which the fuzzer keeps quiet.
    options.hatchAngle(in.number()).mergeTolerance(in.number()).simplifyTolerance(in.number());
    options.tolerance(in.number());
    const double spacing = in.number();
    if (spacing >= 0.05 && spacing <= 5)
        options.hatchSpacing(spacing);
    duoPlotter plotter(options, paperWidth, paperHeight);
    std::vector<duoPlotLine> clip;
    const float black[4] = {0, 0, 0, 1};
    for (int calls = 0; !in.empty() && calls < 64; ++calls) {
        const uint8_t op = in.byte();
        // Pens 0 (the paper) to 7.
        const int pen = op >> 5;
        switch (op % 6) {
        case 0: {
            std::vector<duoPlotLine> contours(1 + in.byte() % 3);
            for (duoPlotLine& contour : contours)
                contour = lineFrom(in);
            Timed timed("fill");
            plotter.fill(pen, contours, op & 8);
            break;
        }
        case 1: {
            const duoPlotLine line = lineFrom(in);
            // The caller refuses a width <= 0 or NaN; any other it passes.
            double width = std::fabs(in.number());
            if (!(width > 0))
                width = 1;
            const int cap = in.byte() % 3, join = in.byte() % 3;
            const double miter = in.number();
            Timed timed("stroke");
            plotter.stroke(pen, line, op & 8, width, cap, join, miter, op & 16);
            break;
        }
        case 2: {
            const duoPlotLine line = lineFrom(in);
            Timed timed("lines");
            plotter.lines(pen, {line});
            break;
        }
        case 3: {
            clip = {lineFrom(in)};
            Timed timed("setClip");
            plotter.setClip(&clip, op & 8);
            break;
        }
        case 4:
            plotter.setClip(nullptr, false);
            break;
        default:
            // The caller refuses pen widths <= 0 or NaN, and pens below 1.
            plotter.definePen(pen ? pen : 1, "pen", 0.05 + in.byte() % 40 / 10.0, black);
        }
    }
    duoPlotFigures figures;
    std::vector<duoPlotPenLines> pens;
    {
        Timed timed("finish");
        pens = plotter.finish(figures);
    }
    for (const duoPlotPenLines& pen : pens) {
        check(pen.pen != duoPlotPaperPen, "the paper's pen drew");
        check(!pen.lines.empty(), "an empty pen was given");
        for (const duoPlotLine& line : pen.lines) {
            check(line.size() >= 2, "a line of fewer than two points");
            for (duoPlotPoint p : line)
                check(std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.x <= paperWidth &&
                          p.y >= 0 && p.y <= paperHeight,
                      "a point off the paper or not finite");
        }
    }
    check(std::isfinite(figures.total.downMm) && std::isfinite(figures.total.upBeforeMm) &&
              std::isfinite(figures.total.upAfterMm),
          "figures not finite");
    Timed timed("the files");
    const std::string svg = duoPlotSvg(pens, paperWidth, paperHeight);
    const std::string hpgl = duoPlotHpgl(pens, paperWidth, paperHeight);
    check(svg.find("nan") == std::string::npos && svg.find("inf") == std::string::npos,
          "a number the SVG cannot hold");
    check(hpgl.rfind("IN;", 0) == 0, "HPGL that does not start by initialising");
    return 0;
}
