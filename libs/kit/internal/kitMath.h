#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

// The numbers the kit and the canvas must agree on, each written once: the
// screen is drawn by the kit and mirrored into files by the canvas, and a
// fact held twice would let the window and the file drift apart by the
// difference. Pure arithmetic, with no GL and no cairo, so the canvas's
// file side (built without GL) uses it too. Belongs to the kit, which must
// not depend on the canvas; not part of the public interface.
namespace kit {

// ---- transforms ----

// The most the 2 x 2 part {a, b; c, d} of a transform stretches a length
// in any direction: its largest singular value. Bounds how far a chord may
// stray from its curve on screen, how wide a stroke reaches and how large
// a glyph is scaled. In the number type the caller works in: the kit's
// float steps make its pixels, the canvas's doubles its pages.
template <typename T> inline T largestStretch(T a, T b, T c, T d) {
    const T sum = a * a + b * b + c * c + d * d;
    const T det = a * d - b * c;
    const T spread = std::sqrt(std::max(T(0), sum * sum - T(4) * det * det));
    return std::sqrt((sum + spread) / T(2));
}

// How many device pixels one unit of the outline's coordinates spans, from
// the 2 x 2 part {a, b; c, d} of the transform. area: the square root of the
// determinant's size, the mean scale, which says whether a stroke is wider
// than a pixel (GL draws it as a line then, and a recording of the kit's
// drawing must tell the same). largest: largestStretch.
struct DeviceScale {
    float area;
    float largest;
};

inline DeviceScale deviceScaleOf(float a, float b, float c, float d) {
    return {std::sqrt(std::fabs(a * d - b * c)), largestStretch(a, b, c, d)};
}

// GL's fixed pipeline from the drawing's coordinates to the window, for a
// point (x, y, 0, 1): the modelview and projection (column by column, in
// whatever precision they were read) to clip coordinates, then the
// viewport {x, y, width, height} to window pixels (y up). The kit's text,
// its fills and its batch's footprints, and the canvas's screen text, all
// place points through it, so they agree on where a point lands.
template <typename M, typename P>
inline void clipOf(const M* modelview, const P* projection, double x, double y, double clip[4]) {
    double eye[4];
    for (int r = 0; r < 4; ++r)
        eye[r] =
            double(modelview[r]) * x + double(modelview[4 + r]) * y + double(modelview[12 + r]);
    for (int r = 0; r < 4; ++r)
        clip[r] = double(projection[r]) * eye[0] + double(projection[4 + r]) * eye[1] +
                  double(projection[8 + r]) * eye[2] + double(projection[12 + r]) * eye[3];
}

// The viewport's step; where w is 0 the position is not finite, which
// each caller meets by its own rule.
inline void windowOfClip(const int* viewport, const double clip[4], double& wx, double& wy) {
    wx = viewport[0] + (clip[0] / clip[3] + 1.0) * viewport[2] / 2.0;
    wy = viewport[1] + (clip[1] / clip[3] + 1.0) * viewport[3] / 2.0;
}

// The same pipeline folded into one map, for a projection that keeps w at
// 1 in z = 0 (every orthographic one): window x = ax . (x, y, 1), window
// y = ay . (x, y, 1). affine is false, and the map of no use, otherwise.
struct WindowRows {
    double ax[3], ay[3];
    bool affine;
};

template <typename M, typename P>
inline WindowRows windowRowsOf(const M* modelview, const P* projection, const int* viewport) {
    // Rows 0, 1 and 3 of projection * modelview, for x, y and w of a point
    // (x, y, 0, 1).
    double pm[4][3];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const int col = c == 2 ? 3 : c;
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(projection[4 * k + r]) * double(modelview[4 * col + k]);
            pm[r][c] = sum;
        }
    WindowRows rows;
    rows.affine = pm[3][0] == 0.0 && pm[3][1] == 0.0 && pm[3][2] == 1.0;
    for (int c = 0; c < 3; ++c) {
        rows.ax[c] =
            0.5 * viewport[2] * pm[0][c] + (c == 2 ? viewport[0] + 0.5 * viewport[2] : 0.0);
        rows.ay[c] =
            0.5 * viewport[3] * pm[1][c] + (c == 2 ? viewport[1] + 0.5 * viewport[3] : 0.0);
    }
    return rows;
}

// The planar part {a, b; c, d; e, f} of a column-major 4 x 4 matrix m
// (x' = a x + c y + e, y' = b x + d y + f), and the map that takes a point
// of from's plane to to's plane: inverse(to) times from. False where to
// cannot be inverted.
struct Planar {
    double a, b, c, d, e, f;
    void apply(float& x, float& y) const {
        const double px = x, py = y;
        x = static_cast<float>(a * px + c * py + e);
        y = static_cast<float>(b * px + d * py + f);
    }
};
inline bool planarBetween(const float* from, const float* to, Planar& out) {
    const double det = double(to[0]) * to[5] - double(to[1]) * to[4];
    if (!(det != 0) || !std::isfinite(det))
        return false;
    // inverse(to) = 1/det {d, -b; -c, a}, translation -inverse . (e, f)
    const double ia = to[5] / det, ib = -to[1] / det, ic = -to[4] / det, id = to[0] / det;
    const double ie = -(ia * to[12] + ic * to[13]), iff = -(ib * to[12] + id * to[13]);
    out.a = ia * from[0] + ic * from[1];
    out.b = ib * from[0] + id * from[1];
    out.c = ia * from[4] + ic * from[5];
    out.d = ib * from[4] + id * from[5];
    out.e = ia * from[12] + ic * from[13] + ie;
    out.f = ib * from[12] + id * from[13] + iff;
    return std::isfinite(out.a + out.b + out.c + out.d + out.e + out.f);
}

// ---- curves ----

// How far a chord may stray from its curve, in device pixels: cairo's
// default flattening tolerance, which the files' readers and the canvas's
// own flattening use, so the kit's chords and the screen's glyph and arc
// outlines stray as far from a curve as the file's do.
const double flatteningTolerance = 0.1;

// The inner controls of a Catmull-Rom segment's Bezier form lie this
// fraction (a sixth, in single precision) of the neighbours' difference
// away, applied as a product: the kit's chords and the numbers in every
// recorded curve are made of this one product, so the screen and the files
// follow the same curve.
const float catmullRomFactor = 0.16666667f;

// ---- pages ----

// A point is a 72nd of an inch: the unit of PDF, PostScript and SVG pages,
// in which pixels per inch are turned into pixels per point.
const double pointsPerInch = 72.0;

// ---- colour ----

// A colour component's full scale: the kit's and the canvas's calls take
// 0-255, GL and cairo 0-1. Each rule below differs from the others on
// purpose, and the call it serves says which it keeps.
const float componentScale = 255.0f;

// A component as a fraction of full scale, neither clamped nor checked
// (ofBackground keeps what it is given, as GL clamps it on clearing), in
// the precision of T: the kit's float, the file's double of the float.
template <typename T> inline T unitOf(float component) {
    return T(component) / T(componentScale);
}

// The same within 0-1, with NaN as 0: the kit's colour and style, and the
// clear colour.
inline float clampedUnitOf(float component) {
    return component > 0.0f ? std::min(unitOf<float>(component), 1.0f) : 0.0f;
}

// A fraction back on the 0-255 scale, as ofGetStyle hands it back.
inline float componentOfUnit(float unit) {
    return unit * componentScale;
}

// A float component as the whole number the kit's calls take: truncated,
// within 0-255, NaN as 0.
inline int wholeComponentOf(float component) {
    if (!(component > 0.0f))
        return 0;
    if (component >= componentScale)
        return int(componentScale);
    return static_cast<int>(component);
}

// Truncation toward zero that stays defined for values no int can hold,
// NaN as 0: the canvas hands its colour on unclamped, as the user gave it,
// and its file side limits it.
inline int truncatedComponentOf(float component) {
    if (std::isnan(component))
        return 0;
    if (component >= static_cast<float>(INT_MAX))
        return INT_MAX;
    if (component <= static_cast<float>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(component);
}

// 0xRRGGBB's components.
struct HexRgb {
    int r, g, b;
};

inline HexRgb hexRgbOf(int hexColor) {
    return {(hexColor >> 16) & 0xff, (hexColor >> 8) & 0xff, hexColor & 0xff};
}

// What a stroke style may hold, the kit's and the file's alike: cairo falls
// into an error state (and loses the recording) on a negative or all-zero
// dash pattern, a non-finite length has no end to walk to, and a mitre
// limit below 1 or not a number mitres nothing a sketch could mean.
const int maxDashPattern = 64;
inline bool dashPatternUsable(const float* pattern, int count, float offset) {
    if (count < 1 || count > maxDashPattern || !std::isfinite(offset))
        return false;
    bool anyOn = false;
    for (int i = 0; i < count; ++i) {
        if (!(pattern[i] >= 0.0f) || !std::isfinite(pattern[i]))
            return false;
        anyOn = anyOn || pattern[i] > 0.0f;
    }
    return anyOn;
}
inline bool miterLimitUsable(float limit) {
    return limit >= 1.0f && std::isfinite(limit);
}

// ---- plotter pens ----

// The pens a plot numbers, as plotters' carousels and drivers count them.
const int maxPen = 1000;

// Why a pen cannot be set to number and widthMm ("" when it can): the one
// check of ofSetPen and duoCanvas::setPen.
inline std::string penRefusal(int number, float widthMm) {
    char why[120];
    if (number < 1 || number > maxPen)
        std::snprintf(why, sizeof why, "pen %d is not one of the pens 1 to %d", number, maxPen);
    else if (!(widthMm > 0.0f) || !std::isfinite(widthMm))
        std::snprintf(why, sizeof why, "a pen's width is more than 0 mm, not %g", double(widthMm));
    else
        return std::string();
    return why;
}

} // namespace kit
