#pragma once

#include <cairo.h>

// Adds an arc to cr's path as cairo_arc does (a line from the current point,
// if any, to its start; forward from angle1 to angle2), but in a form cairo
// always finishes and readers always render:
// - angles past a full turn are brought back into one turn, and more than
//   two turns become one or two (the same stroke, and the same fill under
//   either fill rule), because cairo's turn loops do not end for angles too
//   large to change by a turn;
// - an arc reaching past cairo's coordinate range (about 2^23 points, where
//   its fixed point wraps) is cut to the page: the part that can show on
//   the page is kept, to within 0.05 point, and the rest, if it is to be
//   filled, runs along a box just outside the page so that every point of
//   the page keeps its winding number.
// pageWidth and pageHeight are in device units; forFill tells whether the
// path is to be filled (then it is closed back to its start here) or
// stroked. A non-finite argument adds nothing.
void duoAddArc(cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2,
               double pageWidth, double pageHeight, bool forFill);

// The path duoAddArc makes, as straight segments for drawing it where there
// are no curves (the kit's shapes), so that the screen shows the arc the
// file holds. toDevice maps the arc's coordinates to device pixels, where
// the segments stay within cairo's default tolerance (0.1) of the arc and
// the cut for arcs past cairo's range is made to a deviceWidth x
// deviceHeight area.
class duoArcFlattener {
  public:
    duoArcFlattener();
    ~duoArcFlattener();

    duoArcFlattener(const duoArcFlattener&) = delete;
    duoArcFlattener& operator=(const duoArcFlattener&) = delete;

    // The segments in the arc's own coordinates (cairo_path_destroy it), or
    // null when toDevice cannot be inverted, so that nothing would show.
    cairo_path_t* flatten(const cairo_matrix_t& toDevice, double lineWidth, double xc, double yc,
                          double radius, double angle1, double angle2, double deviceWidth,
                          double deviceHeight, bool forFill);

  private:
    // Made at the first arc: a context only to build paths in.
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Whether a transform keeps every arc and circle within what cairo and the
// screen finish at once: invertible, and stretching a length by at most
// 2^16 and shrinking an area by at most 2^-32. Past that, the chords that
// keep a cut arc within a tenth of a pixel grow without bound.
bool duoTransformKeepsArcsBounded(const cairo_matrix_t& m);
