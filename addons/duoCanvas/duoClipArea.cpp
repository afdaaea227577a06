/*
 * Converts outlines to Clipper's whole-number paths, combines them there and converts the result
 * back. duoClipAreaOf turns a flattened cairo path into an area, and the union and intersection
 * take areas and give areas. What Clipper returns is wound so that the non-zero rule fills it,
 * which is why a result can be fed into another call without naming a rule. Cutting to a box stays
 * in doubles and does not go through Clipper.
 */
#include "duoClipArea.h"

#include <clipper.hpp>

#include <cmath>

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Clipper works in whole numbers: a 256th of a unit is finer than any
// reader shows a page, and keeps cairo's whole range (2^23) well inside
// Clipper's.
const double unitsPerPoint = 256.0;

// Coordinates must be finite, as llround has no defined result for the others; duoClipAreaOf
// checks before calling. Rounding is to the nearest 256th: 1.5 becomes 384, and 0.001 becomes 0.
Paths pathsOf(const duoClipPolygons& polygons) {
    Paths out;
    out.reserve(polygons.size());
    for (const auto& polygon : polygons) {
        Path path;
        path.reserve(polygon.size());
        for (const duoClipPoint& p : polygon)
            path.push_back(IntPoint(ClipperLib::cInt(std::llround(p.x * unitsPerPoint)),
                                    ClipperLib::cInt(std::llround(p.y * unitsPerPoint))));
        out.push_back(std::move(path));
    }
    return out;
}

duoClipPolygons polygonsOf(const Paths& paths) {
    duoClipPolygons out;
    out.reserve(paths.size());
    for (const Path& path : paths) {
        std::vector<duoClipPoint> polygon;
        polygon.reserve(path.size());
        for (const IntPoint& p : path)
            polygon.push_back({double(p.X) / unitsPerPoint, double(p.Y) / unitsPerPoint});
        out.push_back(std::move(polygon));
    }
    return out;
}

// Runs one Clipper operation on closed paths. Only the subject's fill rule varies, since the clip
// is an area already made for the non-zero rule; a null clip suits a union, which needs the
// subject alone.
Paths execute(ClipperLib::ClipType type, const Paths& subject, ClipperLib::PolyFillType subjectFill,
              const Paths* clip) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    if (clip != nullptr)
        clipper.AddPaths(*clip, ClipperLib::ptClip, true);
    Paths solution;
    clipper.Execute(type, solution, subjectFill, ClipperLib::pftNonZero);
    return solution;
}

bool isFinite(duoClipPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

duoClipPolygons duoClipAreaOf(const cairo_path_t* flat, cairo_fill_rule_t rule) {
    duoClipPolygons polygons;
    if (flat == nullptr || flat->status != CAIRO_STATUS_SUCCESS)
        return polygons;
    std::vector<duoClipPoint> contour;
    auto endContour = [&] {
        // Fewer than three points enclose nothing, so a lone move or a single line adds no
        // polygon.
        if (contour.size() >= 3)
            polygons.push_back(contour);
        contour.clear();
    };
    // A header's length counts itself and its points, so the step lands on the next header: two
    // entries for a move or a line, one for a close.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t& d = flat->data[i];
        switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO:
            endContour();
            contour.push_back({flat->data[i + 1].point.x, flat->data[i + 1].point.y});
            break;
        case CAIRO_PATH_LINE_TO:
            contour.push_back({flat->data[i + 1].point.x, flat->data[i + 1].point.y});
            break;
        case CAIRO_PATH_CLOSE_PATH:
            // cairo moves to the contour's start after a close.
            endContour();
            break;
        case CAIRO_PATH_CURVE_TO:
            // A flat path has none.
            break;
        }
    }
    // The last contour may end without a close; filling closes it anyway.
    endContour();
    // One non-finite coordinate empties the whole area, and this has to come before pathsOf rounds
    // it.
    for (auto& polygon : polygons)
        for (const duoClipPoint& p : polygon)
            if (!isFinite(p))
                return {};
    // The path's own rule matters only here: of two nested squares wound alike, even-odd leaves a
    // hole and non-zero fills both.
    const ClipperLib::PolyFillType fill =
        rule == CAIRO_FILL_RULE_EVEN_ODD ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
    return polygonsOf(execute(ClipperLib::ctUnion, pathsOf(polygons), fill, nullptr));
}

duoClipPolygons duoClipUnion(const std::vector<duoClipPolygons>& areas) {
    Paths all;
    for (const duoClipPolygons& area : areas) {
        Paths paths = pathsOf(area);
        all.insert(all.end(), paths.begin(), paths.end());
    }
    // Each area wound as one (holes against it), so together the non-zero
    // rule takes every point any of them covers.
    return polygonsOf(execute(ClipperLib::ctUnion, all, ClipperLib::pftNonZero, nullptr));
}

duoClipPolygons duoClipIntersection(const duoClipPolygons& a, const duoClipPolygons& b) {
    const Paths clip = pathsOf(b);
    return polygonsOf(
        execute(ClipperLib::ctIntersection, pathsOf(a), ClipperLib::pftNonZero, &clip));
}

std::vector<duoClipPoint> duoClipCutToBox(const duoClipPoint* xy, int count, double x0, double y0,
                                          double x1, double y1) {
    // Sutherland and Hodgman's cut, edge by edge of the box.
    std::vector<duoClipPoint> in(xy, xy + count), out;
    // Each pass cuts what the last one left, and an empty polygon ends the loop early.
    for (int edge = 0; edge < 4 && !in.empty(); ++edge) {
        auto inside = [&](duoClipPoint p) {
            switch (edge) {
            case 0:
                // Points on the bound count as inside, so a polygon that merely touches the box
                // can come back with repeated points and no area.
                return p.x >= x0;
            case 1:
                return p.x <= x1;
            case 2:
                return p.y >= y0;
            default:
                return p.y <= y1;
            }
        };
        auto crossing = [&](duoClipPoint a, duoClipPoint b) {
            const double bound = edge == 0 ? x0 : edge == 1 ? x1 : edge == 2 ? y0 : y1;
            // Called only when a and b lie on different sides of the bound, so the divisor is not
            // zero. From x = -10 to 30 with x0 = 0, t is 10 / 40 = 0.25.
            const double t = edge < 2 ? (bound - a.x) / (b.x - a.x) : (bound - a.y) / (b.y - a.y);
            return duoClipPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        };
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const duoClipPoint a = in[i], b = in[(i + 1) % in.size()];
            if (inside(a))
                out.push_back(a);
            // The crossing follows a and precedes b, which keeps the outline's order and winding.
            if (inside(a) != inside(b))
                out.push_back(crossing(a, b));
        }
        in.swap(out);
    }
    return in;
}
