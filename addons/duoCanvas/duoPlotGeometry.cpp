#include "duoPlotGeometry.h"

#include <algorithm>
#include <cmath>

using ClipperLib::cInt;
using ClipperLib::IntPoint;

IntPoint duoPlotToUnits(duoPlotPoint p) {
    return IntPoint(cInt(std::llround(p.x * duoPlotUnitsPerMm)),
                    cInt(std::llround(p.y * duoPlotUnitsPerMm)));
}

duoPlotPoint duoPlotToMm(IntPoint p) {
    return {double(p.X) / duoPlotUnitsPerMm, double(p.Y) / duoPlotUnitsPerMm};
}

duoPlotPaths duoPlotRectangle(const duoPlotBox& box) {
    return {{duoPlotToUnits({box.x0, box.y0}), duoPlotToUnits({box.x1, box.y0}),
             duoPlotToUnits({box.x1, box.y1}), duoPlotToUnits({box.x0, box.y1})}};
}

duoPlotBox duoPlotBounds(const duoPlotPaths& paths) {
    duoPlotBox box{1, 1, 0, 0};
    bool first = true;
    for (const duoPlotPath& path : paths)
        for (IntPoint p : path) {
            const duoPlotPoint q = duoPlotToMm(p);
            if (first) {
                box = {q.x, q.y, q.x, q.y};
                first = false;
            }
            box.x0 = std::min(box.x0, q.x);
            box.y0 = std::min(box.y0, q.y);
            box.x1 = std::max(box.x1, q.x);
            box.y1 = std::max(box.y1, q.y);
        }
    return box;
}

duoPlotPoint duoPlotInside(duoPlotPoint p, const duoPlotBox& box) {
    // fmin and fmax take a NaN (an overflow's inf - inf) to the box's edge.
    return {std::fmax(box.x0, std::fmin(box.x1, p.x)), std::fmax(box.y0, std::fmin(box.y1, p.y))};
}

bool duoPlotFinite(const duoPlotLine& line) {
    for (duoPlotPoint p : line)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

namespace {

bool finitePoint(duoPlotPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The part [t0, t1] of the segment a-b inside the box, and the box's side
// (0 to 3: x0, x1, y0, y1) each end lies on, -1 for the segment's own end;
// false when none of it is inside.
bool cutSegment(duoPlotPoint a, duoPlotPoint b, const duoPlotBox& box, double& t0, double& t1,
                int& side0, int& side1) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
    t0 = 0;
    t1 = 1;
    side0 = side1 = -1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t0)
                t0 = r, side0 = i;
        } else if (r < t1)
            t1 = r, side1 = i;
        if (t0 > t1)
            return false;
    }
    return true;
}

// The point t along a-b, on the box's side when it is on one: its
// coordinate there is the side's exactly, and the other is found from the
// crossing, not from t, which loses all precision when a and b are far
// apart (a line from -1e300 to 1e300).
duoPlotPoint along(duoPlotPoint a, duoPlotPoint b, double t, int side, const duoPlotBox& box) {
    if (side < 0)
        return t <= 0 ? a : b;
    duoPlotPoint p;
    if (side < 2) {
        p.x = side == 0 ? box.x0 : box.x1;
        p.y = a.y + (b.y - a.y) * ((p.x - a.x) / (b.x - a.x));
    } else {
        p.y = side == 2 ? box.y0 : box.y1;
        p.x = a.x + (b.x - a.x) * ((p.y - a.y) / (b.y - a.y));
    }
    return duoPlotInside(p, box);
}

} // namespace

std::vector<duoPlotLine> duoPlotCutLine(const duoPlotLine& line, const duoPlotBox& box) {
    std::vector<duoPlotLine> pieces;
    duoPlotLine run;
    auto flush = [&] {
        if (run.size() >= 2)
            pieces.push_back(std::move(run));
        run.clear();
    };
    for (size_t i = 1; i < line.size(); ++i) {
        const duoPlotPoint a = line[i - 1], b = line[i];
        if (!finitePoint(a) || !finitePoint(b)) {
            flush();
            continue;
        }
        // Past 2^1000 the differences overflow; a power of two scales the
        // segment and the box down exactly, and the cut is the same.
        const double largest = std::max(std::max(std::abs(a.x), std::abs(a.y)),
                                        std::max(std::abs(b.x), std::abs(b.y)));
        const double scale = largest > 0x1p1000 ? 0x1p-64 : 1;
        const duoPlotPoint sa{a.x * scale, a.y * scale}, sb{b.x * scale, b.y * scale};
        const duoPlotBox sbox{box.x0 * scale, box.y0 * scale, box.x1 * scale, box.y1 * scale};
        double t0, t1;
        int side0, side1;
        if (!cutSegment(sa, sb, sbox, t0, t1, side0, side1)) {
            flush();
            continue;
        }
        auto point = [&](double t, int side) {
            const duoPlotPoint p = along(sa, sb, t, side, sbox);
            return duoPlotInside({p.x / scale, p.y / scale}, box);
        };
        if (side0 >= 0)
            flush();
        if (run.empty())
            run.push_back(point(t0, side0));
        run.push_back(point(t1, side1));
        if (side1 >= 0)
            flush();
    }
    flush();
    return pieces;
}

namespace {

// One side of the box: inside(p) and where the segment a-b crosses it.
template <typename Inside, typename Cross>
duoPlotLine cutSide(const duoPlotLine& in, Inside inside, Cross cross) {
    duoPlotLine out;
    if (in.empty())
        return out;
    duoPlotPoint previous = in.back();
    bool previousInside = inside(previous);
    for (duoPlotPoint p : in) {
        const bool pInside = inside(p);
        if (pInside != previousInside)
            out.push_back(cross(previous, p));
        if (pInside)
            out.push_back(p);
        previous = p;
        previousInside = pInside;
    }
    return out;
}

} // namespace

duoPlotLine duoPlotCutContour(const duoPlotLine& contour, const duoPlotBox& box) {
    auto atX = [&box](double x) {
        return [x, &box](duoPlotPoint a, duoPlotPoint b) {
            return duoPlotInside({x, a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x))}, box);
        };
    };
    auto atY = [&box](double y) {
        return [y, &box](duoPlotPoint a, duoPlotPoint b) {
            return duoPlotInside({a.x + (b.x - a.x) * ((y - a.y) / (b.y - a.y)), y}, box);
        };
    };
    duoPlotLine out = contour;
    out = cutSide(
        out, [&](duoPlotPoint p) { return p.x >= box.x0; }, atX(box.x0));
    out = cutSide(
        out, [&](duoPlotPoint p) { return p.x <= box.x1; }, atX(box.x1));
    out = cutSide(
        out, [&](duoPlotPoint p) { return p.y >= box.y0; }, atY(box.y0));
    out = cutSide(
        out, [&](duoPlotPoint p) { return p.y <= box.y1; }, atY(box.y1));
    return out;
}

duoPlotPath duoPlotToPath(const duoPlotLine& line) {
    duoPlotPath path;
    path.reserve(line.size());
    for (duoPlotPoint p : line) {
        const IntPoint q = duoPlotToUnits(p);
        if (path.empty() || !(path.back() == q))
            path.push_back(q);
    }
    return path;
}

duoPlotPaths duoPlotRegion(const duoPlotPaths& subject, const duoPlotPaths* clip,
                           ClipperLib::ClipType type) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    if (clip)
        clipper.AddPaths(*clip, ClipperLib::ptClip, true);
    duoPlotPaths out;
    clipper.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

duoPlotPaths duoPlotCutOpen(const duoPlotPaths& lines, const duoPlotPaths& region,
                            ClipperLib::ClipType type) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(lines, ClipperLib::ptSubject, false);
    clipper.AddPaths(region, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(type, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    duoPlotPaths out;
    ClipperLib::OpenPathsFromPolyTree(tree, out);
    return out;
}

namespace {

// Clipper's own offset of the line.
duoPlotPaths clipperOutline(const duoPlotPath& line, bool closed, double halfWidth, int cap,
                            int join, double miterLimit, double arcTolerance) {
    const ClipperLib::JoinType joins[] = {ClipperLib::jtMiter, ClipperLib::jtRound,
                                          ClipperLib::jtSquare};
    const ClipperLib::EndType caps[] = {ClipperLib::etOpenButt, ClipperLib::etOpenRound,
                                        ClipperLib::etOpenSquare};
    ClipperLib::ClipperOffset offset(std::isfinite(miterLimit) ? std::max(miterLimit, 1.0) : 10,
                                     arcTolerance);
    const ClipperLib::EndType end = closed ? ClipperLib::etClosedLine : caps[std::clamp(cap, 0, 2)];
    if (line.size() == 1) {
        // A dot: Clipper offsets a lone point only as a round or square cap.
        if (end == ClipperLib::etOpenButt || end == ClipperLib::etClosedLine)
            return {};
    }
    offset.AddPath(line, joins[std::clamp(join, 0, 2)], end);
    duoPlotPaths out;
    offset.Execute(out, halfWidth);
    return out;
}

// The pieces of a stroke as cairo draws it: each segment's quad, each
// join's wedge on the outer side of the turn (a bevel's triangle, a mitre's
// quad while its length is within the limit, else a bevel, as
// libs/kit/internal/kitStroke.h does; a round join's pie) and each end's
// cap, every piece turned positive so Clipper's union of them fills the
// whole stroke.
class StrokePieces {
  public:
    StrokePieces(double halfWidth, double arcTolerance)
        : h(halfWidth), arcStep(2 * std::acos(std::max(-1.0, 1 - arcTolerance / halfWidth))) {
        if (!(arcStep > 0.05))
            arcStep = 0.05;
    }

    void segment(const IntPoint& a, const IntPoint& b) {
        const Direction d = direction(a, b);
        add({at(a, d.nx, d.ny, h), at(b, d.nx, d.ny, h), at(b, d.nx, d.ny, -h),
             at(a, d.nx, d.ny, -h)});
    }

    // At p, from the segment arriving along in to the one leaving along out.
    void joint(const IntPoint& p, const IntPoint& from, const IntPoint& to, int join,
               double miterLimit) {
        const Direction in = direction(from, p), out = direction(p, to);
        const double cross = in.dx * out.dy - in.dy * out.dx;
        const double dot = in.dx * out.dx + in.dy * out.dy;
        if (std::abs(cross) <= 1e-12 && dot > 0)
            return;
        // The outer side: against the turn.
        const double side = cross > 0 ? -h : h;
        const IntPoint a = at(p, in.nx, in.ny, side), b = at(p, out.nx, out.ny, side);
        if (join == 1) {
            pie(p, std::atan2(in.ny * side, in.nx * side), std::atan2(out.ny * side, out.nx * side),
                cross > 0 ? -1 : 1);
            return;
        }
        const double onePlusDot = 1 + dot;
        if (join == 0 && onePlusDot > 1e-12 && 2 <= miterLimit * miterLimit * onePlusDot) {
            const double mx = (in.nx + out.nx) / onePlusDot, my = (in.ny + out.ny) / onePlusDot;
            add({p, a, at(p, mx, my, side), b});
            return;
        }
        add({p, a, b});
    }

    // The cap at end, the line running from towards to it (butt: none).
    void cap(const IntPoint& end, const IntPoint& towards, int kind) {
        const Direction d = direction(towards, end);
        if (kind == 2)
            add({at(end, d.nx, d.ny, h), at(end, d.nx, d.ny, -h),
                 IntPoint(cInt(std::llround(double(end.X) - d.nx * h + d.dx * h)),
                          cInt(std::llround(double(end.Y) - d.ny * h + d.dy * h))),
                 IntPoint(cInt(std::llround(double(end.X) + d.nx * h + d.dx * h)),
                          cInt(std::llround(double(end.Y) + d.ny * h + d.dy * h)))});
        else if (kind == 1) {
            const double start = std::atan2(d.ny, d.nx);
            pie(end, start, start - M_PI, -1);
        }
    }

    duoPlotPaths unite() {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(pieces, ClipperLib::ptSubject, true);
        duoPlotPaths out;
        clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        return out;
    }

  private:
    struct Direction {
        double dx, dy, nx, ny;
    };
    double h, arcStep;
    duoPlotPaths pieces;

    static Direction direction(const IntPoint& a, const IntPoint& b) {
        const double dx = double(b.X - a.X), dy = double(b.Y - a.Y), l = std::hypot(dx, dy);
        return {dx / l, dy / l, -dy / l, dx / l};
    }
    static IntPoint at(const IntPoint& p, double nx, double ny, double distance) {
        return IntPoint(cInt(std::llround(double(p.X) + nx * distance)),
                        cInt(std::llround(double(p.Y) + ny * distance)));
    }
    // The pie at p from angle a0 to a1, turning the way given (+1: angles
    // growing), the short way round up to half a turn.
    void pie(const IntPoint& p, double a0, double a1, int turn) {
        double sweep = a1 - a0;
        if (turn > 0)
            while (sweep < 0)
                sweep += 2 * M_PI;
        else
            while (sweep > 0)
                sweep -= 2 * M_PI;
        const int steps = std::max(1, int(std::ceil(std::abs(sweep) / arcStep)));
        duoPlotPath path{p};
        for (int i = 0; i <= steps; ++i) {
            const double a = a0 + sweep * i / steps;
            path.push_back(at(p, std::cos(a), std::sin(a), h));
        }
        add(std::move(path));
    }
    void add(duoPlotPath path) {
        if (!ClipperLib::Orientation(path))
            std::reverse(path.begin(), path.end());
        pieces.push_back(std::move(path));
    }
};

// Whether Clipper's own offset draws these joins as cairo does: round
// joins, and mitres within the limit at every corner; Clipper squares off a
// bevel, and a mitre past its limit, where cairo bevels.
bool clipperJoinsMatch(const duoPlotPath& line, bool closed, int join, double miterLimit) {
    if (join == 1)
        return true;
    if (join == 2)
        return false;
    const size_t n = line.size();
    for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        const IntPoint& p = line[i];
        const IntPoint& from = line[(i + n - 1) % n];
        const IntPoint& to = line[(i + 1) % n];
        const double ax = double(p.X - from.X), ay = double(p.Y - from.Y);
        const double bx = double(to.X - p.X), by = double(to.Y - p.Y);
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        if (la == 0 || lb == 0)
            continue;
        const double dot = (ax * bx + ay * by) / (la * lb);
        if (!(2 <= miterLimit * miterLimit * (1 + dot)))
            return false;
    }
    return true;
}

// The line without repeated points (and, closed, without its last point
// repeating its first).
duoPlotPath withoutRepeats(const duoPlotPath& line, bool closed) {
    duoPlotPath out;
    for (const IntPoint& p : line)
        if (out.empty() || !(p == out.back()))
            out.push_back(p);
    if (closed)
        while (out.size() > 1 && out.back() == out.front())
            out.pop_back();
    return out;
}

} // namespace

duoPlotPaths duoPlotStrokeOutline(const duoPlotPath& given, bool closed, double halfWidth, int cap,
                                  int join, double miterLimit, double arcTolerance) {
    join = std::clamp(join, 0, 2);
    cap = std::clamp(cap, 0, 2);
    miterLimit = std::isfinite(miterLimit) ? std::max(miterLimit, 1.0) : 10;
    const duoPlotPath line = withoutRepeats(given, closed);
    // Through two points a closed line goes there and back, which cairo
    // draws as the open segment.
    if (closed && line.size() == 2) {
        closed = false;
        // Its turns at both ends are bevels of nothing, or round.
        cap = join == 1 ? 1 : 0;
    }
    if (line.size() >= 2 && !clipperJoinsMatch(line, closed, join, miterLimit)) {
        StrokePieces pieces(halfWidth, arcTolerance);
        const size_t n = line.size();
        for (size_t i = 0; i + 1 < n; ++i)
            pieces.segment(line[i], line[i + 1]);
        if (closed)
            pieces.segment(line[n - 1], line[0]);
        for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
            pieces.joint(line[i], line[(i + n - 1) % n], line[(i + 1) % n], join, miterLimit);
        if (!closed) {
            pieces.cap(line[0], line[1], cap);
            pieces.cap(line[n - 1], line[n - 2], cap);
        }
        return pieces.unite();
    }
    return clipperOutline(line.empty() ? given : line, closed, halfWidth, cap, join, miterLimit,
                          arcTolerance);
}

duoPlotPaths duoPlotHatch(const duoPlotPaths& region, double spacing, double degrees) {
    duoPlotPaths out;
    if (!(spacing > 0) || region.empty())
        return out;
    const double radians = degrees * M_PI / 180;
    const double c = std::cos(radians), s = std::sin(radians);
    // In the turned frame (u along the hatch, v across it) each hatch line is
    // v = k * spacing.
    struct Edge {
        double u0, v0, u1, v1;
        int winding;
    };
    std::vector<Edge> edges;
    double vMin = INFINITY, vMax = -INFINITY;
    for (const duoPlotPath& path : region) {
        const size_t n = path.size();
        for (size_t i = 0; i < n; ++i) {
            const IntPoint a = path[i], b = path[(i + 1) % n];
            const double au = a.X * c + a.Y * s, av = -a.X * s + a.Y * c;
            const double bu = b.X * c + b.Y * s, bv = -b.X * s + b.Y * c;
            if (av == bv)
                continue;
            if (av < bv)
                edges.push_back({au, av, bu, bv, 1});
            else
                edges.push_back({bu, bv, au, av, -1});
            vMin = std::min(vMin, std::min(av, bv));
            vMax = std::max(vMax, std::max(av, bv));
        }
    }
    if (edges.empty())
        return out;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.v0 < b.v0; });
    struct Crossing {
        double u;
        int winding;
    };
    std::vector<Crossing> crossings;
    std::vector<size_t> active;
    size_t next = 0;
    bool forward = true;
    for (double k = std::ceil(vMin / spacing); k * spacing < vMax; ++k) {
        const double v = k * spacing;
        while (next < edges.size() && edges[next].v0 <= v)
            active.push_back(next++);
        crossings.clear();
        size_t kept = 0;
        for (size_t e : active) {
            const Edge& edge = edges[e];
            if (edge.v1 <= v)
                continue;
            active[kept++] = e;
            const double t = (v - edge.v0) / (edge.v1 - edge.v0);
            crossings.push_back({edge.u0 + (edge.u1 - edge.u0) * t, edge.winding});
        }
        active.resize(kept);
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.u < b.u; });
        const size_t first = out.size();
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].winding;
            if (winding == 0 || crossings[i + 1].u <= crossings[i].u)
                continue;
            auto back = [&](double u) {
                return IntPoint(cInt(std::llround(u * c - v * s)),
                                cInt(std::llround(u * s + v * c)));
            };
            // Runs that only touch are one line.
            if (out.size() > first && out.back().back() == back(crossings[i].u))
                out.back().back() = back(crossings[i + 1].u);
            else
                out.push_back({back(crossings[i].u), back(crossings[i + 1].u)});
        }
        // Every other line backwards, so a row of lines is drawn to and fro.
        if (!forward) {
            std::reverse(out.begin() + long(first), out.end());
            for (size_t i = first; i < out.size(); ++i)
                std::reverse(out[i].begin(), out[i].end());
        }
        forward = !forward;
    }
    return out;
}
