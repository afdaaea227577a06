#pragma once

#include <map>
#include <string>

/// How a recording is drawn for a pen plotter (duoPage::plotter): the
/// tolerances, the hatching of fills and the steps that order each pen's
/// lines. A value: every setter changes this one and returns it, so options
/// chain.
///
///     duoPlot().hatchAngle(30).crosshatch(true).twoOpt(false)
///
/// Each setter checks its value: a bad one (a negative or NaN tolerance, a
/// hatch spacing of 0, negative or NaN, ...) is refused with one line on
/// standard error naming the setting and the value, and the last good
/// value is kept.
class duoPlot {
  public:
    /// How far a flattened curve may stray from the true one, in
    /// millimetres on the paper; more than 0. Default 0.01.
    duoPlot& tolerance(double mm);
    /// Lines of a pen whose ends meet within this distance (millimetres,
    /// 0 or more) are joined into one, reversed where that joins them.
    /// Default 0.05.
    duoPlot& mergeTolerance(double mm);
    /// How far a simplified line may stray from the line drawn
    /// (millimetres, 0 or more), and how near segments must lie along each
    /// other for dedupe to draw them once (never more than a quarter of the
    /// pen's width). Default 0.01.
    duoPlot& simplifyTolerance(double mm);
    /// The direction of hatch lines, in degrees from the paper's x axis
    /// (finite). Default 45.
    duoPlot& hatchAngle(double degrees);
    /// The distance between hatch lines, in millimetres, 0.01 or more (no
    /// pen is finer; a pen narrower than that is hatched 0.01 apart).
    /// Until set, each pen's own width.
    duoPlot& hatchSpacing(double mm);
    static constexpr double finestHatchSpacing = 0.01;
    /// A second hatch at right angles to the first. Default off.
    duoPlot& crosshatch(bool on);
    /// The same for one pen (1 ... 1000) alone, whatever crosshatch(bool)
    /// says for the others; a pen out of range is refused with one line.
    duoPlot& crosshatchPen(int pen, bool on);
    /// Each step of the plot, on by default: lines under an opaque shape
    /// drawn later are removed; fills and wide strokes are hatched (off:
    /// their outline alone); lines whose ends meet are joined; lines are
    /// simplified; repeated and overlapping segments are drawn once (this
    /// first of the three, so what it splits is joined again); lines are
    /// ordered to cut the pen's travel in the air (nearest end first), then
    /// that order is improved by turning runs of lines round and moving
    /// single lines (2-opt and or-opt).
    duoPlot& hiddenLines(bool on);
    duoPlot& hatch(bool on);
    duoPlot& merge(bool on);
    duoPlot& simplify(bool on);
    duoPlot& dedupe(bool on);
    duoPlot& sort(bool on);
    duoPlot& twoOpt(bool on);
    /// Text drawn with one line per stroke in this single-stroke font;
    /// "" (the default): text is drawn as its outline, hatched like any
    /// fill.
    duoPlot& singleStrokeFont(const std::string& name);

    /// The values set, or the defaults. hatchSpacing is 0 until set: the
    /// pen's width.
    double tolerance() const { return flattenMm; }
    double mergeTolerance() const { return mergeMm; }
    double simplifyTolerance() const { return simplifyMm; }
    double hatchAngle() const { return hatchDegrees; }
    double hatchSpacing() const { return hatchSpacingMm; }
    bool crosshatch() const { return bCrosshatch; }
    /// Whether this pen's fills are crosshatched: its own choice, or else
    /// crosshatch().
    bool crosshatchFor(int pen) const;
    bool hiddenLines() const { return bHiddenLines; }
    bool hatch() const { return bHatch; }
    bool merge() const { return bMerge; }
    bool simplify() const { return bSimplify; }
    bool dedupe() const { return bDedupe; }
    bool sort() const { return bSort; }
    bool twoOpt() const { return bTwoOpt; }
    const std::string& singleStrokeFont() const { return fontName; }

  private:
    double flattenMm = 0.01;
    double mergeMm = 0.05;
    double simplifyMm = 0.01;
    double hatchDegrees = 45;
    double hatchSpacingMm = 0;
    bool bCrosshatch = false;
    std::map<int, bool> penCrosshatch;
    bool bHiddenLines = true;
    bool bHatch = true;
    bool bMerge = true;
    bool bSimplify = true;
    bool bDedupe = true;
    bool bSort = true;
    bool bTwoOpt = true;
    std::string fontName;
};
