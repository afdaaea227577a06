#pragma once

/// Value types of the kit: a point in the drawing plane and an RGBA colour.

/// A point, or a vector, with the arithmetic on it.
class ofPoint {
  public:
    /// The origin unless given.
    ofPoint(float _x = 0.0f, float _y = 0.0f, float _z = 0.0f) : x(_x), y(_y), z(_z) {}

    ofPoint operator+(const ofPoint& p) const { return ofPoint(x + p.x, y + p.y, z + p.z); }
    ofPoint operator-(const ofPoint& p) const { return ofPoint(x - p.x, y - p.y, z - p.z); }
    ofPoint operator*(float f) const { return ofPoint(x * f, y * f, z * f); }
    ofPoint operator/(float f) const { return ofPoint(x / f, y / f, z / f); }
    ofPoint& operator+=(const ofPoint& p) {
        x += p.x;
        y += p.y;
        z += p.z;
        return *this;
    }
    ofPoint& operator-=(const ofPoint& p) {
        x -= p.x;
        y -= p.y;
        z -= p.z;
        return *this;
    }
    ofPoint& operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    bool operator==(const ofPoint& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const ofPoint& p) const { return !(*this == p); }

    /// The coordinates; z is 0 in the drawing plane.
    float x, y, z;
};

/// Components on a 0-255 scale, opaque white by default. One number is a
/// grey, made only when asked for: ofSetColor(int) and the canvas's
/// setColor(int) take a lone number as a hex colour, which no conversion may
/// turn into a grey.
class ofColor {
  public:
    /// Opaque white.
    ofColor() : r(255.0f), g(255.0f), b(255.0f), a(255.0f) {}
    /// A grey.
    explicit ofColor(float gray, float _a = 255.0f) : r(gray), g(gray), b(gray), a(_a) {}
    ofColor(float _r, float _g, float _b, float _a = 255.0f) : r(_r), g(_g), b(_b), a(_a) {}
    /// The colour with another alpha.
    ofColor(const ofColor& color, float _a) : r(color.r), g(color.g), b(color.b), a(_a) {}

    /// Red, green, blue and alpha, 0-255.
    float r, g, b, a;
};
