/*
 * Angle conversion, random numbers and range arithmetic. Every random function takes its value
 * through unitRandom from the one generator in the kit's state, so calls to any of them advance
 * the same sequence.
 */
#include "ofMath.h"
#include "kitState.h"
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
    // Widened before subtracting, so a range wider than a float can hold does not overflow.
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
    // A negative seed wraps to an unsigned one and is just as repeatable.
    kit::state().random.seed(std::mt19937::result_type(seed));
}

float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax,
            bool clamp) {
    // Avoids a division by zero.
    if (inputMin == inputMax)
        return outputMin;
    float mapped = outputMin + (value - inputMin) / (inputMax - inputMin) * (outputMax - outputMin);
    // ofClamp needs its ends in order: mapping 12 from 0-10 to 100-0 gives -20, clamped to 0.
    if (clamp)
        mapped = ofClamp(mapped, std::min(outputMin, outputMax), std::max(outputMin, outputMax));
    return mapped;
}

float ofClamp(float value, float min, float max) {
    // NaN fails both comparisons and is returned unchanged.
    return value < min ? min : value > max ? max : value;
}

float ofLerp(float start, float stop, float amt) {
    return start + (stop - start) * amt;
}

float ofDist(float x1, float y1, float x2, float y2) {
    return std::hypot(x2 - x1, y2 - y1);
}
