#pragma once

/// Value types of the kit: points and vectors in the drawing plane and an
/// RGBA colour.

#include "ofColor.h"
#include "ofVec2f.h"
#include "ofVec3f.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

/// A point, or a vector: an ofVec3f, with all its arithmetic, that one or
/// two numbers make as well (the rest 0). ofVec3f, ofVec2f, glm::vec3 and
/// glm::vec2 all become one without a cast, and it passes for each of
/// ofVec3f and glm::vec3, so the kit's calls that take a point take any of
/// them.
class ofPoint : public ofVec3f {
  public:
    /// The origin unless given.
    constexpr ofPoint(float _x = 0.0f, float _y = 0.0f, float _z = 0.0f) : ofVec3f(_x, _y, _z) {}
    constexpr ofPoint(const ofVec3f& v) : ofVec3f(v) {}
    constexpr ofPoint(const ofVec2f& v) : ofVec3f(v) {}
    constexpr ofPoint(const glm::vec3& v) : ofVec3f(v) {}
    constexpr ofPoint(const glm::vec2& v) : ofVec3f(v) {}
};
