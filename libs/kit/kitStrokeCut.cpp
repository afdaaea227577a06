#include "kitStrokeCut.h"

#include "kitBatch.h"
#include "kitMath.h"

#include <algorithm>
#include <cmath>

namespace {

// The cut lies this far outside the viewport, so the edges it makes cover
// no pixel of it.
const double cutMargin = 8.0;
// Triangles within this many pixels of the viewport go to GL as they came:
// GL clips them cheaply, and an ordinary stroke keeps its very vertices.
const double keptReach = 1024.0;

struct Point {
    double x, y;
};

struct Box {
    double x0, y0, x1, y1;
};

// The window map of the plane and its inverse, both affine.
struct WindowMap {
    double ax[3], ay[3];
    double ix[3], iy[3];

    Point toWindow(float x, float y) const {
        return {ax[0] * x + ax[1] * y + ax[2], ay[0] * x + ay[1] * y + ay[2]};
    }
    void toDrawing(const Point& p, float& x, float& y) const {
        x = static_cast<float>(ix[0] * p.x + ix[1] * p.y + ix[2]);
        y = static_cast<float>(iy[0] * p.x + iy[1] * p.y + iy[2]);
    }
};

bool windowMap(WindowMap& map) {
    const kit::WindowRows rows = kit::windowRowsOf(
        kit::currentModelview(), kit::currentProjection(), kit::currentViewport());
    if (!rows.affine)
        return false;
    std::copy(rows.ax, rows.ax + 3, map.ax);
    std::copy(rows.ay, rows.ay + 3, map.ay);
    const double det = map.ax[0] * map.ay[1] - map.ax[1] * map.ay[0];
    if (!(det != 0.0) || !std::isfinite(det))
        return false;
    map.ix[0] = map.ay[1] / det;
    map.ix[1] = -map.ax[1] / det;
    map.iy[0] = -map.ay[0] / det;
    map.iy[1] = map.ax[0] / det;
    map.ix[2] = -(map.ix[0] * map.ax[2] + map.ix[1] * map.ay[2]);
    map.iy[2] = -(map.iy[0] * map.ax[2] + map.iy[1] * map.ay[2]);
    return std::isfinite(map.ix[0] + map.ix[1] + map.ix[2] + map.iy[0] + map.iy[1] + map.iy[2]);
}

bool finite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Whether the simple polygon of n points holds every corner of the box: it
// does where they lie on the inner side of every edge.
bool holdsBox(const Point* v, int n, const Box& box) {
    const Point corners[4] = {
        {box.x0, box.y0}, {box.x1, box.y0}, {box.x0, box.y1}, {box.x1, box.y1}};
    // Every corner on the inner side of every edge, which the polygon's
    // turn (twice its signed area) tells.
    double turn = 0.0;
    for (int e = 0; e < n; ++e)
        turn += v[e].x * v[(e + 1) % n].y - v[(e + 1) % n].x * v[e].y;
    for (int e = 0; e < n; ++e) {
        const Point& from = v[e];
        const Point& to = v[(e + 1) % n];
        for (const Point& p : corners) {
            const double side = (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
            if (!(side * turn > 0.0))
                return false;
        }
    }
    return true;
}

// The quad two triangles make when they share an edge, the second's third
// corner beyond it (as a stroke's segment is cut along its diagonal): its
// four corners in order, or false.
bool quadOf(const float* t, const float* u, const Point* tw, const Point* uw, Point* quad) {
    auto same = [](const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1]; };
    for (int i = 0; i < 3; ++i) {
        // The edge of t from corner i to i + 1, and its corner left out.
        const float* p = t + 2 * i;
        const float* q = t + 2 * ((i + 1) % 3);
        int shared = 0, other = -1;
        for (int k = 0; k < 3; ++k) {
            if (same(u + 2 * k, p) || same(u + 2 * k, q))
                ++shared;
            else
                other = k;
        }
        // The two triangles on either side of the shared edge.
        const Point &from = tw[i], &to = tw[(i + 1) % 3];
        auto side = [&](const Point& r) {
            return (to.x - from.x) * (r.y - from.y) - (to.y - from.y) * (r.x - from.x);
        };
        if (shared == 2 && other >= 0 && side(tw[(i + 2) % 3]) * side(uw[other]) < 0.0) {
            quad[0] = tw[(i + 2) % 3];
            quad[1] = tw[i];
            quad[2] = uw[other];
            quad[3] = tw[(i + 1) % 3];
            return true;
        }
    }
    return false;
}

// One step of Sutherland and Hodgman's clipping: the convex polygon in, of
// n points, less what lies past bound on axis (0: x, 1: y), below it when
// keepBelow, above it otherwise. Returns the points written to out.
int cutBySide(const Point* in, int n, Point* out, int axis, double bound, bool keepBelow) {
    auto coord = [axis](const Point& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const Point& p) { return keepBelow ? coord(p) <= bound : coord(p) >= bound; };
    int written = 0;
    for (int i = 0; i < n; ++i) {
        const Point& from = in[i];
        const Point& to = in[(i + 1) % n];
        const bool fromIn = inside(from), toIn = inside(to);
        if (fromIn)
            out[written++] = from;
        if (fromIn != toIn) {
            const double t = (bound - coord(from)) / (coord(to) - coord(from));
            Point cut{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
            (axis == 0 ? cut.x : cut.y) = bound;
            out[written++] = cut;
        }
    }
    return written;
}

// A piece of the stroke in window pixels, a convex polygon: where its
// points start in the pieces' list, how many, and the rows it spans.
struct Piece {
    size_t first;
    int count;
    double bottom, top;
};

double areaOf(const Point* v, int n) {
    double twice = 0.0;
    for (int e = 0; e < n; ++e)
        twice += v[e].x * v[(e + 1) % n].y - v[(e + 1) % n].x * v[e].y;
    return 0.5 * std::fabs(twice);
}

// Where the pieces, together, overlap the viewport this many times over,
// their union is worked out here, row by row, and drawn as it is: a
// stroke of thousands of segments all crossing the window would otherwise
// fill it thousands of times.
const double overdrawLimit = 8.0;

// The viewport's pixels whose centres some piece covers, as a rectangle
// (x0, y0, x1, y1, in window pixels) for each run of them along a row.
void coveredRuns(const std::vector<Point>& points, const std::vector<Piece>& pieces,
                 const int* viewport, std::vector<int>& counts, std::vector<double>& runs) {
    const int width = viewport[2];
    counts.assign(size_t(width) + 1, 0);
    for (int row = 0; row < viewport[3]; ++row) {
        const double y = viewport[1] + row + 0.5;
        std::fill(counts.begin(), counts.end(), 0);
        for (const Piece& piece : pieces) {
            if (!(piece.bottom <= y && y < piece.top))
                continue;
            // The convex piece across the row's centre line.
            double from = HUGE_VAL, to = -HUGE_VAL;
            const Point* v = &points[piece.first];
            for (int e = 0; e < piece.count; ++e) {
                const Point& a = v[e];
                const Point& b = v[(e + 1) % piece.count];
                if ((a.y <= y) == (b.y <= y))
                    continue;
                const double x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
                from = std::min(from, x);
                to = std::max(to, x);
            }
            // The columns whose centres lie from `from` up to `to`.
            const double first = std::ceil(from - 0.5 - viewport[0]),
                         end = std::ceil(to - 0.5 - viewport[0]);
            const int a = int(std::clamp(first, 0.0, double(width)));
            const int b = int(std::clamp(end, 0.0, double(width)));
            if (a < b) {
                ++counts[size_t(a)];
                --counts[size_t(b)];
            }
        }
        int depth = 0, start = -1;
        for (int column = 0; column <= width; ++column) {
            depth += counts[size_t(column)];
            const bool covered = column < width && depth > 0;
            if (covered && start < 0)
                start = column;
            if (!covered && start >= 0) {
                runs.insert(runs.end(), {double(viewport[0] + start), y - 0.5,
                                         double(viewport[0] + column), y + 0.5});
                start = -1;
            }
        }
    }
}

} // namespace

namespace kit {

void cutStrokeToWindow(std::vector<float>& triangles) {
    const size_t count = triangles.size() / 6;
    if (count == 0)
        return;
    WindowMap map;
    if (!windowMap(map))
        return;
    const int* viewport = currentViewport();
    const Box cut{viewport[0] - cutMargin, viewport[1] - cutMargin,
                  viewport[0] + viewport[2] + cutMargin, viewport[1] + viewport[3] + cutMargin};
    const Box kept{viewport[0] - keptReach, viewport[1] - keptReach,
                   viewport[0] + viewport[2] + keptReach, viewport[1] + viewport[3] + keptReach};

    // Made once, cleared rather than freed.
    static std::vector<float> out;
    static std::vector<Point> points;
    static std::vector<Piece> pieces;
    out.clear();
    points.clear();
    pieces.clear();
    bool changed = false;
    // The pieces' areas inside the cut, summed.
    double overlap = 0.0;
    Point corner[3], previous[3];
    for (size_t t = 0; t < count; ++t) {
        const float* xy = &triangles[6 * t];
        std::copy(corner, corner + 3, previous);
        for (int k = 0; k < 3; ++k)
            corner[k] = map.toWindow(xy[2 * k], xy[2 * k + 1]);
        const double left = std::min({corner[0].x, corner[1].x, corner[2].x}),
                     right = std::max({corner[0].x, corner[1].x, corner[2].x}),
                     bottom = std::min({corner[0].y, corner[1].y, corner[2].y}),
                     top = std::max({corner[0].y, corner[1].y, corner[2].y});
        // A corner GL could not place either is left to GL as it came.
        if (!finite(corner[0]) || !finite(corner[1]) || !finite(corner[2])) {
            out.insert(out.end(), xy, xy + 6);
            continue;
        }
        if (right < cut.x0 || left > cut.x1 || top < cut.y0 || bottom > cut.y1) {
            changed = true;
            continue;
        }
        Point quad[4];
        if (holdsBox(corner, 3, cut) ||
            (t > 0 && quadOf(xy - 6, xy, previous, corner, quad) && holdsBox(quad, 4, cut))) {
            // Every pixel is covered: the box alone shows all of it.
            const Point box[4] = {
                {cut.x0, cut.y0}, {cut.x1, cut.y0}, {cut.x1, cut.y1}, {cut.x0, cut.y1}};
            float b[8];
            for (int k = 0; k < 4; ++k)
                map.toDrawing(box[k], b[2 * k], b[2 * k + 1]);
            triangles.assign(
                {b[0], b[1], b[2], b[3], b[4], b[5], b[0], b[1], b[4], b[5], b[6], b[7]});
            return;
        }
        // The triangle cut by the box's four sides: at most seven corners.
        Point a[8], b[8];
        int n = 3;
        std::copy(corner, corner + 3, a);
        n = cutBySide(a, n, b, 0, cut.x0, false);
        n = cutBySide(b, n, a, 0, cut.x1, true);
        n = cutBySide(a, n, b, 1, cut.y0, false);
        n = cutBySide(b, n, a, 1, cut.y1, true);
        if (n >= 3) {
            pieces.push_back({points.size(), n, bottom, top});
            points.insert(points.end(), a, a + n);
            overlap += areaOf(a, n);
        }
        if (left >= kept.x0 && right <= kept.x1 && bottom >= kept.y0 && top <= kept.y1) {
            out.insert(out.end(), xy, xy + 6);
            continue;
        }
        changed = true;
        float first[2], prev[2], next[2];
        if (n < 3)
            continue;
        map.toDrawing(a[0], first[0], first[1]);
        map.toDrawing(a[1], prev[0], prev[1]);
        for (int k = 2; k < n; ++k) {
            map.toDrawing(a[k], next[0], next[1]);
            out.insert(out.end(), {first[0], first[1], prev[0], prev[1], next[0], next[1]});
            prev[0] = next[0];
            prev[1] = next[1];
        }
    }
    if (overlap > overdrawLimit * (cut.x1 - cut.x0) * (cut.y1 - cut.y0)) {
        static std::vector<int> counts;
        static std::vector<double> runs;
        runs.clear();
        coveredRuns(points, pieces, viewport, counts, runs);
        triangles.clear();
        for (size_t r = 0; r < runs.size(); r += 4) {
            float q[8];
            map.toDrawing({runs[r], runs[r + 1]}, q[0], q[1]);
            map.toDrawing({runs[r + 2], runs[r + 1]}, q[2], q[3]);
            map.toDrawing({runs[r + 2], runs[r + 3]}, q[4], q[5]);
            map.toDrawing({runs[r], runs[r + 3]}, q[6], q[7]);
            triangles.insert(triangles.end(), {q[0], q[1], q[2], q[3], q[4], q[5], q[0], q[1], q[4],
                                               q[5], q[6], q[7]});
        }
        return;
    }
    if (changed)
        triangles.swap(out);
}

} // namespace kit
