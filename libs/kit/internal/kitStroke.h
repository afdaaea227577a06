#pragma once

#include "kitMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Wide outlines as triangles, with the geometry of a cairo stroke: the
// width measured across the path, the style's caps (butt, round, square),
// joins (mitred up to its limit and bevelled past it, round, bevelled) and
// dashes (DashWalker). Pure arithmetic in the outline's
// own coordinates, so the transform applied when the triangles are drawn
// scales and turns width and joins as cairo's CTM does; no GL in it, so it
// can be checked without a window. Not part of the public interface.
namespace kit {

// cairo's default: a join is mitred while 1 / sin(theta / 2), theta the
// angle between the two segments, is at most this, else bevelled.
const float miterLimit = 10.0f;

// The ofDeviceStyle members a stroke's shape depends on (kit::strokeStyleOf); the default is
// cairo's: butt caps, mitres up to miterLimit, solid.
struct StrokeStyle {
    int cap = 0;  // OF_LINE_CAP_*
    int join = 0; // OF_LINE_JOIN_*
    float miterLimit = kit::miterLimit;
    const float* dash = nullptr;
    int dashCount = 0;
    float dashOffset = 0.0f;

    bool dashed() const { return dashCount > 0; }
};

const int capRound = 1, capSquare = 2;
const int joinRound = 1, joinBevel = 2;

// Past this many dashes in one outline the rest of it is drawn solid: a
// pattern of tiny lengths along a huge outline would otherwise make
// geometry without bound.
const int maxDashes = 1 << 16;

// Cuts a polyline into its dashes as cairo does: the pattern (an odd one
// taken twice, the second time with on and off swapped) started offset
// into it, walked along the whole outline through its corners; on a closed
// outline dashed at both its start and its end, the last dash runs on into
// the first. Each dash is an open polyline of its points; a dash of zero
// length is one point with the direction it lies along, which caps alone
// draw.
struct DashWalker {
    // x, y pairs of all dashes, one after the other; dash i runs from
    // ends[i - 1] (0 for the first) up to ends[i], in points.
    std::vector<float> points;
    std::vector<int> ends;
    // Per dash: the unit direction at its start (what a dot is turned by).
    std::vector<float> directions;
    // The whole closed outline was on: one closed dash.
    bool bWholeClosed = false;

    DashWalker() {
        points.reserve(2 * 1024);
        ends.reserve(256);
        directions.reserve(512);
    }

    // xy: count usable points (finite, no repeats), closed as closed says.
    void walk(const float* xy, int count, bool closed, const StrokeStyle& style) {
        points.clear();
        ends.clear();
        directions.clear();
        bWholeClosed = false;
        const int n = style.dashCount;
        double period = 0;
        for (int i = 0; i < n; ++i)
            period += style.dash[i];
        const int steps = n % 2 == 1 ? 2 * n : n;
        if (n % 2 == 1)
            period *= 2;
        if (!(period > 0) || !std::isfinite(period) || count < 2)
            return;
        auto length = [&](int i) { return double(style.dash[i % n]); };
        // Where the offset puts the walk in the pattern, as cairo's
        // _cairo_stroker_dash_start finds it.
        double offset = std::fmod(double(style.dashOffset), period);
        if (offset < 0)
            offset += period;
        int index = 0;
        bool on = true;
        while (offset > 0 && offset >= length(index)) {
            offset -= length(index);
            on = !on;
            index = (index + 1) % steps;
        }
        double remain = length(index) - offset;
        bool open = false, startedOn = on, solid = false;
        const int segmentCount = closed ? count : count - 1;
        for (int sgm = 0; sgm < segmentCount; ++sgm) {
            const int j = (sgm + 1) % count;
            const double x0 = xy[2 * sgm], y0 = xy[2 * sgm + 1];
            const double dx = xy[2 * j] - x0, dy = xy[2 * j + 1] - y0;
            // Points of floats, squared in double: neither overflows.
            const double segment = std::sqrt(dx * dx + dy * dy);
            const float ux = float(dx / segment), uy = float(dy / segment);
            double t = 0;
            for (;;) {
                if (solid)
                    remain = segment - t + 1.0;
                if (remain <= 0) {
                    if (on) {
                        // A dash ends here (a dot, if it had no length).
                        if (!open)
                            begin(float(x0 + dx * t / segment), float(y0 + dy * t / segment), ux,
                                  uy);
                        finish();
                        open = false;
                        if (int(ends.size()) >= maxDashes)
                            solid = true;
                    }
                    on = !on || solid;
                    index = (index + 1) % steps;
                    remain = length(index);
                    continue;
                }
                if (t >= segment)
                    break;
                const double step = std::min(remain, segment - t);
                if (on && !open) {
                    begin(float(x0 + dx * t / segment), float(y0 + dy * t / segment), ux, uy);
                    open = true;
                }
                t += step;
                remain -= step;
                if (on) {
                    const bool atEnd = t >= segment;
                    add(atEnd ? xy[2 * j] : float(x0 + dx * t / segment),
                        atEnd ? xy[2 * j + 1] : float(y0 + dy * t / segment));
                }
                if (t >= segment && remain > 0)
                    break;
            }
        }
        if (open)
            finish();
        if (!closed || !open || !startedOn || ends.size() < 2) {
            if (closed && open && startedOn && ends.size() == 1)
                bWholeClosed = true;
            return;
        }
        // Dashed at both ends of a closed outline: the last dash goes on
        // into the first, which it takes the place of.
        const int lastStart = ends[ends.size() - 2];
        const int firstEnd = ends[0];
        std::vector<float>& merged = scratch;
        merged.assign(points.begin() + 2 * lastStart, points.end());
        merged.insert(merged.end(), points.begin() + 2, points.begin() + 2 * firstEnd);
        // Drop the first and last dashes, then append their union.
        std::vector<float>& middle = scratch2;
        middle.assign(points.begin() + 2 * firstEnd, points.begin() + 2 * lastStart);
        std::vector<int> oldEnds(ends.begin() + 1, ends.end() - 1);
        const float lastUx = directions[directions.size() - 2],
                    lastUy = directions[directions.size() - 1];
        std::vector<float> oldDirections(directions.begin() + 2, directions.end() - 2);
        points.swap(middle);
        ends.clear();
        for (int e : oldEnds)
            ends.push_back(e - firstEnd);
        directions.swap(oldDirections);
        points.insert(points.end(), merged.begin(), merged.end());
        ends.push_back(int(points.size() / 2));
        directions.push_back(lastUx);
        directions.push_back(lastUy);
    }

  private:
    std::vector<float> scratch, scratch2;

    void begin(float x, float y, float ux, float uy) {
        points.push_back(x);
        points.push_back(y);
        directions.push_back(ux);
        directions.push_back(uy);
    }
    void add(float x, float y) {
        points.push_back(x);
        points.push_back(y);
    }
    void finish() { ends.push_back(int(points.size() / 2)); }
};

// Triangles covering the stroke of a polyline. Its buffers are cleared
// rather than freed, so once the largest outline has been stroked, stroking
// stops allocating.
//
// Overlap: each segment's quad ends on the line from its outer corner to
// the point where the two inner edges meet, and the join fills the wedge
// between the quads (plus the mitre's tip), so the pieces tile the stroke
// and a translucent stroke blends once everywhere. Where a segment is too
// short for that inner point (it would lie past half the segment, as on a
// sharp turn between short chords), that join falls back to quads cut
// square at the vertex, which overlap on the inside of the turn only: a
// wedge of at most the width's size, where cairo, filling the stroke's
// outline as one, blends once. Nor does anything keep apart the pieces of
// segments that are not neighbours where the path crosses or nears itself:
// tilesItself says when they cannot meet.
struct Stroker {
    // x, y of three corners per triangle.
    std::vector<float> triangles;

    Stroker() {
        triangles.reserve(6 * 1024);
        points.reserve(2 * 1024);
        segments.reserve(4 * 1024);
        joins.reserve(8 * 1024);
    }

    // Device pixels per unit of the outline's coordinates: how finely round
    // caps and joins are cut (to a tenth of a pixel, as curves are
    // flattened).
    float pixelsPerUnit = 1.0f;

    // The stroke width wide of the count points at xy (x, y pairs), closed
    // back to the first point when closed, in style's caps, joins and
    // dashes. Points that are not finite are left out, and so are repeated
    // ones: a zero-length segment has no direction to stroke across.
    void stroke(const float* xy, int count, bool closed, float width,
                const StrokeStyle& style = StrokeStyle()) {
        triangles.clear();
        bDashed = false;
        this->style = style;
        if (!(width > 0.0f) || !std::isfinite(width))
            return;
        const float h = 0.5f * width;
        keepUsablePoints(xy, count, closed);
        if (!style.dashed()) {
            strokePoints(closed, h);
            return;
        }
        bDashed = true;
        dashes.walk(points.data(), int(points.size() / 2), closed, style);
        if (dashes.bWholeClosed) {
            strokePoints(true, h);
            return;
        }
        int from = 0;
        for (size_t d = 0; d < dashes.ends.size(); ++d) {
            const int to = dashes.ends[d];
            keepUsablePoints(&dashes.points[2 * size_t(from)], to - from, false);
            from = to;
            if (points.size() == 2)
                dot(points[0], points[1], dashes.directions[2 * d], dashes.directions[2 * d + 1],
                    h);
            else
                strokePoints(false, h);
        }
    }

    // Only the dashes of the outline (its usable points, as stroke takes
    // them), with no triangles: for outlines drawn as GL lines.
    const DashWalker& walkDashes(const float* xy, int count, bool closed,
                                 const StrokeStyle& style) {
        triangles.clear();
        keepUsablePoints(xy, count, closed);
        dashes.walk(points.data(), int(points.size() / 2), closed, style);
        return dashes;
    }

  private:
    // The stroke of points (usable ones), appended to triangles.
    void strokePoints(bool closed, float h) {
        const int n = int(points.size() / 2);
        if (n < 2)
            return;
        // Closed through two points, the path goes there and back, turning
        // round at each end, which cairo bevels to nothing, or rounds: the
        // open segment, drawn once, with those turns as its caps.
        int cap = style.cap;
        if (closed)
            cap = 0;
        if (n == 2 && closed) {
            closed = false;
            cap = style.join == joinRound ? capRound : 0;
        }
        bClosed = closed;
        const int segmentCount = closed ? n : n - 1;

        // Unit direction and length of each segment.
        segments.clear();
        for (int i = 0; i < segmentCount; ++i) {
            const int j = (i + 1) % n;
            const float dx = points[2 * j] - points[2 * i],
                        dy = points[2 * j + 1] - points[2 * i + 1];
            const float length = std::hypot(dx, dy);
            segments.insert(segments.end(), {dx / length, dy / length, length, 0.0f});
        }

        // The join at every vertex where two segments meet.
        joins.assign(size_t(n) * 8, 0.0f);
        for (int v = closed ? 0 : 1; v < (closed ? n : n - 1); ++v)
            makeJoin(v, (v - 1 + segmentCount) % segmentCount, v, h);

        // Each segment: a quad from its start corners to its end corners.
        for (int i = 0; i < segmentCount; ++i) {
            const int j = (i + 1) % n;
            const float* d = &segments[4 * size_t(i)];
            const float nx = -d[1] * h, ny = d[0] * h;
            float start[4], end[4];
            corners(i, nx, ny, closed || i > 0, start);
            corners(j, nx, ny, closed || j < n - 1, end);
            // start/end hold the left (+normal) corner, then the right one.
            triangle(start[0], start[1], start[2], start[3], end[2], end[3]);
            triangle(start[0], start[1], end[2], end[3], end[0], end[1]);
        }

        // The wedges outside each turn, and the mitres' tips or the arcs.
        for (int v = 0; v < n; ++v) {
            const float* jn = &joins[8 * size_t(v)];
            if (jn[0] == 0.0f)
                continue;
            const float px = points[2 * v], py = points[2 * v + 1];
            const float* din = &segments[4 * size_t((v - 1 + segmentCount) % segmentCount)];
            const float* dout = &segments[4 * size_t(v)];
            const float s = jn[1];
            const float ax = px - s * din[1] * h, ay = py + s * din[0] * h;
            const float bx = px - s * dout[1] * h, by = py + s * dout[0] * h;
            const float baseX = jn[0] > 1.5f ? jn[2] : px, baseY = jn[0] > 1.5f ? jn[3] : py;
            if (style.join == joinRound) {
                const float cross = din[0] * dout[1] - din[1] * dout[0];
                const float dotInOut = din[0] * dout[0] + din[1] * dout[1];
                float sweep = std::atan2(cross, dotInOut);
                // Turned right back, the arc goes round the far end.
                if (std::fabs(cross) <= 1e-6f && dotInOut < 0.0f)
                    sweep = s < 0.0f ? pi : -pi;
                arc(baseX, baseY, px, py, std::atan2(ay - py, ax - px), sweep, h);
                continue;
            }
            triangle(baseX, baseY, ax, ay, bx, by);
            if (jn[4] != 0.0f)
                triangle(ax, ay, jn[5], jn[6], bx, by);
        }

        if (cap != 0 && !closed) {
            const float* first = &segments[0];
            const float* last = &segments[4 * size_t(segmentCount - 1)];
            endCap(cap, points[0], points[1], -first[0], -first[1], h);
            endCap(cap, points[2 * (n - 1)], points[2 * (n - 1) + 1], last[0], last[1], h);
        }
    }

  public:
    // Whether the last stroke's triangles cover each pixel once: a single
    // segment, or a closed outline turning one way once round whose every
    // join has its inner point (a convex polygon no wider than the width
    // can fill across: its inner edge is the outline moved in by half the
    // width, every edge still of positive length). Anything else, a
    // translucent stroke draws with its overlaps kept from blending twice.
    bool tilesItself() const {
        const int n = int(points.size() / 2);
        if (bDashed)
            return false;
        if (triangles.empty() || n == 2)
            return true;
        if (!bClosed)
            return false;
        double turning = 0;
        float side = 0.0f;
        for (int v = 0; v < n; ++v) {
            const float* jn = &joins[8 * size_t(v)];
            if (jn[0] == 0.0f)
                continue;
            if (jn[0] < 1.5f || (side != 0.0f && jn[1] != side))
                return false;
            side = jn[1];
            const float* din = &segments[4 * size_t((v - 1 + n) % n)];
            const float* dout = &segments[4 * size_t(v)];
            turning += std::atan2(std::fabs(din[0] * dout[1] - din[1] * dout[0]),
                                  din[0] * dout[0] + din[1] * dout[1]);
        }
        // Once round is 2 pi; twice round is 4 pi, so halfway between
        // tells them apart whatever the rounding.
        return turning < 3.0 * std::acos(-1.0);
    }

  private:
    static constexpr float pi = 3.14159265358979f;
    bool bClosed = false;
    bool bDashed = false;
    StrokeStyle style;
    DashWalker dashes;
    std::vector<float> points;
    // Per segment: unit x, y, length, unused.
    std::vector<float> segments;
    // Per vertex: 0 no join (an end, or straight on), 1 a join at the
    // vertex itself, 2 a join from the inner point; the outer side (+1:
    // the left of the segments); the inner point x, y; whether mitred; the
    // mitre's tip x, y; unused.
    std::vector<float> joins;

    void keepUsablePoints(const float* xy, int count, bool closed) {
        points.clear();
        for (int i = 0; i < count; ++i) {
            const float x = xy[2 * i], y = xy[2 * i + 1];
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            if (!points.empty() && !usableStep(points[points.size() - 2], points.back(), x, y))
                continue;
            points.push_back(x);
            points.push_back(y);
        }
        // The closing segment must be one as well.
        while (closed && points.size() >= 4 &&
               !usableStep(points[points.size() - 2], points.back(), points[0], points[1])) {
            points.pop_back();
            points.pop_back();
        }
    }

    // A segment with a direction: its length is finite and its inverse is.
    static bool usableStep(float x0, float y0, float x1, float y1) {
        const double dx = double(x1) - x0, dy = double(y1) - y0;
        const float length = float(std::sqrt(dx * dx + dy * dy));
        return length > 0.0f && std::isfinite(length) && std::isfinite(1.0f / length);
    }

    void makeJoin(int v, int in, int out, float h) {
        const float* din = &segments[4 * size_t(in)];
        const float* dout = &segments[4 * size_t(out)];
        const float cross = din[0] * dout[1] - din[1] * dout[0];
        const float dot = din[0] * dout[0] + din[1] * dout[1];
        float* jn = &joins[8 * size_t(v)];
        // Straight on: the quads meet edge to edge.
        if (std::fabs(cross) <= 1e-6f && dot > 0.0f)
            return;
        // The turn bends towards +normal when cross > 0; the outside is the
        // other side.
        const float s = cross > 0.0f ? -1.0f : 1.0f;
        const float onePlusDot = 1.0f + dot;
        jn[0] = 1.0f;
        jn[1] = s;
        // Both normals summed and divided by 1 + dot reach, from the
        // vertex, the point where the offset edges on that side cross.
        const float px = points[2 * v], py = points[2 * v + 1];
        const float mx = (-din[1] - dout[1]) * h, my = (din[0] + dout[0]) * h;
        if (onePlusDot > 1e-6f) {
            // How far along each segment the inner point lies.
            const float along = h * std::fabs(cross) / onePlusDot;
            if (along <= 0.5f * std::fmin(din[2], dout[2])) {
                jn[0] = 2.0f;
                jn[2] = px - s * mx / onePlusDot;
                jn[3] = py - s * my / onePlusDot;
            }
        }
        // cairo's test: 1 / sin(theta / 2) <= limit, with
        // sin^2(theta / 2) = (1 + dot) / 2.
        if (style.join == 0 && 2.0f <= style.miterLimit * style.miterLimit * onePlusDot) {
            jn[4] = 1.0f;
            jn[5] = px + s * mx / onePlusDot;
            jn[6] = py + s * my / onePlusDot;
        }
    }

    // The left and right corners of a segment (normal nx, ny, already half
    // the width long) at vertex v: square across the segment, with the
    // inner one moved to the inner point where the join there has one.
    void corners(int v, float nx, float ny, bool joined, float* out) const {
        const float px = points[2 * v], py = points[2 * v + 1];
        out[0] = px + nx, out[1] = py + ny;
        out[2] = px - nx, out[3] = py - ny;
        if (!joined)
            return;
        const float* jn = &joins[8 * size_t(v)];
        if (jn[0] > 1.5f) {
            // The inner side is -s: the right corner when s is +1.
            float* inner = jn[1] > 0.0f ? out + 2 : out;
            inner[0] = jn[2], inner[1] = jn[3];
        }
    }

    // Segments for an arc of radius h through sweep: each chord strays at
    // most a tenth of a pixel.
    int arcSegments(float sweep, float h) const {
        const float r = h * pixelsPerUnit;
        const float step = r > 0.1f ? 2.0f * std::acos(1.0f - 0.1f / r) : pi;
        const float wanted = std::ceil(std::fabs(sweep) / std::max(step, 1e-3f));
        return std::clamp(int(wanted), 1, 512);
    }

    // A fan from (fx, fy) over the arc about (cx, cy) of radius h, from the
    // angle start through sweep.
    void arc(float fx, float fy, float cx, float cy, float start, float sweep, float h) {
        const int k = arcSegments(sweep, h);
        float x0 = cx + h * std::cos(start), y0 = cy + h * std::sin(start);
        for (int i = 1; i <= k; ++i) {
            const float a = start + sweep * float(i) / float(k);
            const float x1 = cx + h * std::cos(a), y1 = cy + h * std::sin(a);
            triangle(fx, fy, x0, y0, x1, y1);
            x0 = x1, y0 = y1;
        }
    }

    // The cap at an end (px, py) of an open outline whose unit direction
    // out of the stroke there is (ux, uy).
    void endCap(int cap, float px, float py, float ux, float uy, float h) {
        const float nx = -uy * h, ny = ux * h;
        if (cap == capSquare) {
            const float ex = ux * h, ey = uy * h;
            triangle(px + nx, py + ny, px - nx, py - ny, px - nx + ex, py - ny + ey);
            triangle(px + nx, py + ny, px - nx + ex, py - ny + ey, px + nx + ex, py + ny + ey);
        } else if (cap == capRound) {
            arc(px, py, px, py, std::atan2(ny, nx), -pi, h);
        }
    }

    // A dash of no length: the caps' shape alone, a disc or a square
    // turned along the outline; nothing for butt caps.
    void dot(float px, float py, float ux, float uy, float h) {
        if (style.cap == capRound) {
            arc(px, py, px, py, 0.0f, 2.0f * pi, h);
        } else if (style.cap == capSquare) {
            endCap(capSquare, px, py, ux, uy, h);
            endCap(capSquare, px, py, -ux, -uy, h);
        }
    }

    void triangle(float x0, float y0, float x1, float y1, float x2, float y2) {
        triangles.insert(triangles.end(), {x0, y0, x1, y1, x2, y2});
    }
};

} // namespace kit
