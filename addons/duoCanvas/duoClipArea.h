#pragma once

#include <cairo.h>

#include <vector>

// Areas as polygons in the surface's units, for the clips one cairo path
// cannot say: the union of several shapes, and everything but it.
// Worked out by Clipper at a 256th of a unit. On the file side: no GL.

struct duoClipPoint {
    double x, y;
};
// Outlines whose non-zero fill is the area: outer ones wound one way, holes
// the other, none crossing another.
using duoClipPolygons = std::vector<std::vector<duoClipPoint>>;

// The area the flattened path (cairo_copy_path_flat's) covers by rule.
duoClipPolygons duoClipAreaOf(const cairo_path_t* flat, cairo_fill_rule_t rule);
// Where any of the areas is.
duoClipPolygons duoClipUnion(const std::vector<duoClipPolygons>& areas);
// Where both are.
duoClipPolygons duoClipIntersection(const duoClipPolygons& a, const duoClipPolygons& b);

// The convex polygon xy (count points) cut to the box x0..x1, y0..y1: a
// clip past cairo's reach keeps the part a page can show.
std::vector<duoClipPoint> duoClipCutToBox(const duoClipPoint* xy, int count, double x0, double y0,
                                          double x1, double y1);
