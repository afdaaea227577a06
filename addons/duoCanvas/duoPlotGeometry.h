#pragma once

// The plotter's polygon work, on Clipper's integer coordinates: millimetres
// times duoPlotUnitsPerMm. 10^5 a millimetre (10 nm, far below any pen or
// tolerance) keeps a sheet of up to 15 m across inside the range where
// Clipper's arithmetic is exact in 64 bits (2^30 or so); coordinates are cut
// to the paper, grown by a margin, before they reach Clipper, so no input
// can overflow it.

#include "duoPlotter.h"

#include <polyclipping/clipper.hpp>

#include <vector>

constexpr double duoPlotUnitsPerMm = 1e5;

using duoPlotPath = ClipperLib::Path;
using duoPlotPaths = ClipperLib::Paths;

// An axis-aligned box, in millimetres.
struct duoPlotBox {
    double x0, y0, x1, y1;
    bool contains(const duoPlotBox& b) const {
        return b.x0 >= x0 && b.y0 >= y0 && b.x1 <= x1 && b.y1 <= y1;
    }
};

ClipperLib::IntPoint duoPlotToUnits(duoPlotPoint p);
duoPlotPoint duoPlotToMm(ClipperLib::IntPoint p);
duoPlotPaths duoPlotRectangle(const duoPlotBox& box);
// The box around the points, or an empty box (x0 > x1) for none.
duoPlotBox duoPlotBounds(const duoPlotPaths& paths);

// The point moved into the box (onto its nearest edge when outside; a NaN
// coordinate to the box's far side), which the cuts below use where an
// intersection's arithmetic overflows.
duoPlotPoint duoPlotInside(duoPlotPoint p, const duoPlotBox& box);
// Whether every coordinate is finite.
bool duoPlotFinite(const duoPlotLine& line);
// The line's pieces inside the box, in millimetres (Liang-Barsky on each
// segment); the non-finite points split the line and are dropped.
std::vector<duoPlotLine> duoPlotCutLine(const duoPlotLine& line, const duoPlotBox& box);
// A closed contour cut to the box (Sutherland-Hodgman on each side), which
// keeps the winding of every point inside the box, so the non-zero fill
// inside it is unchanged.
duoPlotLine duoPlotCutContour(const duoPlotLine& contour, const duoPlotBox& box);
duoPlotPath duoPlotToPath(const duoPlotLine& line);

// Boolean operations, all filled by the non-zero rule. Each output polygon
// set is in Clipper's orientation (outer contours positive), so two such sets
// given together as one subject fill their union.
duoPlotPaths duoPlotRegion(const duoPlotPaths& subject, const duoPlotPaths* clip,
                           ClipperLib::ClipType type);
// The open lines inside (intersection) or outside (difference) the region.
duoPlotPaths duoPlotCutOpen(const duoPlotPaths& lines, const duoPlotPaths& region,
                            ClipperLib::ClipType type);

// The outline of a stroke of halfWidth (units) along the line: cap 0 butt,
// 1 round, 2 square; join 0 mitre, 1 round, 2 bevel, as cairo and the
// window join them: a mitre longer than miterLimit times the half width is
// bevelled. Clipper has no bevel (its square join cuts the corner at the
// half width), so a line with a bevel anywhere is the union of its
// segments' quads, its joins' wedges and its caps.
duoPlotPaths duoPlotStrokeOutline(const duoPlotPath& line, bool closed, double halfWidth, int cap,
                                  int join, double miterLimit, double arcTolerance);

// Parallel lines spacing (units) apart at angle degrees across the region,
// the parts inside it by the non-zero rule; the lines lie on a grid fixed to
// the paper's origin, so neighbouring fills' hatches line up.
duoPlotPaths duoPlotHatch(const duoPlotPaths& region, double spacing, double degrees);
