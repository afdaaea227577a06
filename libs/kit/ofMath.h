#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

/// Angles between degrees and radians.
float ofDegToRad(float degrees);
float ofRadToDeg(float radians);

/// Uniform random numbers from the kit's own generator, seeded afresh at
/// every start. The range's ends may come out; min above max is taken as
/// the range between them.
float ofRandom(float max);
float ofRandom(float min, float max);
float ofRandomf();  // -1 ... 1
float ofRandomuf(); // 0 ... 1
/// A fresh, unpredictable seed, or a given one: the same seed gives the
/// same sequence of every random function above.
void ofSeedRandom();
void ofSeedRandom(int seed);

/// value's place between inputMin and inputMax, carried over to the output
/// range (which may run backwards); with clamp, kept inside it. With no
/// input range (inputMin == inputMax) every value maps to outputMin.
float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax,
            bool clamp = false);
/// value kept to min ... max.
float ofClamp(float value, float min, float max);
/// start at amt 0, stop at amt 1, and on along the same line beyond.
float ofLerp(float start, float stop, float amt);
/// The distance between two points.
float ofDist(float x1, float y1, float x2, float y2);

/// Simplex noise: smooth, deterministic pseudo-random values that change
/// about once per unit of input. ofNoise is in 0 ... 1, ofSignedNoise in
/// -1 ... 1.
float ofNoise(float x);
float ofNoise(float x, float y);
float ofNoise(float x, float y, float z);
float ofSignedNoise(float x);
float ofSignedNoise(float x, float y);
float ofSignedNoise(float x, float y, float z);

/// Helpers sketches reach for today.
/// A random x or y within the window: 0 ... ofGetWidth() or ofGetHeight().
float ofRandomWidth();
float ofRandomHeight();
/// In space, and squared (no square root, for comparing distances).
float ofDist(float x1, float y1, float z1, float x2, float y2, float z2);
float ofDistSquared(float x1, float y1, float x2, float y2);
float ofDistSquared(float x1, float y1, float z1, float x2, float y2, float z2);
/// value's place between min and max, 0 ... 1, clamped.
float ofNormalize(float value, float min, float max);
/// Whether min <= t <= max.
bool ofInRange(float t, float min, float max);
/// -1 below 0, 1 otherwise.
float ofSign(float n);
/// value brought into from ... to (to left out) by whole steps of the
/// range's width, as an angle is brought into a turn; the ends may come in
/// either order. With no range (from == to) it is from.
float ofWrap(float value, float from, float to);
/// An angle into -180 ... 180 (or from ... to), or into -PI ... PI.
float ofWrapDegrees(float angle, float from = -180.0f, float to = 180.0f);
float ofWrapRadians(float angle, float from = -3.14159265f, float to = 3.14159265f);
/// The shortest turn from currentAngle to targetAngle, -180 ... 180 (or
/// -PI ... PI): positive the way angles grow.
float ofAngleDifferenceDegrees(float currentAngle, float targetAngle);
float ofAngleDifferenceRadians(float currentAngle, float targetAngle);
/// From currentAngle amount of the shortest turn towards targetAngle.
float ofLerpDegrees(float currentAngle, float targetAngle, float amount);
float ofLerpRadians(float currentAngle, float targetAngle, float amount);
/// The noise at a point.
float ofNoise(const glm::vec2& p);
float ofNoise(const glm::vec3& p);
float ofSignedNoise(const glm::vec2& p);
float ofSignedNoise(const glm::vec3& p);
