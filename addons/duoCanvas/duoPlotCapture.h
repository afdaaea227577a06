#pragma once

#include "duoClipArea.h"
#include "duoPlotText.h"
#include "duoPlotter.h"
#include "duoSaveResult.h"

#include <cairo.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The width of a pen no sketch named: a fine-liner's, about a window pixel
// on a page of the window's points (0.353 mm), so a one-pixel line is one
// line of the pen rather than an outline hatched.
inline constexpr double duoDefaultPenWidthMm = 0.4;

// What a recording on a plotter page (duoPage::plotter) draws, taken from
// cairo at the one place every fill and stroke goes through: the current
// path flattened in the surface's units (points) and brought to
// millimetres on the paper, with its colour, opacity, width, caps and
// joins, handed to the geometry engine (duoPlotter) instead of painted.
// Each colour is a pen of its own, numbered in order of first use, unless
// a pen was chosen by number. What a plotter cannot draw is refused with a
// line naming it, once a recording; geometry off the paper is cut, and
// said, once too.
class duoPlotCapture {
  public:
    duoPlotCapture(const duoPlot& options, double paperWidthPt, double paperHeightPt);
    ~duoPlotCapture();

    duoPlotCapture(const duoPlotCapture&) = delete;
    duoPlotCapture& operator=(const duoPlotCapture&) = delete;

    // The capture a plotter backend made for surface, or null: the
    // recording asks this of every surface it draws on.
    static duoPlotCapture* of(cairo_surface_t* surface);
    // Gives surface a capture it owns from now on.
    static void attach(cairo_surface_t* surface, std::unique_ptr<duoPlotCapture> capture);

    // The file the messages name, and what it is called in them.
    void setFile(const std::string& printableName, const char* formatName);
    const char* formatName() const { return format; }
    const duoPlot& options() const { return plotOptions; }
    double paperWidthMm() const { return widthMm; }
    double paperHeightMm() const { return heightMm; }

    // A pen by number, checked by the caller (kit::penRefusal); defining
    // one again changes it for the whole plot.
    void definePen(int number, const std::string& name, double widthMm);
    // What follows is drawn with pen number; 0: the pen of its colour.
    void selectPen(int number) { selected = number; }

    // cr's current path, filled (non-zero) or stroked with the context's
    // source, operator, line width, caps and joins; the path is left as
    // it was.
    void take(cairo_t* cr, bool fill);
    // Single-stroke text: lines in cr's user space drawn as they are in
    // the source's pen.
    void takeLines(cairo_t* cr, const std::vector<duoPlotLine>& userLines);
    // Text at the origin of cr's user space, size high, in the options'
    // single-stroke font: true when drawn so; false, for its outline, when
    // no such font was asked for or it cannot be had (said once).
    bool singleStrokeText(cairo_t* cr, const std::string& text, double size);
    // Says, once a recording for each what, that the plot leaves it out.
    void refuse(const std::string& what);
    // The page was cleared: what was drawn so far is hidden, all of it.
    void clear();
    // What follows is cut to region (in the surface's points, the clips in
    // force intersected), or not cut when it is null, as cairo's clip cuts
    // what the other formats paint.
    void setClip(const duoClipPolygons* region);

    // Each pen's lines in plotting order, empty pens left out, and their
    // figures (figures()); once, after which the capture takes nothing.
    const std::vector<duoPlotPenLines>& finish();
    const duoPlotFigures& figures() const { return plotFigures; }
    bool finished() const { return bFinished; }
    // The figures of finish, with the pens' names, as end() gives them.
    void figuresInto(duoSaveResult& result) const { figuresInto(plotFigures, result); }
    // For a preview: the lines and figures of what was drawn since the
    // last frame, and a fresh plot for the next, the pens kept.
    std::vector<duoPlotPenLines> takeFrame(duoSaveResult& figures);

  private:
    struct Pen {
        std::string name;
        double widthMm = duoDefaultPenWidthMm;
        bool named = false;
    };

    // The pen a drawing in rgba goes to, defined in the plotter at its
    // first use there.
    int penFor(const double* rgba);
    void sayCutOnce();
    void figuresInto(const duoPlotFigures& figures, duoSaveResult& result) const;

    duoPlot plotOptions;
    double widthMm, heightMm;
    std::unique_ptr<duoPlotter> plotter;
    std::map<int, Pen> pens;
    // Colours as 0xRRGGBB, and the pen each was given.
    std::map<unsigned, int> penOfColour;
    // The pens defined in the current plotter.
    std::set<int> inPlotter;
    int selected = 0;
    std::string fileName;
    const char* format = "SVG";
    std::set<std::string> refused;
    bool bCutSaid = false;
    // The options' single-stroke font, once text asks for it.
    std::unique_ptr<duoSingleStrokeFont> strokeFont;
    bool bFinished = false;
    // The clip in millimetres, handed to each plotter made after it too.
    std::vector<duoPlotLine> clip;
    bool bClipped = false;
    std::vector<duoPlotPenLines> plotted;
    duoPlotFigures plotFigures;
};

class duoBackend;

// The backends of a plotter page's files, written by the project itself
// (duoPlotSvg, duoPlotHpgl) rather than by cairo: an SVG of one layer a pen,
// or HPGL. Each draws on a cairo recording surface that holds the capture
// and nothing painted, and writes the plot through the recording's file
// when it is finished.
const duoBackend& duoPlotSvgBackend();
const duoBackend& duoPlotHpglBackend();
