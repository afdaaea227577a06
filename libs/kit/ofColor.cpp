/*
 * Converts colours between stored r, g, b, a components and hue, saturation and brightness or
 * packed hex, mixes them, and defines the named ones. Hue is never stored, so the HSB setters read
 * the colour out through getHsb, swap one value and write everything back through setHsb; what a
 * grey or black cannot express is lost on the way. The plain setters, lerp and invert leave
 * components wherever they fall, while getHex, clamp and the arithmetic operators hold them to the
 * scale through kept. getLerped, getInverted and getClamped work on a copy; their counterparts
 * change the colour itself and return it for chaining.
 */
#include "ofColor.h"

#include <algorithm>
#include <cmath>

namespace {

// Initialised from a constexpr function, so it is already set when a static constructor elsewhere
// calls into this code; setHsb divides by it.
const float scale = ofColor::limit();

// NaN as 0, as drawing takes it.
float kept(float component) {
    // The comparison has to come first: it is false for NaN, whereas std::min(NaN, scale) would
    // return the NaN. Infinity becomes 255.
    return component > 0.0f ? std::min(component, scale) : 0.0f;
}

// Made at compile time, so a named colour holds its value before any
// static constructor runs, even one in a sketch's own static.
constexpr ofColor hex(int rgb) {
    // The masks drop anything above the low 24 bits, so a value with an alpha byte on top gives
    // the same colour as one without.
    return ofColor(float((rgb >> 16) & 0xff), float((rgb >> 8) & 0xff), float(rgb & 0xff));
}

} // namespace

// The white that c starts as leaves no trace, since the four-argument setHsb writes alpha as well.
ofColor ofColor::fromHsb(float hue, float saturation, float brightness, float alpha) {
    ofColor c;
    c.setHsb(hue, saturation, brightness, alpha);
    return c;
}

ofColor ofColor::fromHex(int hexColor, float alpha) {
    return ofColor(hex(hexColor), alpha);
}

// Values are stored as given, out of range or NaN included, so a sum or a fade can overshoot and
// come back; clamp brings them into range.
void ofColor::set(float _r, float _g, float _b, float _a) {
    r = _r, g = _g, b = _b, a = _a;
}

void ofColor::set(float gray, float _a) {
    set(gray, gray, gray, _a);
}

// Replaces the whole colour, so alpha returns to 255 unless given, unlike the three-argument
// setHsb.
void ofColor::setHex(int hexColor, float alpha) {
    *this = fromHex(hexColor, alpha);
}

// Each component is clamped before it is rounded, so it fits its 8 bits and cannot spill into its
// neighbour: 254.5 rounds to 255 and 300 becomes 255. Alpha is left out, so setHex(getHex()) makes
// a translucent colour opaque.
int ofColor::getHex() const {
    const auto whole = [](float c) { return int(std::lround(kept(c))); };
    return whole(r) << 16 | whole(g) << 8 | whole(b);
}

void ofColor::setHsb(float hue, float saturation, float brightness) {
    setHsb(hue, saturation, brightness, a);
}

// The hexcone: brightness is the largest component, the smallest is
// brightness times (1 - saturation), and the hue's sixth of the turn says
// which component is which and where the middle one lies between them.
void ofColor::setHsb(float hue, float saturation, float brightness, float alpha) {
    a = alpha;
    // fmod keeps the sign of the hue, so a negative one needs a full turn added: -30 becomes 225.
    // An infinite hue comes out as NaN, which is why the finite check follows.
    hue = std::fmod(hue, scale);
    if (hue < 0.0f)
        hue += scale;
    if (!std::isfinite(hue))
        hue = 0.0f;
    const float s = kept(saturation) / scale;
    const float v = kept(brightness);
    const float sixths = hue * 6.0f / scale;
    // A tiny negative hue plus 255 can round to 255 itself, making sixths 6. Held to sector 5,
    // within is then 1 and falling equals low, which is the red expected there.
    const int sector = std::min(int(sixths), 5);
    const float within = sixths - float(sector);
    const float low = v * (1.0f - s);
    // Hue 63.75, saturation 255 and brightness 200 give sixths 1.5, so sector 1 and within 0.5:
    // falling is 100 and low is 0, for (100, 200, 0).
    const float falling = v * (1.0f - s * within);
    const float rising = v * (1.0f - s * (1.0f - within));
    switch (sector) {
    case 0:
        r = v, g = rising, b = low;
        break;
    case 1:
        r = falling, g = v, b = low;
        break;
    case 2:
        r = low, g = v, b = rising;
        break;
    case 3:
        r = low, g = falling, b = v;
        break;
    case 4:
        r = rising, g = low, b = v;
        break;
    default:
        r = v, g = low, b = falling;
        break;
    }
}

// The components are read unclamped, so a colour with a 300 in it reports brightness 300. A high
// of 0 or less gives saturation 0 rather than a division by zero.
void ofColor::getHsb(float& hue, float& saturation, float& brightness) const {
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    const float range = high - low;
    brightness = high;
    saturation = high > 0.0f ? range / high * scale : 0.0f;
    // Written as a negation so that a NaN range also ends here, as a zero one does before it could
    // divide below.
    if (!(range > 0.0f)) {
        hue = 0.0f;
        return;
    }
    float sixths;
    // On a tie the first match wins and the answer is the same: for (200, 200, 0) the red branch
    // gives 1 and the green one would give 2 - 1. Reading (100, 200, 0) gives 2 - 0.5 = 1.5
    // sixths, hue 63.75.
    if (high == r)
        sixths = (g - b) / range;
    else if (high == g)
        sixths = 2.0f + (b - r) / range;
    else
        sixths = 4.0f + (r - g) / range;
    // Hues between magenta and red come out negative: (200, 0, 200) gives -1, which becomes 5
    // sixths.
    if (sixths < 0.0f)
        sixths += 6.0f;
    hue = sixths * scale / 6.0f;
}

// A grey stays as it is, its saturation being 0. Going through setHsb also clamps: (300, 0, 0)
// comes back with 255 at most.
void ofColor::setHue(float hue) {
    float h, s, v;
    getHsb(h, s, v);
    setHsb(hue, s, v);
}

// Setting 0 forgets the hue, so raising the saturation again gives a red, whatever the colour was
// before.
void ofColor::setSaturation(float saturation) {
    float h, s, v;
    getHsb(h, s, v);
    setHsb(h, saturation, v);
}

// Setting 0 leaves black, which has neither hue nor saturation: a later 255 gives white, not the
// earlier colour at full strength.
void ofColor::setBrightness(float brightness) {
    float h, s, v;
    getHsb(h, s, v);
    setHsb(h, s, brightness);
}

// Any angle will do, as setHsb wraps the result: -90 becomes -63.75, then 191.25.
void ofColor::setHueAngle(float angle) {
    setHue(angle / 360.0f * scale);
}

float ofColor::getHue() const {
    float h, s, v;
    getHsb(h, s, v);
    return h;
}

float ofColor::getHueAngle() const {
    return getHue() / scale * 360.0f;
}

float ofColor::getSaturation() const {
    float h, s, v;
    getHsb(h, s, v);
    return s;
}

float ofColor::getBrightness() const {
    return std::max({r, g, b});
}

float ofColor::getLightness() const {
    return (r + g + b) / 3.0f;
}

// The amount is not limited: 2 takes 100 past a target of 150 to 200. Weighting both ends gives
// finite colours exactly target at 1.
ofColor& ofColor::lerp(const ofColor& target, float amount) {
    const float keep = 1.0f - amount;
    r = r * keep + target.r * amount;
    g = g * keep + target.g * amount;
    b = b * keep + target.b * amount;
    a = a * keep + target.a * amount;
    return *this;
}

ofColor ofColor::getLerped(const ofColor& target, float amount) const {
    return ofColor(*this).lerp(target, amount);
}

// Unclamped, so inverting again leads back: 300 becomes -45, then 300.
ofColor& ofColor::invert() {
    r = scale - r, g = scale - g, b = scale - b;
    return *this;
}

ofColor ofColor::getInverted() const {
    return ofColor(*this).invert();
}

ofColor& ofColor::clamp() {
    r = kept(r), g = kept(g), b = kept(b), a = kept(a);
    return *this;
}

ofColor ofColor::getClamped() const {
    return ofColor(*this).clamp();
}

// Clamping happens at every operator, so order matters in a chain: 200 + 100 - 100 gives 155, but
// 200 - 100 + 100 gives 200.
ofColor ofColor::operator+(const ofColor& c) const {
    return ofColor(kept(r + c.r), kept(g + c.g), kept(b + c.b), a);
}

ofColor ofColor::operator-(const ofColor& c) const {
    return ofColor(kept(r - c.r), kept(g - c.g), kept(b - c.b), a);
}

ofColor ofColor::operator*(float f) const {
    return ofColor(kept(r * f), kept(g * f), kept(b * f), a);
}

// Dividing by 0 needs no check: a positive component becomes infinite and is kept to 255, while 0
// / 0 is NaN and becomes 0.
ofColor ofColor::operator/(float f) const {
    return ofColor(kept(r / f), kept(g / f), kept(b / f), a);
}

std::ostream& operator<<(std::ostream& out, const ofColor& color) {
    return out << color.r << ", " << color.g << ", " << color.b << ", " << color.a;
}

// clang-format off
const ofColor ofColor::white = hex(0xffffff), ofColor::gray = hex(0x808080),
    ofColor::black = hex(0x000000), ofColor::red = hex(0xff0000), ofColor::green = hex(0x00ff00),
    ofColor::blue = hex(0x0000ff), ofColor::cyan = hex(0x00ffff), ofColor::magenta = hex(0xff00ff),
    ofColor::yellow = hex(0xffff00);

// A new name needs its declaration in the class as well as its value here. Keep the arguments
// constant: these are const, not constexpr, so a run-time value would compile and quietly lose the
// early initialisation.
const ofColor
    ofColor::aliceBlue = hex(0xf0f8ff), ofColor::antiqueWhite = hex(0xfaebd7),
    ofColor::aqua = hex(0x00ffff), ofColor::aquamarine = hex(0x7fffd4),
    ofColor::azure = hex(0xf0ffff), ofColor::beige = hex(0xf5f5dc),
    ofColor::bisque = hex(0xffe4c4), ofColor::blanchedAlmond = hex(0xffebcd),
    ofColor::blueViolet = hex(0x8a2be2), ofColor::brown = hex(0xa52a2a),
    ofColor::burlyWood = hex(0xdeb887), ofColor::cadetBlue = hex(0x5f9ea0),
    ofColor::chartreuse = hex(0x7fff00), ofColor::chocolate = hex(0xd2691e),
    ofColor::coral = hex(0xff7f50), ofColor::cornflowerBlue = hex(0x6495ed),
    ofColor::cornsilk = hex(0xfff8dc), ofColor::crimson = hex(0xdc143c),
    ofColor::darkBlue = hex(0x00008b), ofColor::darkCyan = hex(0x008b8b),
    ofColor::darkGoldenRod = hex(0xb8860b), ofColor::darkGray = hex(0xa9a9a9),
    ofColor::darkGrey = hex(0xa9a9a9), ofColor::darkGreen = hex(0x006400),
    ofColor::darkKhaki = hex(0xbdb76b), ofColor::darkMagenta = hex(0x8b008b),
    ofColor::darkOliveGreen = hex(0x556b2f), ofColor::darkOrange = hex(0xff8c00),
    ofColor::darkOrchid = hex(0x9932cc), ofColor::darkRed = hex(0x8b0000),
    ofColor::darkSalmon = hex(0xe9967a), ofColor::darkSeaGreen = hex(0x8fbc8f),
    ofColor::darkSlateBlue = hex(0x483d8b), ofColor::darkSlateGray = hex(0x2f4f4f),
    ofColor::darkSlateGrey = hex(0x2f4f4f), ofColor::darkTurquoise = hex(0x00ced1),
    ofColor::darkViolet = hex(0x9400d3), ofColor::deepPink = hex(0xff1493),
    ofColor::deepSkyBlue = hex(0x00bfff), ofColor::dimGray = hex(0x696969),
    ofColor::dimGrey = hex(0x696969), ofColor::dodgerBlue = hex(0x1e90ff),
    ofColor::fireBrick = hex(0xb22222), ofColor::floralWhite = hex(0xfffaf0),
    ofColor::forestGreen = hex(0x228b22), ofColor::fuchsia = hex(0xff00ff),
    ofColor::gainsboro = hex(0xdcdcdc), ofColor::ghostWhite = hex(0xf8f8ff),
    ofColor::gold = hex(0xffd700), ofColor::goldenRod = hex(0xdaa520),
    ofColor::grey = hex(0x808080), ofColor::greenYellow = hex(0xadff2f),
    ofColor::honeyDew = hex(0xf0fff0), ofColor::hotPink = hex(0xff69b4),
    ofColor::indianRed = hex(0xcd5c5c), ofColor::indigo = hex(0x4b0082),
    ofColor::ivory = hex(0xfffff0), ofColor::khaki = hex(0xf0e68c),
    ofColor::lavender = hex(0xe6e6fa), ofColor::lavenderBlush = hex(0xfff0f5),
    ofColor::lawnGreen = hex(0x7cfc00), ofColor::lemonChiffon = hex(0xfffacd),
    ofColor::lightBlue = hex(0xadd8e6), ofColor::lightCoral = hex(0xf08080),
    ofColor::lightCyan = hex(0xe0ffff), ofColor::lightGoldenRodYellow = hex(0xfafad2),
    ofColor::lightGray = hex(0xd3d3d3), ofColor::lightGrey = hex(0xd3d3d3),
    ofColor::lightGreen = hex(0x90ee90), ofColor::lightPink = hex(0xffb6c1),
    ofColor::lightSalmon = hex(0xffa07a), ofColor::lightSeaGreen = hex(0x20b2aa),
    ofColor::lightSkyBlue = hex(0x87cefa), ofColor::lightSlateGray = hex(0x778899),
    ofColor::lightSlateGrey = hex(0x778899), ofColor::lightSteelBlue = hex(0xb0c4de),
    ofColor::lightYellow = hex(0xffffe0), ofColor::lime = hex(0x00ff00),
    ofColor::limeGreen = hex(0x32cd32), ofColor::linen = hex(0xfaf0e6),
    ofColor::maroon = hex(0x800000), ofColor::mediumAquaMarine = hex(0x66cdaa),
    ofColor::mediumBlue = hex(0x0000cd), ofColor::mediumOrchid = hex(0xba55d3),
    ofColor::mediumPurple = hex(0x9370db), ofColor::mediumSeaGreen = hex(0x3cb371),
    ofColor::mediumSlateBlue = hex(0x7b68ee), ofColor::mediumSpringGreen = hex(0x00fa9a),
    ofColor::mediumTurquoise = hex(0x48d1cc), ofColor::mediumVioletRed = hex(0xc71585),
    ofColor::midnightBlue = hex(0x191970), ofColor::mintCream = hex(0xf5fffa),
    ofColor::mistyRose = hex(0xffe4e1), ofColor::moccasin = hex(0xffe4b5),
    ofColor::navajoWhite = hex(0xffdead), ofColor::navy = hex(0x000080),
    ofColor::oldLace = hex(0xfdf5e6), ofColor::olive = hex(0x808000),
    ofColor::oliveDrab = hex(0x6b8e23), ofColor::orange = hex(0xffa500),
    ofColor::orangeRed = hex(0xff4500), ofColor::orchid = hex(0xda70d6),
    ofColor::paleGoldenRod = hex(0xeee8aa), ofColor::paleGreen = hex(0x98fb98),
    ofColor::paleTurquoise = hex(0xafeeee), ofColor::paleVioletRed = hex(0xdb7093),
    ofColor::papayaWhip = hex(0xffefd5), ofColor::peachPuff = hex(0xffdab9),
    ofColor::peru = hex(0xcd853f), ofColor::pink = hex(0xffc0cb),
    ofColor::plum = hex(0xdda0dd), ofColor::powderBlue = hex(0xb0e0e6),
    ofColor::purple = hex(0x800080), ofColor::rebeccaPurple = hex(0x663399),
    ofColor::rosyBrown = hex(0xbc8f8f), ofColor::royalBlue = hex(0x4169e1),
    ofColor::saddleBrown = hex(0x8b4513), ofColor::salmon = hex(0xfa8072),
    ofColor::sandyBrown = hex(0xf4a460), ofColor::seaGreen = hex(0x2e8b57),
    ofColor::seaShell = hex(0xfff5ee), ofColor::sienna = hex(0xa0522d),
    ofColor::silver = hex(0xc0c0c0), ofColor::skyBlue = hex(0x87ceeb),
    ofColor::slateBlue = hex(0x6a5acd), ofColor::slateGray = hex(0x708090),
    ofColor::slateGrey = hex(0x708090), ofColor::snow = hex(0xfffafa),
    ofColor::springGreen = hex(0x00ff7f), ofColor::steelBlue = hex(0x4682b4),
    ofColor::tan = hex(0xd2b48c), ofColor::teal = hex(0x008080),
    ofColor::thistle = hex(0xd8bfd8), ofColor::tomato = hex(0xff6347),
    ofColor::turquoise = hex(0x40e0d0), ofColor::violet = hex(0xee82ee),
    ofColor::wheat = hex(0xf5deb3), ofColor::whiteSmoke = hex(0xf5f5f5),
    ofColor::yellowGreen = hex(0x9acd32);
// clang-format on
