#pragma once

#include "ofConstants.h"

// Curve evaluation and drawing helpers shared by the primitives and the
// multi-call shapes; not part of the public interface.
namespace kit {

// Steps per curve or Bezier segment. At the sizes sketches draw curves (a
// few hundred pixels) this keeps each chord to about ten pixels, which reads
// as smooth, and a shape built from many segments stays cheap to tessellate.
const int curveResolution = 20;

// Control points are packed as {x0, y0, x1, y1, x2, y2, x3, y3}. Both
// writers put the points for t = i / curveResolution, i = first ..
// curveResolution, into out as x, y pairs; first = 1 continues a segment
// whose start point is already placed.
inline void catmullRomPoints(const float* p, int first, float* out) {
    for (int i = first; i <= curveResolution; ++i) {
        float t = float(i) / curveResolution;
        float t2 = t * t;
        float t3 = t2 * t;
        for (int k = 0; k < 2; ++k) {
            float p0 = p[k], p1 = p[2 + k], p2 = p[4 + k], p3 = p[6 + k];
            *out++ =
                0.5f * (2.0f * p1 + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                        (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
        }
    }
}

inline void bezierPoints(const float* p, int first, float* out) {
    for (int i = first; i <= curveResolution; ++i) {
        float t = float(i) / curveResolution;
        float u = 1.0f - t;
        float b0 = u * u * u, b1 = 3.0f * u * u * t, b2 = 3.0f * u * t * t, b3 = t * t * t;
        for (int k = 0; k < 2; ++k)
            *out++ = b0 * p[k] + b1 * p[2 + k] + b2 * p[4 + k] + b3 * p[6 + k];
    }
}

// The vertex array is the only client array on, so a pointer and a draw
// call are all a primitive needs.
inline void drawVertices(GLenum mode, const float* xy, int count) {
    glVertexPointer(2, GL_FLOAT, 0, xy);
    glDrawArrays(mode, 0, count);
}

// Fills the polygon through xy (count x, y pairs, closed implicitly) by the
// odd winding rule, so concave and self-crossing outlines come out right.
void fillPolygon(const float* xy, int count);

} // namespace kit
