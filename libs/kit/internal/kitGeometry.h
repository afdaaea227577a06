#pragma once

#include "kitMath.h"

#include <algorithm>
#include <cmath>

// Curve evaluation shared by the primitives and the multi-call shapes: pure
// arithmetic on control points, with no GL in it, so it can be checked
// without a window. Not part of the public interface.
namespace kit {

// How far a chord may stray from its curve, in device pixels, in the
// float steps the kit counts them in.
const float curveTolerance = float(flatteningTolerance);

// Steps per curve or Bezier segment at most: a segment as long as the
// window still gets chords far shorter than a pixel's stray allows, and a
// huge one (a million pixels across, mostly off screen) costs no more than
// this, about what a large circle costs.
const int maxCurveSteps = 1024;

// Steps for one cubic segment given as Bezier control points: the fewest
// that keep every chord within curveTolerance of the curve on screen, scale
// being how many device pixels one unit of the control points spans at
// most, up to maxCurveSteps. By Wang's bound, n chords stray at most
// 3/4 * D / n^2, D being the larger second difference of the control points.
// Small or nearly straight segments get few points, so a shape of many
// thousand short segments does not hand the tessellator points a fraction
// of a pixel apart, which look the same and slow its sweep far past linear.
// Non-finite input has no curve to follow: one step.
inline int bezierSteps(const float* p, float scale = 1.0f) {
    const float d1 = std::hypot(p[0] - 2.0f * p[2] + p[4], p[1] - 2.0f * p[3] + p[5]);
    const float d2 = std::hypot(p[2] - 2.0f * p[4] + p[6], p[3] - 2.0f * p[5] + p[7]);
    if (!std::isfinite(d1) || !std::isfinite(d2))
        return 1;
    const float squared = 0.75f * (d1 > d2 ? d1 : d2) * scale / curveTolerance;
    // Also false for a NaN scale.
    if (!(squared > 1.0f))
        return 1;
    if (!(squared < float(maxCurveSteps) * float(maxCurveSteps)))
        return maxCurveSteps;
    return std::min(maxCurveSteps, int(std::ceil(std::sqrt(squared))));
}

// The same for a Catmull-Rom segment: its Bezier form runs from p1 to p2
// with inner controls catmullRomFactor of the neighbours' difference away,
// the controls the recorded curves hold.
inline int catmullRomSteps(const float* p, float scale = 1.0f) {
    float bezier[8];
    for (int k = 0; k < 2; ++k) {
        bezier[k] = p[2 + k];
        bezier[2 + k] = p[2 + k] + (p[4 + k] - p[k]) * catmullRomFactor;
        bezier[4 + k] = p[4 + k] - (p[6 + k] - p[2 + k]) * catmullRomFactor;
        bezier[6 + k] = p[4 + k];
    }
    return bezierSteps(bezier, scale);
}

// Control points are packed as {x0, y0, x1, y1, x2, y2, x3, y3}. Both
// writers put the points for t = i / steps, i = first .. steps, into out as
// x, y pairs; first = 1 continues a segment whose start point is already
// placed.
inline void catmullRomPoints(const float* p, int steps, int first, float* out) {
    for (int i = first; i <= steps; ++i) {
        float t = float(i) / steps;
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

inline void bezierPoints(const float* p, int steps, int first, float* out) {
    for (int i = first; i <= steps; ++i) {
        float t = float(i) / steps;
        float u = 1.0f - t;
        float b0 = u * u * u, b1 = 3.0f * u * u * t, b2 = 3.0f * u * t * t, b3 = t * t * t;
        for (int k = 0; k < 2; ++k)
            *out++ = b0 * p[k] + b1 * p[2 + k] + b2 * p[4 + k] + b3 * p[6 + k];
    }
}

} // namespace kit
