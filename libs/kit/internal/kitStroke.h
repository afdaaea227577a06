#pragma once

#include "kitMath.h"

#include <cmath>
#include <vector>

// Wide outlines as triangles, with the geometry of a cairo stroke: the
// width measured across the path, butt caps, mitred joins up to cairo's
// default miter limit and bevels past it. Pure arithmetic in the outline's
// own coordinates, so the transform applied when the triangles are drawn
// scales and turns width and joins as cairo's CTM does; no GL in it, so it
// can be checked without a window. Not part of the public interface.
namespace kit {

// cairo's default: a join is mitred while 1 / sin(theta / 2), theta the
// angle between the two segments, is at most this, else bevelled.
const float miterLimit = 10.0f;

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

    // The stroke width wide of the count points at xy (x, y pairs), closed
    // back to the first point when closed. Points that are not finite are
    // left out, and so are repeated ones: a zero-length segment has no
    // direction to stroke across.
    void stroke(const float* xy, int count, bool closed, float width) {
        triangles.clear();
        keepUsablePoints(xy, count, closed);
        const int n = int(points.size() / 2);
        if (n < 2 || !(width > 0.0f) || !std::isfinite(width))
            return;
        // Closed through two points, the path goes there and back, turning
        // round at each end, which cairo bevels to nothing: the open
        // segment, drawn once.
        if (n == 2)
            closed = false;
        bClosed = closed;
        const float h = 0.5f * width;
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

        // The wedges outside each turn, and the mitres' tips.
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
            triangle(baseX, baseY, ax, ay, bx, by);
            if (jn[4] != 0.0f)
                triangle(ax, ay, jn[5], jn[6], bx, by);
        }
    }

    // Whether the last stroke's triangles cover each pixel once: a single
    // segment, or a closed outline turning one way once round whose every
    // join has its inner point (a convex polygon no wider than the width
    // can fill across: its inner edge is the outline moved in by half the
    // width, every edge still of positive length). Anything else, a
    // translucent stroke draws with its overlaps kept from blending twice.
    bool tilesItself() const {
        const int n = int(points.size() / 2);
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
    bool bClosed = false;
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
        const float length = std::hypot(x1 - x0, y1 - y0);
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
        if (2.0f <= miterLimit * miterLimit * onePlusDot) {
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

    void triangle(float x0, float y0, float x1, float y1, float x2, float y2) {
        triangles.insert(triangles.end(), {x0, y0, x1, y1, x2, y2});
    }
};

} // namespace kit
