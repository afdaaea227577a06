#pragma once

#include <cairo.h>

#include <vector>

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

// A whole circle, the turn from angle 0, as a subpath of its own at the
// radius's magnitude (a negative radius is the circle of its size, as the
// kit draws it), closed so that a stroke of it joins all round; a circle
// cut to the page stays open there.
void duoAddCircle(cairo_t* cr, double xc, double yc, double radius, double pageWidth,
                  double pageHeight, bool forFill);

// A whole ellipse of radii rx and ry (their magnitudes) about (xc, yc), as
// duoAddCircle adds a circle: the circle of the larger radius squeezed
// along the other axis, or, squeezed past what keeps arcs bounded, the line
// along its long axis.
void duoAddEllipse(cairo_t* cr, double xc, double yc, double rx, double ry, double pageWidth,
                   double pageHeight, bool forFill);

// The whole ellipse duoAddEllipse adds, as the polygon of its points that
// keeps every chord within the flattening tolerance (kitMath.h) of it in
// device units under toDevice: x, y pairs into out, from angle 0, the
// first not repeated at the end. False, with out empty, where the ellipse
// would not be added whole (past cairo's reach, squeezed to a line,
// of no size or not finite), which duoArcFlattener then takes.
bool duoEllipsePolygon(const cairo_matrix_t& toDevice, double xc, double yc, double rx, double ry,
                       std::vector<float>& out);

// The path duoAddArc (or duoAddEllipse) makes, as straight segments for drawing it where there
// are no curves (the kit's shapes), so that the screen shows the arc the
// file holds. toDevice maps the arc's coordinates to device pixels, where
// the segments stay within the flattening tolerance (kitMath.h) of the arc and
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
    // Likewise the path duoAddEllipse makes.
    cairo_path_t* flattenEllipse(const cairo_matrix_t& toDevice, double lineWidth, double xc,
                                 double yc, double rx, double ry, double deviceWidth,
                                 double deviceHeight, bool forFill);

  private:
    // Readies the context for a path under toDevice; false when toDevice
    // cannot be inverted.
    bool start(const cairo_matrix_t& toDevice, double lineWidth);

    // Made at the first arc: a context only to build paths in.
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Whether a transform keeps every arc and circle within what cairo and the
// screen finish at once: invertible, stretching a length by at most 2^16,
// shrinking an area by at most 2^-32 and squeezing one direction against
// another by at most 2^32. Past the first two, the chords that keep a cut
// arc within a tenth of a pixel grow without bound; past the last, cairo
// takes seconds to stroke a curve with a pen so much thinner one way than
// the other (2^44 times: six seconds for a circle of radius 4).
bool duoTransformKeepsArcsBounded(const cairo_matrix_t& m);

// The most m's linear part stretches a length (kitMath.h's largestStretch).
double duoLargestStretch(const cairo_matrix_t& m);

// A path of lines and cubic Beziers (from moveTo, lineTo, curveTo and
// closePath under each call's transform), kept in device units as doubles
// until it is added to a context. cairo places every point in 24.8 fixed
// point, which wraps past 2^23: a line to x = 9e6 would come out as a stub,
// a rectangle from -9e6 fill a band of the page that should stay empty. Such a path is cut to the
// page: what can show is kept exactly (curves within 0.05 device unit), and for a fill the rest
// runs along a box just outside the page, as duoAddArc does for arcs.
class duoDevicePath {
  public:
    void clear();
    void moveTo(cairo_t* cr, double x, double y);
    void lineTo(cairo_t* cr, double x, double y);
    void curveTo(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3);
    void closePath();

    // Whether every point is finite and within cairo's reach, so that the
    // path can go to cairo as it was given.
    bool fitsCairo() const { return fits; }
    // Adds the path to cr's (empty) path, cut to a pageWidth x pageHeight
    // device area with a margin for cr's line width; a path with a
    // non-finite point adds nothing. cr's transform is left as it was.
    void addCut(cairo_t* cr, double pageWidth, double pageHeight, bool forFill) const;

  private:
    void add(cairo_t* cr, int op, int count, const double* xy);

    enum { moveOp, lineOp, curveOp, closeOp };
    std::vector<int> ops;
    std::vector<double> points; // device x, y pairs, one for a line, three for a curve
    bool fits = true;
    bool finite = true;
};
