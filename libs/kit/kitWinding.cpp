#include "kitWinding.h"

#include "ofConstants.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Clipper works in integers. The points are scaled by a power of two that
// brings the largest magnitude just under 2^29: every bit a float holds
// survives, and Clipper stays within the range it computes without 128-bit
// products.
double scaleFor(const float* xy, int points) {
    float largest = 0.0f;
    for (int i = 0; i < 2 * points; ++i)
        if (std::isfinite(xy[i]))
            largest = std::max(largest, std::fabs(xy[i]));
    if (largest == 0.0f)
        return 0.0;
    int exponent = 0;
    std::frexp(largest, &exponent);
    return std::ldexp(1.0, 29 - exponent);
}

void toPaths(const float* xy, const int* ends, int contours, double scale, Paths& paths) {
    paths.clear();
    paths.resize(std::size_t(contours));
    int start = 0;
    for (int c = 0; c < contours; ++c) {
        Path& path = paths[std::size_t(c)];
        for (int i = start; i < ends[c]; ++i) {
            const float x = xy[2 * i], y = xy[2 * i + 1];
            if (std::isfinite(x) && std::isfinite(y))
                path.emplace_back(cInt(std::llround(x * scale)), cInt(std::llround(y * scale)));
        }
        start = ends[c];
    }
}

// The rectangle round all the paths, one unit out, wound with positive
// area when positive: added to the paths, it moves every winding number
// inside it by one.
Path around(const Paths& paths, bool positive) {
    cInt left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    for (const Path& path : paths)
        for (const IntPoint& p : path) {
            if (first) {
                left = right = p.X;
                top = bottom = p.Y;
                first = false;
            }
            left = std::min(left, p.X);
            right = std::max(right, p.X);
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
    Path box{
        {left - 1, top - 1}, {right + 1, top - 1}, {right + 1, bottom + 1}, {left - 1, bottom + 1}};
    if (!positive)
        std::reverse(box.begin(), box.end());
    return box;
}

void unite(const Paths& paths, ClipperLib::PolyFillType rule, Paths& result) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, result, rule, rule);
}

// Winding numbers of 2 or more and of -2 or less: the paths with the
// winding moved down by one filled where positive, and moved up by one
// filled where negative. The two regions never meet.
void absAtLeastTwo(Paths& paths, Paths& result) {
    const Path box = around(paths, false);
    paths.push_back(box);
    unite(paths, ClipperLib::pftPositive, result);
    paths.back().assign(box.rbegin(), box.rend());
    Paths part;
    unite(paths, ClipperLib::pftNegative, part);
    result.insert(result.end(), part.begin(), part.end());
}

} // namespace

void nonZeroFill(const float* xy, const int* ends, int contours, int mode,
                 std::vector<float>& outXY, std::vector<int>& outEnds) {
    outXY.clear();
    outEnds.clear();
    const int points = contours > 0 ? ends[contours - 1] : 0;
    const double scale = scaleFor(xy, points);
    if (scale == 0.0)
        return;
    Paths paths, result;
    toPaths(xy, ends, contours, scale, paths);
    switch (mode) {
    case OF_POLY_WINDING_POSITIVE:
        unite(paths, ClipperLib::pftPositive, result);
        break;
    case OF_POLY_WINDING_NEGATIVE:
        unite(paths, ClipperLib::pftNegative, result);
        break;
    case OF_POLY_WINDING_ABS_GEQ_TWO:
        absAtLeastTwo(paths, result);
        break;
    case OF_POLY_WINDING_NONZERO:
        unite(paths, ClipperLib::pftNonZero, result);
        break;
    default:
        unite(paths, ClipperLib::pftEvenOdd, result);
        break;
    }
    for (const Path& path : result) {
        for (const IntPoint& p : path) {
            outXY.push_back(float(double(p.X) / scale));
            outXY.push_back(float(double(p.Y) / scale));
        }
        outEnds.push_back(int(outXY.size() / 2));
    }
}

} // namespace kit
