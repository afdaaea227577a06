#pragma once

#include "ofVec2f.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <ostream>

/// A 3D vector with the arithmetic sketches use; angles in degrees unless
/// the name says Rad. A rotation about an axis turns anticlockwise as seen
/// looking down the axis towards the origin, as ofRotate does: about z, x
/// towards y, clockwise on screen. Converts to and from glm::vec3 without a
/// cast, and from glm::vec2 and ofVec2f with z 0.
class ofVec3f {
  public:
    constexpr ofVec3f() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr ofVec3f(float _x, float _y, float _z = 0.0f) : x(_x), y(_y), z(_z) {}
    /// All three coordinates the same.
    constexpr explicit ofVec3f(float scalar) : x(scalar), y(scalar), z(scalar) {}
    constexpr ofVec3f(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}
    constexpr ofVec3f(const glm::vec2& v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr ofVec3f(const ofVec2f& v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr operator glm::vec3() const { return glm::vec3(x, y, z); }

    void set(float _x, float _y, float _z = 0.0f) { x = _x, y = _y, z = _z; }
    void set(float scalar) { x = y = z = scalar; }

    ofVec3f operator+(const ofVec3f& v) const { return ofVec3f(x + v.x, y + v.y, z + v.z); }
    ofVec3f operator-(const ofVec3f& v) const { return ofVec3f(x - v.x, y - v.y, z - v.z); }
    /// Coordinate by coordinate.
    ofVec3f operator*(const ofVec3f& v) const { return ofVec3f(x * v.x, y * v.y, z * v.z); }
    ofVec3f operator/(const ofVec3f& v) const { return ofVec3f(x / v.x, y / v.y, z / v.z); }
    ofVec3f operator+(float f) const { return ofVec3f(x + f, y + f, z + f); }
    ofVec3f operator-(float f) const { return ofVec3f(x - f, y - f, z - f); }
    ofVec3f operator*(float f) const { return ofVec3f(x * f, y * f, z * f); }
    ofVec3f operator/(float f) const { return ofVec3f(x / f, y / f, z / f); }
    ofVec3f operator-() const { return ofVec3f(-x, -y, -z); }
    ofVec3f& operator+=(const ofVec3f& v) { return *this = *this + v; }
    ofVec3f& operator-=(const ofVec3f& v) { return *this = *this - v; }
    ofVec3f& operator*=(const ofVec3f& v) { return *this = *this * v; }
    ofVec3f& operator/=(const ofVec3f& v) { return *this = *this / v; }
    ofVec3f& operator+=(float f) { return *this = *this + f; }
    ofVec3f& operator-=(float f) { return *this = *this - f; }
    ofVec3f& operator*=(float f) { return *this = *this * f; }
    ofVec3f& operator/=(float f) { return *this = *this / f; }
    bool operator==(const ofVec3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const ofVec3f& v) const { return !(*this == v); }
    /// 0 x, 1 y, 2 z.
    float& operator[](int n) { return n == 0 ? x : n == 1 ? y : z; }
    float operator[](int n) const { return n == 0 ? x : n == 1 ? y : z; }
    /// Whether each coordinate is within tolerance of v's.
    bool match(const ofVec3f& v, float tolerance = 0.0001f) const {
        return std::fabs(x - v.x) < tolerance && std::fabs(y - v.y) < tolerance &&
               std::fabs(z - v.z) < tolerance;
    }

    float length() const { return std::sqrt(lengthSquared()); }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float distance(const ofVec3f& v) const { return (*this - v).length(); }
    float squareDistance(const ofVec3f& v) const { return (*this - v).lengthSquared(); }
    float dot(const ofVec3f& v) const { return x * v.x + y * v.y + z * v.z; }
    ofVec3f getCrossed(const ofVec3f& v) const {
        return ofVec3f(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    ofVec3f& cross(const ofVec3f& v) { return *this = getCrossed(v); }

    /// To length 1; the zero vector stays as it is.
    ofVec3f& normalize() {
        const float l = length();
        if (l > 0.0f)
            *this /= l;
        return *this;
    }
    ofVec3f getNormalized() const { return ofVec3f(*this).normalize(); }
    /// Shortened to at most max.
    ofVec3f& limit(float max) {
        const float l = length();
        if (l > max && l > 0.0f)
            *this *= max / l;
        return *this;
    }
    ofVec3f getLimited(float max) const { return ofVec3f(*this).limit(max); }
    /// To the given length, the direction kept.
    ofVec3f& scale(float newLength) { return normalize() *= newLength; }
    ofVec3f getScaled(float newLength) const { return ofVec3f(*this).scale(newLength); }

    /// About axis through the origin (its length does not count; no axis,
    /// no turn), by Rodrigues' formula.
    ofVec3f& rotateRad(float radians, const ofVec3f& axis) {
        const ofVec3f k = axis.getNormalized();
        if (k.lengthSquared() == 0.0f)
            return *this;
        const float c = std::cos(radians), s = std::sin(radians);
        return *this = *this * c + k.getCrossed(*this) * s + k * (k.dot(*this) * (1.0f - c));
    }
    ofVec3f& rotate(float degrees, const ofVec3f& axis) {
        return rotateRad(degrees * degreeInRadians, axis);
    }
    /// About axis through pivot.
    ofVec3f& rotate(float degrees, const ofVec3f& pivot, const ofVec3f& axis) {
        *this -= pivot;
        rotate(degrees, axis);
        return *this += pivot;
    }
    /// About x, then y, then z.
    ofVec3f& rotate(float ax, float ay, float az) {
        rotate(ax, ofVec3f(1, 0, 0));
        rotate(ay, ofVec3f(0, 1, 0));
        return rotate(az, ofVec3f(0, 0, 1));
    }
    ofVec3f getRotated(float degrees, const ofVec3f& axis) const {
        return ofVec3f(*this).rotate(degrees, axis);
    }
    ofVec3f getRotated(float degrees, const ofVec3f& pivot, const ofVec3f& axis) const {
        return ofVec3f(*this).rotate(degrees, pivot, axis);
    }
    ofVec3f getRotatedRad(float radians, const ofVec3f& axis) const {
        return ofVec3f(*this).rotateRad(radians, axis);
    }

    /// The unsigned angle between the two directions, 0 ... 180.
    float angle(const ofVec3f& v) const { return angleRad(v) / degreeInRadians; }
    float angleRad(const ofVec3f& v) const { return std::atan2(getCrossed(v).length(), dot(v)); }

    /// p of the way to v: 0 here, 1 at v.
    ofVec3f& interpolate(const ofVec3f& v, float p) { return *this += (v - *this) * p; }
    ofVec3f getInterpolated(const ofVec3f& v, float p) const {
        return ofVec3f(*this).interpolate(v, p);
    }
    ofVec3f& middle(const ofVec3f& v) { return interpolate(v, 0.5f); }
    ofVec3f getMiddle(const ofVec3f& v) const { return getInterpolated(v, 0.5f); }

    static constexpr ofVec3f zero() { return ofVec3f(0.0f, 0.0f, 0.0f); }
    static constexpr ofVec3f one() { return ofVec3f(1.0f, 1.0f, 1.0f); }

    float x, y, z;

  private:
    static constexpr float degreeInRadians = 3.14159265358979323846f / 180.0f;
};

inline ofVec2f::ofVec2f(const ofVec3f& v) : x(v.x), y(v.y) {}

inline ofVec3f operator+(float f, const ofVec3f& v) {
    return v + f;
}
inline ofVec3f operator-(float f, const ofVec3f& v) {
    return ofVec3f(f - v.x, f - v.y, f - v.z);
}
inline ofVec3f operator*(float f, const ofVec3f& v) {
    return v * f;
}
inline ofVec3f operator/(float f, const ofVec3f& v) {
    return ofVec3f(f / v.x, f / v.y, f / v.z);
}

/// "x, y, z".
inline std::ostream& operator<<(std::ostream& out, const ofVec3f& v) {
    return out << v.x << ", " << v.y << ", " << v.z;
}
