#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <ostream>

class ofVec3f;

/// A 2D vector with the arithmetic sketches use. Angles are in degrees
/// unless the name says Rad; a positive angle turns x towards y, which is
/// clockwise on screen, y pointing down. Converts to and from glm::vec2
/// without a cast, and from glm::vec3 and ofVec3f by leaving z out.
class ofVec2f {
  public:
    constexpr ofVec2f() : x(0.0f), y(0.0f) {}
    constexpr ofVec2f(float _x, float _y) : x(_x), y(_y) {}
    /// Both coordinates the same.
    constexpr explicit ofVec2f(float scalar) : x(scalar), y(scalar) {}
    constexpr ofVec2f(const glm::vec2& v) : x(v.x), y(v.y) {}
    constexpr ofVec2f(const glm::vec3& v) : x(v.x), y(v.y) {}
    ofVec2f(const ofVec3f& v);
    constexpr operator glm::vec2() const { return glm::vec2(x, y); }

    void set(float _x, float _y) { x = _x, y = _y; }
    void set(float scalar) { x = y = scalar; }

    ofVec2f operator+(const ofVec2f& v) const { return ofVec2f(x + v.x, y + v.y); }
    ofVec2f operator-(const ofVec2f& v) const { return ofVec2f(x - v.x, y - v.y); }
    /// Coordinate by coordinate.
    ofVec2f operator*(const ofVec2f& v) const { return ofVec2f(x * v.x, y * v.y); }
    ofVec2f operator/(const ofVec2f& v) const { return ofVec2f(x / v.x, y / v.y); }
    ofVec2f operator+(float f) const { return ofVec2f(x + f, y + f); }
    ofVec2f operator-(float f) const { return ofVec2f(x - f, y - f); }
    ofVec2f operator*(float f) const { return ofVec2f(x * f, y * f); }
    ofVec2f operator/(float f) const { return ofVec2f(x / f, y / f); }
    ofVec2f operator-() const { return ofVec2f(-x, -y); }
    ofVec2f& operator+=(const ofVec2f& v) { return *this = *this + v; }
    ofVec2f& operator-=(const ofVec2f& v) { return *this = *this - v; }
    ofVec2f& operator*=(const ofVec2f& v) { return *this = *this * v; }
    ofVec2f& operator/=(const ofVec2f& v) { return *this = *this / v; }
    ofVec2f& operator+=(float f) { return *this = *this + f; }
    ofVec2f& operator-=(float f) { return *this = *this - f; }
    ofVec2f& operator*=(float f) { return *this = *this * f; }
    ofVec2f& operator/=(float f) { return *this = *this / f; }
    bool operator==(const ofVec2f& v) const { return x == v.x && y == v.y; }
    bool operator!=(const ofVec2f& v) const { return !(*this == v); }
    /// 0 x, 1 y.
    float& operator[](int n) { return n == 0 ? x : y; }
    float operator[](int n) const { return n == 0 ? x : y; }
    /// Whether each coordinate is within tolerance of v's.
    bool match(const ofVec2f& v, float tolerance = 0.0001f) const {
        return std::fabs(x - v.x) < tolerance && std::fabs(y - v.y) < tolerance;
    }

    float length() const { return std::hypot(x, y); }
    float lengthSquared() const { return x * x + y * y; }
    float distance(const ofVec2f& v) const { return (*this - v).length(); }
    float squareDistance(const ofVec2f& v) const { return (*this - v).lengthSquared(); }
    float dot(const ofVec2f& v) const { return x * v.x + y * v.y; }

    /// To length 1; the zero vector stays as it is.
    ofVec2f& normalize() {
        const float l = length();
        if (l > 0.0f)
            *this /= l;
        return *this;
    }
    ofVec2f getNormalized() const { return ofVec2f(*this).normalize(); }
    /// Shortened to at most max.
    ofVec2f& limit(float max) {
        const float l = length();
        if (l > max && l > 0.0f)
            *this *= max / l;
        return *this;
    }
    ofVec2f getLimited(float max) const { return ofVec2f(*this).limit(max); }
    /// To the given length, the direction kept.
    ofVec2f& scale(float newLength) { return normalize() *= newLength; }
    ofVec2f getScaled(float newLength) const { return ofVec2f(*this).scale(newLength); }

    ofVec2f& rotateRad(float radians) {
        const float c = std::cos(radians), s = std::sin(radians);
        return *this = ofVec2f(x * c - y * s, x * s + y * c);
    }
    ofVec2f& rotate(float degrees) { return rotateRad(degrees * degreeInRadians); }
    /// About pivot rather than the origin.
    ofVec2f& rotate(float degrees, const ofVec2f& pivot) {
        *this -= pivot;
        rotate(degrees);
        return *this += pivot;
    }
    ofVec2f& rotateRad(float radians, const ofVec2f& pivot) {
        *this -= pivot;
        rotateRad(radians);
        return *this += pivot;
    }
    ofVec2f getRotated(float degrees) const { return ofVec2f(*this).rotate(degrees); }
    ofVec2f getRotated(float degrees, const ofVec2f& pivot) const {
        return ofVec2f(*this).rotate(degrees, pivot);
    }
    ofVec2f getRotatedRad(float radians) const { return ofVec2f(*this).rotateRad(radians); }

    /// The signed angle that turns this vector's direction onto v's, in
    /// -180 ... 180.
    float angle(const ofVec2f& v) const { return angleRad(v) / degreeInRadians; }
    float angleRad(const ofVec2f& v) const {
        return std::atan2(x * v.y - y * v.x, x * v.x + y * v.y);
    }

    /// The normalized vector a quarter turn on: (-y, x) over the length.
    ofVec2f& perpendicular() { return *this = ofVec2f(-y, x).getNormalized(); }
    ofVec2f getPerpendicular() const { return ofVec2f(*this).perpendicular(); }

    /// p of the way to v: 0 here, 1 at v.
    ofVec2f& interpolate(const ofVec2f& v, float p) { return *this += (v - *this) * p; }
    ofVec2f getInterpolated(const ofVec2f& v, float p) const {
        return ofVec2f(*this).interpolate(v, p);
    }
    ofVec2f& middle(const ofVec2f& v) { return interpolate(v, 0.5f); }
    ofVec2f getMiddle(const ofVec2f& v) const { return getInterpolated(v, 0.5f); }

    static constexpr ofVec2f zero() { return ofVec2f(0.0f, 0.0f); }
    static constexpr ofVec2f one() { return ofVec2f(1.0f, 1.0f); }

    float x, y;

  private:
    static constexpr float degreeInRadians = 3.14159265358979323846f / 180.0f;
};

inline ofVec2f operator+(float f, const ofVec2f& v) {
    return v + f;
}
inline ofVec2f operator-(float f, const ofVec2f& v) {
    return ofVec2f(f - v.x, f - v.y);
}
inline ofVec2f operator*(float f, const ofVec2f& v) {
    return v * f;
}
inline ofVec2f operator/(float f, const ofVec2f& v) {
    return ofVec2f(f / v.x, f / v.y);
}

/// "x, y".
inline std::ostream& operator<<(std::ostream& out, const ofVec2f& v) {
    return out << v.x << ", " << v.y;
}
