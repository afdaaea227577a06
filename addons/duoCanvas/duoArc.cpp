#include "duoArc.h"

#include "kitMath.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

const double turn = 2 * M_PI;

// Within this many device units of the origin cairo's 24.8 fixed point is
// exact enough; it wraps at 2^23. An arc reaching past it is cut to the page.
const double safeReach = 2097152.0;

// How far from its arc a kept chord may run, in device units: below what
// cairo's own flattening (kit::flatteningTolerance) lets through.
const double chordTolerance = 0.05;

// A circle of this radius is straight across any page to far below a point;
// larger ones are drawn at this radius, crossing the page where they do.
const double largestRadius = 1267650600228229401496703205376.0; // 2^100

// ---- angles ----

struct Sweep {
    double start;  // within (-pi, pi] when it was past a full turn
    double length; // forward, within [0, 3 turns)
};

// cairo_arc goes forward from angle1 to the first angle2 + k turns at or
// past it. Turns beyond two are dropped two at a time: a stroke covers the
// same circle, and each point keeps its winding number's parity and sign.
Sweep reduce(double angle1, double angle2) {
    double length = angle2 - angle1;
    if (!std::isfinite(length)) // both finite but far apart: many turns
        length = std::fmod(angle2, turn) - std::fmod(angle1, turn) + 4 * turn;
    if (length < 0) {
        length = std::fmod(length, turn);
        if (length < 0)
            length += turn;
    }
    if (length > 2 * turn) {
        const double rest = std::fmod(length, turn);
        const double turns = std::nearbyint((length - rest) / turn);
        length = (std::fmod(turns, 2.0) == 0 ? 2 : 1) * turn + rest;
    }
    // sin and cos reduce a large angle exactly; atan2 brings it back.
    const double start =
        std::fabs(angle1) > turn ? std::atan2(std::sin(angle1), std::cos(angle1)) : angle1;
    return {start, length};
}

// ---- exact-enough arithmetic for circles far larger than the page ----

struct Vec {
    double x, y;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(double k, Vec a) {
    return {k * a.x, k * a.y};
}
double length(Vec a) {
    return std::hypot(a.x, a.y);
}

// a + b as a rounded sum and its exact error.
void twoSum(double a, double b, double& sum, double& error) {
    sum = a + b;
    const double bPart = sum - a;
    error = (a - (sum - bPart)) + (b - bPart);
}

// Sum of terms with the error of each addition carried along (Neumaier).
double compensatedSum(const double* terms, int n) {
    double sum = 0, carried = 0;
    for (int i = 0; i < n; ++i) {
        double error;
        twoSum(sum, terms[i], sum, error);
        carried += error;
    }
    return sum + carried;
}

// The circle seen from a point O near the page, in a frame that keeps its
// precision there however large the circle: g is the distance from O to the
// circle (negative inside), u the direction from the centre to O, t the
// direction of increasing angle at the circle's point nearest O.
struct Circle {
    double radius, g;
    Vec u, t;
    double nearestAngle; // the angle of u

    // The circle's point at nearestAngle + delta, from O.
    Vec at(double delta) const {
        const double half = std::sin(delta / 2);
        return -(g + 2 * radius * half * half) * u + radius * std::sin(delta) * t;
    }
};

// From the centre and O given exactly, as far as doubles go: the centre's
// offset from O is kept as a sum of two doubles, and |C|^2 - R^2 is summed
// from error-free products, so g is right to its last bits even when the
// centre and the radius are 1e30 and the circle passes through the page.
Circle circleFrom(double xc, double yc, double radius, Vec o) {
    double cx, cxLow, cy, cyLow;
    twoSum(xc, -o.x, cx, cxLow);
    twoSum(yc, -o.y, cy, cyLow);
    const double distance = std::hypot(cx, cy);
    Circle c;
    c.radius = radius;
    if (distance == 0) {
        c.g = -radius;
        c.u = {1, 0};
    } else {
        // Scaled by a power of two (exact) so the squares cannot overflow.
        int exponent;
        std::frexp(std::max({std::fabs(cx), std::fabs(cy), radius}), &exponent);
        const double k = std::ldexp(1.0, -exponent);
        const double x = cx * k, xl = cxLow * k, y = cy * k, yl = cyLow * k, r = radius * k;
        const double xx = x * x, yy = y * y, rr = r * r;
        const double terms[] = {xx,  std::fma(x, x, -xx), 2 * x * xl,
                                yy,  std::fma(y, y, -yy), 2 * y * yl,
                                -rr, -std::fma(r, r, -rr)};
        const double squares = compensatedSum(terms, 8);
        c.g = std::ldexp(squares / (distance * k + r), exponent);
        c.u = {-cx / distance, -cy / distance};
    }
    c.t = {-c.u.y, c.u.x};
    c.nearestAngle = std::atan2(c.u.y, c.u.x);
    // Past 2^100 the circle is straight across the page to far below a
    // point; keeping g keeps where it crosses.
    if (c.radius > largestRadius) {
        c.radius = largestRadius;
        c.g = std::max(c.g, -largestRadius / 2);
    }
    c.g = std::min(c.g, largestRadius);
    return c;
}

// ---- cutting the path to a box around the page ----

// The box, centred on O: half sizes in user units.
struct Box {
    double hx, hy;
    bool contains(Vec p) const { return std::fabs(p.x) <= hx && std::fabs(p.y) <= hy; }
    // Where the ray from O through p leaves the box.
    Vec project(Vec p) const {
        if (contains(p))
            return p;
        const double k = std::min(p.x != 0 ? hx / std::fabs(p.x) : INFINITY,
                                  p.y != 0 ? hy / std::fabs(p.y) : INFINITY);
        return k * p;
    }
};

// Chords of the arc from delta a to delta b (at most half a turn), each
// either within tolerance of the arc or so far from the box that the sliver
// between chord and arc cannot reach it: then every point of the box is
// wound around the same by both.
void addChords(const Circle& c, double a, double b, double tolerance, double reach, int depth,
               std::vector<Vec>& out) {
    const double half = (b - a) / 2;
    const double quarter = std::sin(half / 2);
    const double sag = 2 * c.radius * quarter * quarter;
    const double halfChord = c.radius * std::fabs(std::sin(half));
    const Vec from = c.at(a), to = c.at(b);
    const double middle = a + half;
    if (sag <= tolerance || depth > 200 || middle == a || middle == b ||
        length(0.5 * (from + to)) > halfChord + sag + reach) {
        out.push_back(to);
        return;
    }
    addChords(c, a, middle, tolerance, reach, depth + 1, out);
    addChords(c, middle, b, tolerance, reach, depth + 1, out);
}

// Emits a polyline, given from O, cut to the box: what lies inside is kept;
// what lies outside is, for a fill, carried along the box's edge the way
// the polyline goes around O (so every point inside keeps its winding
// number), and for a stroke left out.
class BoxCutter {
  public:
    BoxCutter(cairo_t* cr, Vec o, Box box, bool fill) : cr(cr), o(o), box(box), fill(fill) {}

    // The first point: where the path is now (hasCurrent) or a new start.
    void start(Vec p, bool hasCurrent) {
        last = p;
        if (fill) {
            if (hasCurrent) {
                if (!box.contains(p))
                    lineTo(box.project(p));
            } else {
                moveTo(box.project(p));
            }
        } else if (!hasCurrent && box.contains(p)) {
            moveTo(p);
        }
        penDown = hasCurrent || box.contains(p);
    }

    void to(Vec q) {
        const Vec p = last;
        last = q;
        double t0, t1;
        if (!clip(p, q, t0, t1)) {
            if (fill)
                walk(box.project(p), box.project(q));
            else
                penDown = false;
            return;
        }
        const Vec in = p + t0 * (q - p), out = p + t1 * (q - p);
        if (t0 > 0) {
            if (fill)
                walk(box.project(p), in);
            else
                moveTo(in);
        } else if (!penDown) {
            moveTo(in);
        }
        lineTo(out);
        penDown = true;
        if (t1 < 1) {
            if (fill)
                walk(out, box.project(q));
            else
                penDown = false;
        }
    }

    // A curve whose control points all lie in the box, from the last point.
    void curveInside(Vec c1, Vec c2, Vec q) {
        if (!penDown)
            moveTo(last);
        cairo_curve_to(cr, o.x + c1.x, o.y + c1.y, o.x + c2.x, o.y + c2.y, o.x + q.x, o.y + q.y);
        last = q;
        penDown = true;
    }

  private:
    // Liang-Barsky: the part of p + t (q - p), t in [0, 1], inside the box.
    bool clip(Vec p, Vec q, double& t0, double& t1) const {
        t0 = 0;
        t1 = 1;
        const Vec d = q - p;
        const double edges[4][2] = {
            {-d.x, p.x + box.hx}, {d.x, box.hx - p.x}, {-d.y, p.y + box.hy}, {d.y, box.hy - p.y}};
        for (const auto& e : edges) {
            if (e[0] == 0) {
                if (e[1] < 0)
                    return false;
                continue;
            }
            const double t = e[1] / e[0];
            if (e[0] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        return t0 <= t1;
    }

    // From a to b along the box's edge, both on it, the way round O that a
    // straight segment outside the box between them goes: the short way.
    void walk(Vec a, Vec b) {
        const double from = std::atan2(a.y, a.x);
        const double sweep = std::remainder(std::atan2(b.y, b.x) - from, turn);
        const Vec corners[4] = {
            {box.hx, box.hy}, {-box.hx, box.hy}, {-box.hx, -box.hy}, {box.hx, -box.hy}};
        std::pair<double, int> passed[4];
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            const double offset =
                std::remainder(std::atan2(corners[i].y, corners[i].x) - from, turn);
            if ((sweep > 0 && offset > 0 && offset < sweep) ||
                (sweep < 0 && offset < 0 && offset > sweep))
                passed[count++] = {std::fabs(offset), i};
        }
        // At most four: sorted by insertion.
        for (int i = 1; i < count; ++i)
            for (int j = i; j > 0 && passed[j] < passed[j - 1]; --j)
                std::swap(passed[j], passed[j - 1]);
        for (int i = 0; i < count; ++i)
            lineTo(corners[passed[i].second]);
        lineTo(b);
    }

    void moveTo(Vec p) { cairo_move_to(cr, o.x + p.x, o.y + p.y); }
    void lineTo(Vec p) { cairo_line_to(cr, o.x + p.x, o.y + p.y); }

    cairo_t* cr;
    Vec o;
    Box box;
    bool fill;
    Vec last{0, 0};
    bool penDown = false;
};

// The page, in device units, with a margin wider than any cap or join a
// stroke can put on a point of the box's edge, all within cairo's range.
struct DeviceBox {
    double x0, y0, x1, y1;
};

DeviceBox pageWithMargin(cairo_t* cr, double stretch, double pageWidth, double pageHeight) {
    const double margin = 16 + cairo_get_line_width(cr) * stretch;
    auto inRange = [](double v) { return std::clamp(v, -safeReach, safeReach); };
    return {inRange(-margin), inRange(-margin), inRange(std::max(pageWidth, 0.0) + margin),
            inRange(std::max(pageHeight, 0.0) + margin)};
}

void addCutArc(cairo_t* cr, double xc, double yc, double radius, Sweep sweep, double pageWidth,
               double pageHeight, bool forFill, double stretch) {
    const DeviceBox page = pageWithMargin(cr, stretch, pageWidth, pageHeight);
    const double x0 = page.x0, y0 = page.y0, x1 = page.x1, y1 = page.y1;
    double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (auto& p : corners) {
        cairo_device_to_user(cr, &p[0], &p[1]);
        left = std::min(left, p[0]);
        right = std::max(right, p[0]);
        top = std::min(top, p[1]);
        bottom = std::max(bottom, p[1]);
    }
    const Vec o{(left + right) / 2, (top + bottom) / 2};
    const Box box{(right - left) / 2, (bottom - top) / 2};
    const double reach = std::hypot(box.hx, box.hy);

    const Circle circle = circleFrom(xc, yc, radius, o);
    const double first = std::remainder(sweep.start - circle.nearestAngle, turn);
    std::vector<Vec> points;
    points.push_back(circle.at(first));
    const int pieces = std::max(1, static_cast<int>(std::ceil(sweep.length / (M_PI / 2))));
    for (int i = 0; i < pieces; ++i)
        addChords(circle, first + sweep.length * i / pieces,
                  first + sweep.length * (i + 1) / pieces, chordTolerance / stretch, reach, 0,
                  points);

    BoxCutter cut(cr, o, box, forFill);
    const bool hasCurrent = cairo_has_current_point(cr);
    Vec closeTo = points.front();
    if (hasCurrent) {
        double x, y;
        cairo_get_current_point(cr, &x, &y);
        cut.start({x - o.x, y - o.y}, true);
        if (forFill) {
            // The fill closes the path back to where its subpath began.
            cairo_path_t* path = cairo_copy_path(cr);
            for (int i = 0; i < path->num_data; i += path->data[i].header.length)
                if (path->data[i].header.type == CAIRO_PATH_MOVE_TO)
                    closeTo = {path->data[i + 1].point.x - o.x, path->data[i + 1].point.y - o.y};
            cairo_path_destroy(path);
        }
        cut.to(points.front());
    } else {
        cut.start(points.front(), false);
    }
    for (size_t i = 1; i < points.size(); ++i)
        cut.to(points[i]);
    if (forFill)
        cut.to(closeTo);
}

} // namespace

namespace {

// duoAddArc, saying whether the arc went to cairo whole rather than cut to
// the page.
bool addArc(cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2,
            double pageWidth, double pageHeight, bool forFill) {
    if (!std::isfinite(xc) || !std::isfinite(yc) || !std::isfinite(radius) ||
        !std::isfinite(angle1) || !std::isfinite(angle2))
        return false;
    const Sweep sweep = reduce(angle1, angle2);

    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double stretch = duoLargestStretch(m);
    double dx = xc, dy = yc;
    cairo_user_to_device(cr, &dx, &dy);
    // A transform that overflowed (the kit's float matrix after two
    // translations by FLT_MAX) places the arc nowhere; cutting it would
    // compare NaNs down to the depth limit on every branch.
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(stretch))
        return false;
    const double reach = radius * stretch;
    if (radius <= 0 || !(std::fabs(dx) + reach > safeReach || std::fabs(dy) + reach > safeReach)) {
        cairo_arc(cr, xc, yc, radius, sweep.start, sweep.start + sweep.length);
        return true;
    }
    addCutArc(cr, xc, yc, radius, sweep, pageWidth, pageHeight, forFill, stretch);
    return false;
}

// A whole turn as its own closed subpath: a stroke of it then joins where
// it starts and ends instead of leaving two butt ends there. A circle cut
// to the page is left open, since closing it would draw a chord across the
// page.
void addWholeTurn(cairo_t* cr, double xc, double yc, double radius, double pageWidth,
                  double pageHeight, bool forFill) {
    cairo_new_sub_path(cr);
    if (addArc(cr, xc, yc, radius, 0, turn, pageWidth, pageHeight, forFill))
        cairo_close_path(cr);
}

} // namespace

void duoAddArc(cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2,
               double pageWidth, double pageHeight, bool forFill) {
    addArc(cr, xc, yc, radius, angle1, angle2, pageWidth, pageHeight, forFill);
}

void duoAddCircle(cairo_t* cr, double xc, double yc, double radius, double pageWidth,
                  double pageHeight, bool forFill) {
    addWholeTurn(cr, xc, yc, std::fabs(radius), pageWidth, pageHeight, forFill);
}

// An ellipse is the circle of its larger radius squeezed along the other
// axis: the same arc under a scale of at most 1, so that cairo draws it as
// it draws that circle, and the cut of arcs past cairo's range applies as
// it does to circles. The circle is drawn under whatever transform the
// canvas took, the page's fit included, so only the squeeze itself is held
// to what keeps arcs bounded: one squeezed so thin that it would not (flat,
// at the extreme) is, to well within a pixel, the line along its long axis,
// and is drawn as that.
bool duoEllipsePolygon(const cairo_matrix_t& toDevice, double xc, double yc, double rx, double ry,
                       std::vector<float>& out) {
    out.clear();
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    const double r = std::max(rx, ry);
    if (!std::isfinite(r) || r == 0 || !std::isfinite(xc) || !std::isfinite(yc))
        return false;
    cairo_matrix_t squeeze;
    cairo_matrix_init_scale(&squeeze, rx / r, ry / r);
    if (!duoTransformKeepsArcsBounded(squeeze) || !duoTransformKeepsArcsBounded(toDevice))
        return false;
    // Within cairo's reach, where duoAddArc draws the arc whole.
    const double reach = r * duoLargestStretch(toDevice);
    double dx = xc, dy = yc;
    cairo_matrix_transform_point(&toDevice, &dx, &dy);
    if (!std::isfinite(reach) || !(std::fabs(dx) + reach <= safeReach) ||
        !(std::fabs(dy) + reach <= safeReach))
        return false;
    // A chord of a circle of radius R spanning the angle a strays from it by
    // R (1 - cos(a / 2)); an ellipse's strays no further than its larger
    // circle's at the same step of its parameter.
    // Aimed a little inside the tolerance, for the points' rounding to
    // single precision.
    const double tolerance = 0.95 * kit::flatteningTolerance;
    const double half = reach > tolerance ? std::acos(1 - tolerance / reach) : M_PI / 4;
    const int n = std::max(8, static_cast<int>(std::ceil(M_PI / half)));
    out.resize(2 * size_t(n));
    // From angle 0, as cairo's arc, each point turned from the one before.
    const double step = turn / n, c = std::cos(step), sn = std::sin(step);
    double ux = 1, uy = 0;
    for (int i = 0; i < n; ++i) {
        out[2 * size_t(i)] = static_cast<float>(xc + rx * ux);
        out[2 * size_t(i) + 1] = static_cast<float>(yc + ry * uy);
        const double nx = ux * c - uy * sn;
        uy = ux * sn + uy * c;
        ux = nx;
    }
    return true;
}

void duoAddEllipse(cairo_t* cr, double xc, double yc, double rx, double ry, double pageWidth,
                   double pageHeight, bool forFill) {
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (!std::isfinite(rx) || !std::isfinite(ry))
        return;
    const double r = std::max(rx, ry);
    if (r == 0) {
        addWholeTurn(cr, xc, yc, 0, pageWidth, pageHeight, forFill);
        return;
    }
    const double sx = rx / r, sy = ry / r;
    cairo_matrix_t squeeze, squeezed;
    cairo_matrix_init_scale(&squeeze, sx, sy);
    cairo_get_matrix(cr, &squeezed);
    cairo_matrix_scale(&squeezed, sx, sy);
    // A scale cairo cannot invert would fail the whole context.
    const double determinant = squeezed.xx * squeezed.yy - squeezed.xy * squeezed.yx;
    if (duoTransformKeepsArcsBounded(squeeze) && std::isfinite(determinant) && determinant != 0) {
        cairo_save(cr);
        cairo_scale(cr, sx, sy);
        addWholeTurn(cr, xc / sx, yc / sy, r, pageWidth, pageHeight, forFill);
        // The path stays; the stroke is made under the caller's transform,
        // so its width is the same all round.
        cairo_restore(cr);
        return;
    }
    const double ex = rx >= ry ? rx : 0, ey = rx >= ry ? 0 : ry;
    duoDevicePath flat;
    flat.moveTo(cr, xc - ex, yc - ey);
    flat.lineTo(cr, xc + ex, yc + ey);
    flat.closePath();
    cairo_new_sub_path(cr);
    if (flat.fitsCairo()) {
        cairo_move_to(cr, xc - ex, yc - ey);
        cairo_line_to(cr, xc + ex, yc + ey);
        cairo_close_path(cr);
    } else {
        flat.addCut(cr, pageWidth, pageHeight, forFill);
    }
}

duoArcFlattener::duoArcFlattener() : surface(nullptr), cr(nullptr) {}

duoArcFlattener::~duoArcFlattener() {
    if (cr != nullptr)
        cairo_destroy(cr);
    if (surface != nullptr)
        cairo_surface_destroy(surface);
}

bool duoArcFlattener::start(const cairo_matrix_t& toDevice, double lineWidth) {
    // A matrix cairo cannot invert would put the context in an error state
    // for good.
    cairo_matrix_t inverse = toDevice;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
        return false;
    if (cr == nullptr) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cr = cairo_create(surface);
        cairo_set_tolerance(cr, kit::flatteningTolerance);
    }
    cairo_new_path(cr);
    cairo_set_matrix(cr, &toDevice);
    if (std::isfinite(lineWidth) && lineWidth >= 0)
        cairo_set_line_width(cr, lineWidth);
    return true;
}

cairo_path_t* duoArcFlattener::flatten(const cairo_matrix_t& toDevice, double lineWidth, double xc,
                                       double yc, double radius, double angle1, double angle2,
                                       double deviceWidth, double deviceHeight, bool forFill) {
    if (!start(toDevice, lineWidth))
        return nullptr;
    duoAddArc(cr, xc, yc, radius, angle1, angle2, deviceWidth, deviceHeight, forFill);
    return cairo_copy_path_flat(cr);
}

cairo_path_t* duoArcFlattener::flattenEllipse(const cairo_matrix_t& toDevice, double lineWidth,
                                              double xc, double yc, double rx, double ry,
                                              double deviceWidth, double deviceHeight,
                                              bool forFill) {
    if (!start(toDevice, lineWidth))
        return nullptr;
    duoAddEllipse(cr, xc, yc, rx, ry, deviceWidth, deviceHeight, forFill);
    return cairo_copy_path_flat(cr);
}

double duoLargestStretch(const cairo_matrix_t& m) {
    return kit::largestStretch(m.xx, m.yx, m.xy, m.yy);
}

bool duoTransformKeepsArcsBounded(const cairo_matrix_t& m) {
    cairo_matrix_t inverse = m;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
        return false;
    const double det = m.xx * m.yy - m.yx * m.xy;
    const double stretch = duoLargestStretch(m);
    // The largest stretch over the smallest, stretch^2 / |det|: how much
    // thinner a round pen becomes one way than the other.
    const double squeeze = stretch * stretch / std::fabs(det);
    return std::isfinite(stretch) && stretch <= 65536.0 && std::fabs(det) >= 0x1p-32 &&
           squeeze <= 0x1p32;
}

// ---- paths past cairo's reach ----

namespace {

// One piece of a subpath cut to the box: a line to p, or a curve to p
// through c1 and c2 that lies in the box whole.
struct PathPiece {
    bool curve;
    Vec c1, c2, p;
};

// The curve from a through b and c to d, as pieces: kept as a curve where
// its control points are all in the box, straight where they are all so
// far outside that no point of the box lies between the curve and its
// chord, and split in two otherwise, until within tolerance of the curve.
void addCurvePieces(Vec a, Vec b, Vec c, Vec d, const Box& box, double tolerance, int depth,
                    std::vector<PathPiece>& out) {
    if (box.contains(a) && box.contains(b) && box.contains(c) && box.contains(d)) {
        out.push_back({true, b, c, d});
        return;
    }
    const double left = std::min({a.x, b.x, c.x, d.x}), right = std::max({a.x, b.x, c.x, d.x});
    const double top = std::min({a.y, b.y, c.y, d.y}), bottom = std::max({a.y, b.y, c.y, d.y});
    const bool away = right < -box.hx || left > box.hx || bottom < -box.hy || top > box.hy;
    // How far the control points stray from the chord.
    const Vec chord = d - a;
    const double span = length(chord);
    auto off = [&](Vec p) {
        const Vec v = p - a;
        return span > 0 ? std::fabs(v.x * chord.y - v.y * chord.x) / span : length(v);
    };
    const bool flat = std::max(off(b), off(c)) <= tolerance;
    if (away || flat || depth > 200) {
        out.push_back({false, {0, 0}, {0, 0}, d});
        return;
    }
    const Vec ab = 0.5 * (a + b), bc = 0.5 * (b + c), cd = 0.5 * (c + d);
    const Vec abc = 0.5 * (ab + bc), bcd = 0.5 * (bc + cd), mid = 0.5 * (abc + bcd);
    addCurvePieces(a, ab, abc, mid, box, tolerance, depth + 1, out);
    addCurvePieces(mid, bcd, cd, d, box, tolerance, depth + 1, out);
}

// The pieces through the cutter, in order, each a curve or a line.
void cutPieces(BoxCutter& cut, const std::vector<PathPiece>& pieces) {
    for (const PathPiece& piece : pieces) {
        if (piece.curve)
            cut.curveInside(piece.c1, piece.c2, piece.p);
        else
            cut.to(piece.p);
    }
}

} // namespace

void duoDevicePath::clear() {
    ops.clear();
    points.clear();
    fits = true;
    finite = true;
}

void duoDevicePath::add(cairo_t* cr, int op, int count, const double* xy) {
    ops.push_back(op);
    for (int i = 0; i < count; ++i) {
        double x = xy[2 * i], y = xy[2 * i + 1];
        cairo_user_to_device(cr, &x, &y);
        if (!std::isfinite(x) || !std::isfinite(y))
            finite = false;
        if (!(std::fabs(x) <= safeReach && std::fabs(y) <= safeReach))
            fits = false;
        points.push_back(x);
        points.push_back(y);
    }
}

void duoDevicePath::moveTo(cairo_t* cr, double x, double y) {
    const double xy[] = {x, y};
    add(cr, moveOp, 1, xy);
}

void duoDevicePath::lineTo(cairo_t* cr, double x, double y) {
    const double xy[] = {x, y};
    add(cr, lineOp, 1, xy);
}

void duoDevicePath::curveTo(cairo_t* cr, double x1, double y1, double x2, double y2, double x3,
                            double y3) {
    const double xy[] = {x1, y1, x2, y2, x3, y3};
    add(cr, curveOp, 3, xy);
}

void duoDevicePath::closePath() {
    ops.push_back(closeOp);
}

void duoDevicePath::addCut(cairo_t* cr, double pageWidth, double pageHeight, bool forFill) const {
    if (!finite)
        return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const DeviceBox page = pageWithMargin(cr, duoLargestStretch(m), pageWidth, pageHeight);
    const double x0 = page.x0, y0 = page.y0, x1 = page.x1, y1 = page.y1;
    const Vec o{(x0 + x1) / 2, (y0 + y1) / 2};
    const Box box{(x1 - x0) / 2, (y1 - y0) / 2};
    cairo_identity_matrix(cr);

    // Each subpath: its start and its pieces, from o, then cut.
    Vec start{0, 0};
    std::vector<PathPiece> pieces;
    bool open = false;
    auto emit = [&](bool closed) {
        if (!open)
            return;
        open = false;
        BoxCutter cut(cr, o, box, forFill);
        if (forFill || !closed) {
            cut.start(start, false);
            cutPieces(cut, pieces);
            if (forFill)
                cut.to(start);
            pieces.clear();
            return;
        }
        // A closed outline is stroked from a point outside the box, round
        // to it again, so that every join on the page stays a join.
        size_t outside = pieces.size();
        for (size_t i = 0; i < pieces.size() && outside == pieces.size(); ++i)
            if (!box.contains(pieces[i].p))
                outside = i;
        if (outside == pieces.size() && box.contains(start)) {
            cut.start(start, false);
            cutPieces(cut, pieces);
            cairo_close_path(cr);
            pieces.clear();
            return;
        }
        std::vector<PathPiece> round;
        Vec from = start;
        if (outside < pieces.size()) {
            from = pieces[outside].p;
            round.insert(round.end(), pieces.begin() + static_cast<long>(outside) + 1,
                         pieces.end());
            round.push_back({false, {0, 0}, {0, 0}, start});
            round.insert(round.end(), pieces.begin(),
                         pieces.begin() + static_cast<long>(outside) + 1);
        } else {
            round = pieces;
            round.push_back({false, {0, 0}, {0, 0}, start});
        }
        cut.start(from, false);
        cutPieces(cut, round);
        pieces.clear();
    };

    size_t at = 0;
    Vec last{0, 0};
    for (const int op : ops) {
        if (op == closeOp) {
            emit(true);
            last = start;
            continue;
        }
        const Vec p{points[at] - o.x, points[at + 1] - o.y};
        if (op == moveOp) {
            emit(false);
            start = last = p;
            open = true;
            at += 2;
            continue;
        }
        if (!open) {
            // cairo starts a subpath at the current point after a close.
            start = last;
            open = true;
        }
        if (op == lineOp) {
            pieces.push_back({false, {0, 0}, {0, 0}, p});
            last = p;
            at += 2;
        } else {
            const Vec c1 = p, c2{points[at + 2] - o.x, points[at + 3] - o.y};
            const Vec end{points[at + 4] - o.x, points[at + 5] - o.y};
            addCurvePieces(last, c1, c2, end, box, chordTolerance, 0, pieces);
            last = end;
            at += 6;
        }
    }
    emit(false);
    cairo_set_matrix(cr, &m);
}
