#include "duoPlotter.h"

#include <cmath>
#include <map>

namespace {

struct Pen {
    std::string name;
    double widthMm = 0.3;
    float rgba[4] = {0, 0, 0, 1};
    std::vector<duoPlotLine> lines;
};

bool finite(duoPlotPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

double distance(duoPlotPoint a, duoPlotPoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

struct duoPlotter::State {
    duoPlot options;
    double paperWidthMm, paperHeightMm;
    std::map<int, Pen> pens;
    bool bCut = false;

    // The line's finite runs, each of two points or more.
    void add(int pen, const duoPlotLine& line, bool closed) {
        duoPlotLine run;
        auto flush = [&] {
            if (run.size() >= 2)
                pens[pen].lines.push_back(run);
            run.clear();
        };
        for (duoPlotPoint p : line) {
            if (finite(p))
                run.push_back(p);
            else
                flush();
        }
        if (closed && run.size() >= 2 && run.size() == line.size())
            run.push_back(run.front());
        flush();
    }
};

duoPlotter::duoPlotter(const duoPlot& options, double paperWidthMm, double paperHeightMm)
    : state(new State{options, paperWidthMm, paperHeightMm, {}, false}) {}

duoPlotter::~duoPlotter() = default;

void duoPlotter::definePen(int pen, const std::string& name, double widthMm, const float* rgba) {
    Pen& kept = state->pens[pen];
    kept.name = name;
    kept.widthMm = widthMm;
    for (int i = 0; i < 4; ++i)
        kept.rgba[i] = rgba[i];
}

void duoPlotter::fill(int pen, const std::vector<duoPlotLine>& contours, bool /*opaque*/) {
    for (const duoPlotLine& contour : contours)
        state->add(pen, contour, true);
}

void duoPlotter::stroke(int pen, const duoPlotLine& line, bool closed, double /*widthMm*/,
                        int /*cap*/, int /*join*/, double /*miterLimit*/, bool /*opaque*/) {
    state->add(pen, line, closed);
}

void duoPlotter::lines(int pen, const std::vector<duoPlotLine>& lines) {
    for (const duoPlotLine& line : lines)
        state->add(pen, line, false);
}

void duoPlotter::setClip(const std::vector<duoPlotLine>* /*region*/, bool /*invert*/) {}

bool duoPlotter::cutToPaper() const {
    return state->bCut;
}

std::vector<duoPlotPenLines> duoPlotter::finish(duoPlotFigures& figures) {
    std::vector<duoPlotPenLines> out;
    figures = duoPlotFigures{};
    for (auto& [number, pen] : state->pens) {
        if (pen.lines.empty())
            continue;
        duoPlotPenLines lines{number, pen.widthMm, {}, pen.name, std::move(pen.lines)};
        for (int i = 0; i < 4; ++i)
            lines.rgba[i] = pen.rgba[i];
        duoPlotPenFigures f;
        f.pen = number;
        duoPlotPoint at{0, 0};
        for (const duoPlotLine& line : lines.lines) {
            f.upBeforeMm += distance(at, line.front());
            for (size_t i = 1; i < line.size(); ++i)
                f.downMm += distance(line[i - 1], line[i]);
            f.segments += long(line.size()) - 1;
            ++f.lifts;
            at = line.back();
        }
        f.upAfterMm = f.upBeforeMm;
        figures.pens.push_back(f);
        figures.total.downMm += f.downMm;
        figures.total.upBeforeMm += f.upBeforeMm;
        figures.total.upAfterMm += f.upAfterMm;
        figures.total.lifts += f.lifts;
        figures.total.segments += f.segments;
        out.push_back(std::move(lines));
    }
    return out;
}
