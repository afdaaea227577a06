#include "ofMath.h"
#include "ofConstants.h"

float ofDegToRad(float degrees) {
    return degrees * DEG_TO_RAD;
}

float ofRadToDeg(float radians) {
    return radians * RAD_TO_DEG;
}
