#pragma once

#include <ostream>

/// Components on a 0-255 scale, opaque white by default. One number is a
/// grey, made only when asked for: ofSetColor(int) and the canvas's
/// setColor(int) take a lone number as a hex colour, which no conversion may
/// turn into a grey.
///
/// Hue, saturation and brightness are on the same 0-255 scale (a hue of
/// 255 is a full turn, back at red), brightness the largest of r, g and b,
/// saturation how far the smallest is below it; the components stay
/// floating, so a colour made from HSB gives back what it was made from.
class ofColor {
  public:
    /// Opaque white.
    constexpr ofColor() : r(255.0f), g(255.0f), b(255.0f), a(255.0f) {}
    /// A grey.
    constexpr explicit ofColor(float gray, float _a = 255.0f) : r(gray), g(gray), b(gray), a(_a) {}
    /// Red, green and blue, opaque unless alpha is given.
    constexpr ofColor(float _r, float _g, float _b, float _a = 255.0f)
        : r(_r), g(_g), b(_b), a(_a) {}
    /// The colour with another alpha.
    constexpr ofColor(const ofColor& color, float _a) : r(color.r), g(color.g), b(color.b), a(_a) {}

    /// The top of the scale: 255.
    static constexpr float limit() { return 255.0f; }

    /// From hue, saturation and brightness, each 0-255; a hue outside the
    /// scale wraps round to it (one not finite is 0), saturation and
    /// brightness are kept to it (NaN as 0).
    static ofColor fromHsb(float hue, float saturation, float brightness, float alpha = 255.0f);
    /// From 0xRRGGBB.
    static ofColor fromHex(int hexColor, float alpha = 255.0f);

    void set(float _r, float _g, float _b, float _a = 255.0f);
    void set(float gray, float _a = 255.0f);
    void setHex(int hexColor, float alpha = 255.0f);
    /// 0xRRGGBB of the components rounded to whole numbers.
    int getHex() const;

    /// Alpha is kept unless given.
    void setHsb(float hue, float saturation, float brightness);
    void setHsb(float hue, float saturation, float brightness, float alpha);
    /// Each changes one of hue, saturation and brightness and keeps the
    /// other two (a grey has no hue to keep: setSaturation gives it red's).
    void setHue(float hue);
    void setSaturation(float saturation);
    void setBrightness(float brightness);
    /// The hue in degrees, 0-360.
    void setHueAngle(float angle);

    /// 0 for a grey.
    float getHue() const;
    float getHueAngle() const;
    float getSaturation() const;
    float getBrightness() const;
    /// The mean of r, g and b.
    float getLightness() const;
    void getHsb(float& hue, float& saturation, float& brightness) const;

    /// Towards target by amount (0: this colour, 1: target), alpha too.
    ofColor& lerp(const ofColor& target, float amount);
    ofColor getLerped(const ofColor& target, float amount) const;
    /// r, g and b turned to 255 less themselves; alpha kept.
    ofColor& invert();
    ofColor getInverted() const;
    /// Every component kept to 0-255.
    ofColor& clamp();
    ofColor getClamped() const;

    bool operator==(const ofColor& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ofColor& c) const { return !(*this == c); }
    /// r, g and b added, taken, scaled or divided, then kept to 0-255;
    /// alpha is this colour's.
    ofColor operator+(const ofColor& c) const;
    ofColor operator-(const ofColor& c) const;
    ofColor operator*(float f) const;
    ofColor operator/(float f) const;
    ofColor& operator+=(const ofColor& c) { return *this = *this + c; }
    ofColor& operator-=(const ofColor& c) { return *this = *this - c; }
    ofColor& operator*=(float f) { return *this = *this * f; }
    ofColor& operator/=(float f) { return *this = *this / f; }
    /// 0 r, 1 g, 2 b, 3 a.
    float& operator[](int n) { return n == 0 ? r : n == 1 ? g : n == 2 ? b : a; }
    float operator[](int n) const { return n == 0 ? r : n == 1 ? g : n == 2 ? b : a; }

    /// Red, green, blue and alpha, 0-255.
    float r, g, b, a;

    /// The named colours: the primaries and their mixes at full strength
    /// (green is 0, 255, 0, as sketches expect, where CSS's green is
    /// darker), then every CSS colour by its CSS name in camel case, with
    /// both spellings of grey. Opaque.
    static const ofColor white, gray, black, red, green, blue, cyan, magenta, yellow;
    static const ofColor aliceBlue, antiqueWhite, aqua, aquamarine, azure, beige, bisque,
        blanchedAlmond, blueViolet, brown, burlyWood, cadetBlue, chartreuse, chocolate, coral,
        cornflowerBlue, cornsilk, crimson, darkBlue, darkCyan, darkGoldenRod, darkGray, darkGrey,
        darkGreen, darkKhaki, darkMagenta, darkOliveGreen, darkOrange, darkOrchid, darkRed,
        darkSalmon, darkSeaGreen, darkSlateBlue, darkSlateGray, darkSlateGrey, darkTurquoise,
        darkViolet, deepPink, deepSkyBlue, dimGray, dimGrey, dodgerBlue, fireBrick, floralWhite,
        forestGreen, fuchsia, gainsboro, ghostWhite, gold, goldenRod, grey, greenYellow, honeyDew,
        hotPink, indianRed, indigo, ivory, khaki, lavender, lavenderBlush, lawnGreen, lemonChiffon,
        lightBlue, lightCoral, lightCyan, lightGoldenRodYellow, lightGray, lightGrey, lightGreen,
        lightPink, lightSalmon, lightSeaGreen, lightSkyBlue, lightSlateGray, lightSlateGrey,
        lightSteelBlue, lightYellow, lime, limeGreen, linen, maroon, mediumAquaMarine, mediumBlue,
        mediumOrchid, mediumPurple, mediumSeaGreen, mediumSlateBlue, mediumSpringGreen,
        mediumTurquoise, mediumVioletRed, midnightBlue, mintCream, mistyRose, moccasin, navajoWhite,
        navy, oldLace, olive, oliveDrab, orange, orangeRed, orchid, paleGoldenRod, paleGreen,
        paleTurquoise, paleVioletRed, papayaWhip, peachPuff, peru, pink, plum, powderBlue, purple,
        rebeccaPurple, rosyBrown, royalBlue, saddleBrown, salmon, sandyBrown, seaGreen, seaShell,
        sienna, silver, skyBlue, slateBlue, slateGray, slateGrey, snow, springGreen, steelBlue, tan,
        teal, thistle, tomato, turquoise, violet, wheat, whiteSmoke, yellowGreen;
};

/// "r, g, b, a".
std::ostream& operator<<(std::ostream& out, const ofColor& color);
