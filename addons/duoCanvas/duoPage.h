#pragma once

#include "duoPlot.h"

#include <string>

/// What a page is measured in, as it was given: a page in millimetres or
/// inches (or a paper, which is one or the other) keeps that unit in the
/// formats that can say it (an SVG's width and height).
enum class duoUnit { points, millimetres, inches };

/// A page a recording draws on: its size, the margin inside it, whether the
/// drawing is fitted to it, and the resolution of raster formats. A value:
/// every modifier returns a changed copy.
///
///     canvas.begin("frame.pdf",
///                  duoPage::paper("A4").landscape().margin(10).fit(1024, 768));
class duoPage {
  public:
    /// A page of 1 x 1 point.
    duoPage();

    /// A page of width x height in the unit the name says.
    static duoPage points(double width, double height);
    static duoPage millimetres(double width, double height);
    static duoPage inches(double width, double height);
    /// ISO A0 to A6, B4 and B5 (in millimetres), US Letter, Legal and
    /// Tabloid (in inches), portrait; the name in any case. An unknown name
    /// makes a page that begin refuses, saying which names are known.
    static duoPage paper(const std::string& name);

    /// The same page with its longer side across.
    duoPage landscape() const;
    /// The space kept clear on every side of a fitted drawing.
    duoPage margin(double millimetres) const;
    /// The drawing's own coordinates, drawingWidth x drawingHeight (a
    /// window's pixels, say), scaled alike both ways and centred inside the
    /// margins. Without it one drawing unit is one point from the page's
    /// top-left corner.
    duoPage fit(double drawingWidth, double drawingHeight) const;
    /// Pixels an inch of a raster format (PNG); 72, a pixel a point, unless
    /// set.
    duoPage dpi(double pixelsPerInch) const;
    /// The same page drawn for a pen plotter, with options's tolerances,
    /// hatching and ordering (the defaults unless given): a recording on it
    /// is an SVG of one layer a pen (a name ending in .svg) or HPGL
    /// (.hpgl), holding the lines the pens draw, hidden lines removed and
    /// fills hatched; begin refuses it under any other name.
    ///
    ///     duoPage::paper("A3").landscape().margin(15).fit(1024, 768).plotter()
    duoPage plotter() const;
    duoPage plotter(const duoPlot& options) const;

    /// The size in points, 1/72 inch.
    double widthInPoints() const { return widthPt; }
    double heightInPoints() const { return heightPt; }
    /// The unit the size was given in.
    duoUnit unit() const { return givenUnit; }
    /// The size in the unit it was given in.
    double widthInUnit() const;
    double heightInUnit() const;
    /// What margin, fit and dpi set (the margin in points).
    double marginInPoints() const { return marginPt; }
    bool fitted() const { return bFitted; }
    double drawingWidth() const { return fitWidth; }
    double drawingHeight() const { return fitHeight; }
    double pixelsPerInch() const { return ppi; }
    /// Whether plotter set it, and the options it was given.
    bool isPlotter() const { return bPlotter; }
    const duoPlot& plot() const { return plotOptions; }

    /// Why no recording can be made on this page whatever its format (an
    /// unknown paper, a size, margin, fit or resolution that is not a
    /// positive number, a margin that leaves no room); "" when none.
    std::string problem() const;

  private:
    duoPage(double widthPt, double heightPt, duoUnit unit);

    double widthPt, heightPt;
    duoUnit givenUnit;
    double marginPt;
    bool bFitted;
    double fitWidth, fitHeight;
    double ppi;
    std::string unknownPaper;
    bool bPlotter;
    duoPlot plotOptions;
};

/// A size as the canvas's messages write it: "2480 \u00d7 3508", "595.276 \u00d7
/// 841.89".
std::string duoSizeText(double width, double height);
