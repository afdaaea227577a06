#pragma once

// The plotter's geometry engine: what a recording drew, in drawing order,
// turned into each pen's lines in the order a pen plotter draws them, and
// those lines written as an SVG of layers or as HPGL. No GL, no cairo: the
// polygon work is Clipper's, in integer coordinates of 10^-5 mm (duoPlotGeometry.h).

#include "duoPlot.h"

#include <memory>
#include <string>
#include <vector>

// Millimetres on the paper, from its top-left corner, y down.
struct duoPlotPoint {
    double x, y;
};
using duoPlotLine = std::vector<duoPlotPoint>;

// What one pen (or all of them) draws. Lengths in millimetres. The pen
// starts at the paper's origin (0, 0): pen-up travel counts the move from
// there to the first line and the moves between lines; the return home
// after the last line is not counted. upBeforeMm is that travel for the
// lines in drawing order, as hidden lines and hatching leave them (before
// merging, simplifying, dedupe and ordering); upAfterMm for the order
// finish gives. lifts: the times the pen is lowered (one per line drawn);
// segments: the straight pieces drawn.
struct duoPlotPenFigures {
    int pen = 0;
    double downMm = 0, upBeforeMm = 0, upAfterMm = 0;
    long lifts = 0, segments = 0;
};
// total.pen is 0.
struct duoPlotFigures {
    std::vector<duoPlotPenFigures> pens;
    duoPlotPenFigures total;
};
struct duoPlotPenLines {
    int pen;
    double widthMm;
    float rgba[4];
    std::string name;
    std::vector<duoPlotLine> lines; // in plotting order
};

// The paper: what a call draws with this pen hides what lies under it when
// opaque, and is not drawn (a background, a shape in the paper's colour).
constexpr int duoPlotPaperPen = 0;

class duoPlotter {
  public:
    duoPlotter(const duoPlot& options, double paperWidthMm, double paperHeightMm);
    ~duoPlotter();
    duoPlotter(const duoPlotter&) = delete;
    duoPlotter& operator=(const duoPlotter&) = delete;

    // A pen used by what follows; numbers from 1 (0 is duoPlotPaperPen); a
    // width <= 0 or NaN is refused by the caller. Defining a pen again changes its name, width
    // and colour for the whole plot.
    void definePen(int pen, const std::string& name, double widthMm, const float* rgba);
    // In drawing order. Contours closed, filled by the non-zero rule.
    void fill(int pen, const std::vector<duoPlotLine>& contours, bool opaque);
    // A stroke of width widthMm (<= the pen's width: one line; wider: its
    // outline, filled as a fill is, hatched at the pen's spacing). cap: 0
    // butt, 1 round, 2 square; join: 0 mitre, 1 round, 2 bevel (the kit's
    // OF_LINE_CAP_* / OF_LINE_JOIN_* values).
    void stroke(int pen, const duoPlotLine& line, bool closed, double widthMm, int cap, int join,
                double miterLimit, bool opaque);
    // Lines drawn as they are (single-stroke text): they hide nothing.
    void lines(int pen, const std::vector<duoPlotLine>& lines);
    // Later clips (set by the caller, nested clips already intersected):
    // what follows is cut to the region (non-zero), or to all but it when
    // inverted; null: no clip.
    void setClip(const std::vector<duoPlotLine>* region, bool invert);
    // Whether anything was cut to the paper so far (the caller says it
    // once).
    bool cutToPaper() const;
    // Hidden lines, hatching, merging, simplifying, dedupe, ordering: each
    // pen's lines, empty pens left out, and the figures. Once: the plotter
    // is spent after it.
    std::vector<duoPlotPenLines> finish(duoPlotFigures& figures);

  private:
    struct State;
    std::unique_ptr<State> state;
};

// The plot as an SVG (size and viewBox in mm, one Inkscape layer per pen,
// inkscape:groupmode="layer", inkscape:label beginning with the pen's
// number, polylines only, stroke = pen colour and width, fill none; no
// transform/clip/opacity/text) and as HPGL (40 plotter units a millimetre,
// y up from the paper's bottom-left corner, one SP per pen).
std::string duoPlotSvg(const std::vector<duoPlotPenLines>& pens, double paperWidthMm,
                       double paperHeightMm);
std::string duoPlotHpgl(const std::vector<duoPlotPenLines>& pens, double paperWidthMm,
                        double paperHeightMm);
