/*
 * Converts angles, draws random numbers, maps and wraps ranges and measures distances. The random
 * functions scale draws from one generator held in the kit's shared state, so each call moves the
 * sequence on and reseeding affects them together. The angle functions build on one another: a
 * lerp takes the wrapped difference, which rests on ofWrap.
 */
#include "ofMath.h"
#include "kitState.h"
#include "ofAppRunner.h"
#include "ofConstants.h"

#include <algorithm>
#include <cmath>

namespace {

// 0 ... 1 from 32 random bits, in double precision so the float result
// can reach both ends but is evenly spread between them.
double unitRandom() {
    return double(kit::state().random()) / double(std::mt19937::max());
}

} // namespace

float ofDegToRad(float degrees) {
    return degrees * DEG_TO_RAD;
}

float ofRadToDeg(float radians) {
    return radians * RAD_TO_DEG;
}

float ofRandom(float max) {
    return float(max * unitRandom());
}

float ofRandom(float min, float max) {
    // The span is taken in double, so it cannot overflow as a float difference could. With min
    // above max it is negative and still lands between them: ofRandom(5, 2) at a draw of 0.5 gives
    // 5 - 1.5 = 3.5.
    return float(min + (double(max) - min) * unitRandom());
}

float ofRandomf() {
    return float(2.0 * unitRandom() - 1.0);
}

float ofRandomuf() {
    return float(unitRandom());
}

void ofSeedRandom() {
    kit::state().random.seed(std::random_device{}());
}

void ofSeedRandom(int seed) {
    kit::state().random.seed(std::mt19937::result_type(seed));
}

float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax,
            bool clamp) {
    if (inputMin == inputMax)
        return outputMin;
    float mapped = outputMin + (value - inputMin) / (inputMax - inputMin) * (outputMax - outputMin);
    // ofClamp tests min first, so the ends have to be in order: for an output range of 100 ... 0,
    // a mapped 50 would otherwise come out as 100.
    if (clamp)
        mapped = ofClamp(mapped, std::min(outputMin, outputMax), std::max(outputMin, outputMax));
    return mapped;
}

float ofClamp(float value, float min, float max) {
    return value < min ? min : value > max ? max : value;
}

float ofLerp(float start, float stop, float amt) {
    return start + (stop - start) * amt;
}

float ofDist(float x1, float y1, float x2, float y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

float ofRandomWidth() {
    return ofRandom(float(ofGetWidth()));
}

float ofRandomHeight() {
    return ofRandom(float(ofGetHeight()));
}

float ofDist(float x1, float y1, float z1, float x2, float y2, float z2) {
    return std::sqrt(ofDistSquared(x1, y1, z1, x2, y2, z2));
}

float ofDistSquared(float x1, float y1, float x2, float y2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

float ofDistSquared(float x1, float y1, float z1, float x2, float y2, float z2) {
    return ofDistSquared(x1, y1, x2, y2) + (z2 - z1) * (z2 - z1);
}

float ofNormalize(float value, float min, float max) {
    return ofClamp((value - min) / (max - min), 0.0f, 1.0f);
}

bool ofInRange(float t, float min, float max) {
    return t >= min && t <= max;
}

float ofSign(float n) {
    return n < 0.0f ? -1.0f : 1.0f;
}

float ofWrap(float value, float from, float to) {
    if (from > to)
        std::swap(from, to);
    const float cycle = to - from;
    if (!(cycle > 0.0f))
        return from;
    // In double, so a value just below from does not round up onto to.
    double wrapped = std::fmod(double(value) - from, double(cycle));
    // fmod keeps the sign of its first argument. For -190 in -180 ... 180 the offset is -10, which
    // becomes 350 here and 170 once from is added.
    if (wrapped < 0.0)
        wrapped += cycle;
    const float result = float(from + wrapped);
    // Rounding to float can land exactly on to, which is outside the range; from is the same place
    // one cycle back.
    return result < to ? result : from;
}

float ofWrapDegrees(float angle, float from, float to) {
    return ofWrap(angle, from, to);
}

float ofWrapRadians(float angle, float from, float to) {
    return ofWrap(angle, from, to);
}

float ofAngleDifferenceDegrees(float currentAngle, float targetAngle) {
    // From 350 to 10 the raw difference of -340 wraps to 20. Exactly half a turn comes out as
    // -180, since the upper end is left out.
    return ofWrapDegrees(targetAngle - currentAngle);
}

float ofAngleDifferenceRadians(float currentAngle, float targetAngle) {
    return ofWrapRadians(targetAngle - currentAngle);
}

float ofLerpDegrees(float currentAngle, float targetAngle, float amount) {
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return currentAngle + ofAngleDifferenceDegrees(currentAngle, targetAngle) * amount;
}

float ofLerpRadians(float currentAngle, float targetAngle, float amount) {
    return currentAngle + ofAngleDifferenceRadians(currentAngle, targetAngle) * amount;
}

float ofNoise(const glm::vec2& p) {
    return ofNoise(p.x, p.y);
}

float ofNoise(const glm::vec3& p) {
    return ofNoise(p.x, p.y, p.z);
}

float ofSignedNoise(const glm::vec2& p) {
    return ofSignedNoise(p.x, p.y);
}

float ofSignedNoise(const glm::vec3& p) {
    return ofSignedNoise(p.x, p.y, p.z);
}
