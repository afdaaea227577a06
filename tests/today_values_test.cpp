// The values sketches written as today compute with: colours by hue,
// saturation and brightness and by name, vectors and their conversions to
// glm, the maths and text helpers, and the log. No window: the kit's
// arithmetic alone, held to values worked out apart from it (Python's
// colorsys for HSB, X11's rgb.txt and CSS for the names, hand geometry).

#include "ofMain.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

// ------------------------------------------------------------- colour

void expectRgb(const ofColor& c, float r, float g, float b, float tolerance = 1e-3f) {
    // Alpha is not compared here, so a test that cares about it checks c.a itself.
    EXPECT_NEAR(c.r, r, tolerance);
    EXPECT_NEAR(c.g, g, tolerance);
    EXPECT_NEAR(c.b, b, tolerance);
}

TEST(TodayColour, FromHsbGivesTheComponentsColorsysGives) {
    // colorsys.hsv_to_rgb(h / 255, s / 255, v / 255), times 255.
    struct Case {
        // The hue, saturation and brightness given, then the red, green and blue expected, all on
        // a scale of 0 to 255.
        float h, s, v, r, g, b;
    };
    // The row for hue 30 by hand: 30 / 255 * 6 is 0.706 of the way from red to yellow, and
    // saturation is 200 / 255, or 0.784. Red is the brightness, 180; blue is 180 * (1 - 0.784), or
    // 38.82; green is 180 * (1 - 0.784 * (1 - 0.706)), or 138.48.
    const Case cases[] = {
        {0.0f, 255.0f, 255.0f, 255.0f, 0.0f, 0.0f},
        {42.5f, 255.0f, 255.0f, 255.0f, 255.0f, 0.0f},
        {85.0f, 255.0f, 255.0f, 0.0f, 255.0f, 0.0f},
        {127.5f, 255.0f, 255.0f, 0.0f, 255.0f, 255.0f},
        {170.0f, 255.0f, 255.0f, 0.0f, 0.0f, 255.0f},
        {212.5f, 255.0f, 255.0f, 255.0f, 0.0f, 255.0f},
        {30.0f, 200.0f, 180.0f, 180.0f, 138.4775f, 38.8235f},
        {128.0f, 200.0f, 180.0f, 38.8235f, 178.3391f, 180.0f},
        {200.0f, 100.0f, 50.0f, 44.2330f, 30.3922f, 50.0f},
        {250.0f, 255.0f, 255.0f, 255.0f, 0.0f, 30.0f},
        {10.0f, 0.0f, 77.0f, 77.0f, 77.0f, 77.0f},
        {99.0f, 255.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {64.0f, 128.0f, 255.0f, 190.2471f, 255.0f, 127.0f},
        // A full turn is red again, and a hue below 0 comes round.
        {255.0f, 255.0f, 255.0f, 255.0f, 0.0f, 0.0f},
        {-42.5f, 255.0f, 255.0f, 255.0f, 0.0f, 255.0f},
        // Saturation and brightness are kept to the scale.
        {0.0f, 400.0f, 300.0f, 255.0f, 0.0f, 0.0f},
        {0.0f, -5.0f, 100.0f, 100.0f, 100.0f, 100.0f},
        // What is not a number counts as 0; an endless hue as red.
        {std::nanf(""), 255.0f, 255.0f, 255.0f, 0.0f, 0.0f},
        {INFINITY, 255.0f, 255.0f, 255.0f, 0.0f, 0.0f},
        {0.0f, std::nanf(""), 100.0f, 100.0f, 100.0f, 100.0f},
        {0.0f, 255.0f, std::nanf(""), 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hsb " << c.h << " " << c.s << " " << c.v);
        const ofColor made = ofColor::fromHsb(c.h, c.s, c.v);
        expectRgb(made, c.r, c.g, c.b, 2e-3f);
        EXPECT_EQ(made.a, 255.0f);
        // The optional fourth argument is alpha; without it, as just above, the colour is opaque.
        EXPECT_EQ(ofColor::fromHsb(c.h, c.s, c.v, 90).a, 90.0f);
        // Starts with unrelated components, so one that setHsb failed to write would show, and
        // with an alpha that is neither 0 nor 255, so a reset to either would show too.
        ofColor set(1, 2, 3, 44);
        set.setHsb(c.h, c.s, c.v);
        expectRgb(set, c.r, c.g, c.b, 2e-3f);
        EXPECT_EQ(set.a, 44.0f) << "setHsb with no alpha keeps it";
    }
}

TEST(TodayColour, HsbRoundTripsOverTheWholeScale) {
    // Saturation and brightness start at 1, not 0, because a grey or a black has no hue to read
    // back.
    for (int h = 0; h < 256; ++h)
        for (float s : {1.0f, 64.0f, 200.0f, 255.0f})
            for (float v : {1.0f, 100.0f, 255.0f}) {
                // Stretches 0 to 255 over 0 to 254.99. A hue of exactly 255 is a full turn, the
                // same colour as 0, and could not be told from it when read back.
                const float hue = float(h) * 254.99f / 255.0f;
                const ofColor c = ofColor::fromHsb(hue, s, v);
                float gotH, gotS, gotV;
                c.getHsb(gotH, gotS, gotV);
                // ASSERT stops at the first miss; EXPECT could report up to 3072 combinations, 256
                // hues by 4 saturations by 3 brightnesses.
                ASSERT_NEAR(gotH, hue, 0.02f) << h << " " << s << " " << v;
                ASSERT_NEAR(gotS, s, 0.02f) << h << " " << s << " " << v;
                ASSERT_NEAR(gotV, v, 1e-4f) << h << " " << s << " " << v;
                // The single getters must agree with getHsb, whichever way a sketch asks.
                ASSERT_FLOAT_EQ(c.getHue(), gotH);
                ASSERT_FLOAT_EQ(c.getSaturation(), gotS);
                ASSERT_FLOAT_EQ(c.getBrightness(), gotV);
            }
}

TEST(TodayColour, HsbOfKnownColoursAndOneChangedAtATime) {
    struct Case {
        ofColor c;
        float h, s, v;
    };
    // Worked by hand: (255, 128, 0) is 128 / 255 of the first 60 degrees, 30.12 degrees, and times
    // 255 / 360 that is 21.3333. (100, 50, 50) has saturation (100 - 50) / 100 * 255, or 127.5.
    // Greys and black have no hue, and black's largest component is 0, so they must give 0 where
    // the plain formulas would divide by zero.
    const Case cases[] = {
        {ofColor(255, 0, 0), 0, 255, 255},          {ofColor(0, 255, 0), 85, 255, 255},
        {ofColor(0, 0, 255), 170, 255, 255},        {ofColor(255, 255, 0), 42.5f, 255, 255},
        {ofColor(128, 128, 128), 0, 0, 128},        {ofColor(0, 0, 0), 0, 0, 0},
        {ofColor(255, 128, 0), 21.3333f, 255, 255}, {ofColor(100, 50, 50), 0, 127.5f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.c);
        EXPECT_NEAR(c.c.getHue(), c.h, 1e-3f);
        EXPECT_NEAR(c.c.getSaturation(), c.s, 1e-3f);
        EXPECT_NEAR(c.c.getBrightness(), c.v, 1e-3f);
    }
    // The same hue in degrees instead of on the scale of 255: 170 * 360 / 255 is 240.
    EXPECT_NEAR(ofColor(0, 0, 255).getHueAngle(), 240.0f, 1e-3f);

    // One colour goes through all the setters in turn, and after each the components it should
    // leave alone are read back. Alpha starts at 70 so that its survival can be checked at the
    // end.
    ofColor c = ofColor::fromHsb(30, 200, 180, 70);
    c.setHue(170);
    EXPECT_NEAR(c.getHue(), 170, 0.02f);
    EXPECT_NEAR(c.getSaturation(), 200, 0.02f);
    EXPECT_NEAR(c.getBrightness(), 180, 1e-3f);
    c.setSaturation(50);
    EXPECT_NEAR(c.getHue(), 170, 0.02f);
    EXPECT_NEAR(c.getSaturation(), 50, 0.02f);
    c.setBrightness(90);
    // The tolerance is wider from here on: each setter works from the result of the one before, so
    // their rounding adds up.
    EXPECT_NEAR(c.getHue(), 170, 0.05f);
    EXPECT_NEAR(c.getSaturation(), 50, 0.05f);
    EXPECT_NEAR(c.getBrightness(), 90, 1e-3f);
    // 120 degrees is 120 * 255 / 360, or 85, on the scale getHue uses.
    c.setHueAngle(120);
    EXPECT_NEAR(c.getHue(), 85, 0.05f);
    EXPECT_EQ(c.a, 70.0f) << "none of them touches alpha";

    // A grey has no hue: a new hue leaves it grey.
    ofColor grey(90);
    // With equal components the saturation is 0, so the hue has nothing to act on and 90, 90, 90
    // comes back.
    grey.setHue(100);
    expectRgb(grey, 90, 90, 90);
}

TEST(TodayColour, LerpInvertClampHexAndArithmetic) {
    // The ends are chosen so that red rises, green stays and blue falls; halfway all three meet at
    // 100.
    const ofColor from(0, 100, 200, 0), to(200, 100, 0, 255);
    const ofColor half = from.getLerped(to, 0.5f);
    expectRgb(half, 100, 100, 100);
    // Alpha is interpolated with the rest, and the half is kept because components are floats: an
    // integer colour would give 127.
    EXPECT_EQ(half.a, 127.5f);
    ofColor moved = from;
    // The form that changes the colour in place: red is 0 + 0.25 * 200, or 50, and blue is 200 -
    // 0.25 * 200, or 150.
    moved.lerp(to, 0.25f);
    expectRgb(moved, 50, 100, 150);
    expectRgb(from.getLerped(to, 0), 0, 100, 200);
    expectRgb(from.getLerped(to, 1), 200, 100, 0);

    const ofColor inverted = ofColor(10, 200, 255, 33).getInverted();
    // Each component is taken from 255: 10 gives 245, 200 gives 55 and 255 gives 0.
    expectRgb(inverted, 245, 55, 0);
    EXPECT_EQ(inverted.a, 33.0f) << "alpha kept";

    // -5 rises to 0 and 300 falls to 255, while 40 is within the scale and stays. The constructor
    // itself must let such values through for getClamped to have work to do.
    expectRgb(ofColor(-5, 300, 40).getClamped(), 0, 255, 40);
    EXPECT_EQ(ofColor::fromHex(0x3366cc), ofColor(0x33, 0x66, 0xcc));
    // The hex form carries no alpha: red is the top byte, then green, then blue.
    EXPECT_EQ(ofColor(0x33, 0x66, 0xcc).getHex(), 0x3366cc);
    // The operators hold their results to the scale: green would be 400 here and becomes 255. In
    // the sum below red would be 300, and in the difference -100, giving 255 and 0.
    expectRgb(ofColor(100, 200, 50) * 2.0f, 200, 255, 100);
    expectRgb(ofColor(100, 200, 50) + ofColor(200, 10, 10), 255, 210, 60);
    expectRgb(ofColor(100, 200, 50) - ofColor(200, 10, 10), 0, 190, 40);
    std::ostringstream text;
    text << ofColor(1, 2, 3, 4);
    EXPECT_EQ(text.str(), "1, 2, 3, 4");
}

// X11's rgb.txt, which ships with the X server, names most CSS colours
// with the CSS value: name (lower case, no spaces) to 0xRRGGBB.
std::map<std::string, int> x11Colours() {
    std::map<std::string, int> colours;
    // If the file can't be opened the loop doesn't run and the map stays empty; the test using it
    // checks the size before relying on it.
    std::ifstream in("/usr/share/X11/rgb.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int r, g, b;
        // A line that doesn't start with three numbers, such as a comment or an empty line, is
        // passed over.
        if (!(fields >> r >> g >> b))
            continue;
        std::string name, word;
        // The rest of the line is the name, which may be several words: "alice blue" is joined to
        // "aliceblue", the same key that "AliceBlue" gets once lowered.
        while (fields >> word)
            name += word;
        // The cast matters: tolower is undefined for a negative char other than EOF, which a byte
        // above 127 can be where char is signed.
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // emplace keeps the first entry for a key, so a second spelling of the same name changes
        // nothing. For tomato, 255 99 71 packs into 0xff6347; << binds before |, so no brackets
        // are needed.
        colours.emplace(name, r << 16 | g << 8 | b);
    }
    return colours;
}

TEST(TodayColour, NamedColoursHaveTheirCssValues) {
    const std::map<std::string, int> x11 = x11Colours();
    // Stops here if the file is absent or barely read, instead of failing later on name after
    // name.
    ASSERT_GT(x11.size(), 500u) << "rgb.txt read";
    // Where X11 has no such name, or differs from CSS (its grey, maroon
    // and purple are others), and green, which is the full primary as
    // sketches expect (X11's, not CSS's darker one).
    const std::map<std::string, int> css = {
        {"aqua", 0x00ffff},   {"crimson", 0xdc143c}, {"fuchsia", 0xff00ff},
        {"indigo", 0x4b0082}, {"lime", 0x00ff00},    {"olive", 0x808000},
        {"silver", 0xc0c0c0}, {"teal", 0x008080},    {"rebeccapurple", 0x663399},
        {"gray", 0x808080},   {"grey", 0x808080},    {"maroon", 0x800000},
        {"purple", 0x800080}, {"green", 0x00ff00},
    };
    struct Named {
        const char* name;
        // A pointer, so the test reads the kit's own static and not a copy taken while the table
        // was built.
        const ofColor* colour;
    };
    const Named named[] = {
        {"white", &ofColor::white},
        {"gray", &ofColor::gray},
        {"black", &ofColor::black},
        {"red", &ofColor::red},
        {"green", &ofColor::green},
        {"blue", &ofColor::blue},
        {"cyan", &ofColor::cyan},
        {"magenta", &ofColor::magenta},
        {"yellow", &ofColor::yellow},
        {"aliceBlue", &ofColor::aliceBlue},
        {"antiqueWhite", &ofColor::antiqueWhite},
        {"aqua", &ofColor::aqua},
        {"aquamarine", &ofColor::aquamarine},
        {"azure", &ofColor::azure},
        {"beige", &ofColor::beige},
        {"bisque", &ofColor::bisque},
        {"blanchedAlmond", &ofColor::blanchedAlmond},
        {"blueViolet", &ofColor::blueViolet},
        {"brown", &ofColor::brown},
        {"burlyWood", &ofColor::burlyWood},
        {"cadetBlue", &ofColor::cadetBlue},
        {"chartreuse", &ofColor::chartreuse},
        {"chocolate", &ofColor::chocolate},
        {"coral", &ofColor::coral},
        {"cornflowerBlue", &ofColor::cornflowerBlue},
        {"cornsilk", &ofColor::cornsilk},
        {"crimson", &ofColor::crimson},
        {"darkBlue", &ofColor::darkBlue},
        {"darkCyan", &ofColor::darkCyan},
        {"darkGoldenRod", &ofColor::darkGoldenRod},
        {"darkGray", &ofColor::darkGray},
        {"darkGrey", &ofColor::darkGrey},
        {"darkGreen", &ofColor::darkGreen},
        {"darkKhaki", &ofColor::darkKhaki},
        {"darkMagenta", &ofColor::darkMagenta},
        {"darkOliveGreen", &ofColor::darkOliveGreen},
        {"darkOrange", &ofColor::darkOrange},
        {"darkOrchid", &ofColor::darkOrchid},
        {"darkRed", &ofColor::darkRed},
        {"darkSalmon", &ofColor::darkSalmon},
        {"darkSeaGreen", &ofColor::darkSeaGreen},
        {"darkSlateBlue", &ofColor::darkSlateBlue},
        {"darkSlateGray", &ofColor::darkSlateGray},
        {"darkSlateGrey", &ofColor::darkSlateGrey},
        {"darkTurquoise", &ofColor::darkTurquoise},
        {"darkViolet", &ofColor::darkViolet},
        {"deepPink", &ofColor::deepPink},
        {"deepSkyBlue", &ofColor::deepSkyBlue},
        {"dimGray", &ofColor::dimGray},
        {"dimGrey", &ofColor::dimGrey},
        {"dodgerBlue", &ofColor::dodgerBlue},
        {"fireBrick", &ofColor::fireBrick},
        {"floralWhite", &ofColor::floralWhite},
        {"forestGreen", &ofColor::forestGreen},
        {"fuchsia", &ofColor::fuchsia},
        {"gainsboro", &ofColor::gainsboro},
        {"ghostWhite", &ofColor::ghostWhite},
        {"gold", &ofColor::gold},
        {"goldenRod", &ofColor::goldenRod},
        {"grey", &ofColor::grey},
        {"greenYellow", &ofColor::greenYellow},
        {"honeyDew", &ofColor::honeyDew},
        {"hotPink", &ofColor::hotPink},
        {"indianRed", &ofColor::indianRed},
        {"indigo", &ofColor::indigo},
        {"ivory", &ofColor::ivory},
        {"khaki", &ofColor::khaki},
        {"lavender", &ofColor::lavender},
        {"lavenderBlush", &ofColor::lavenderBlush},
        {"lawnGreen", &ofColor::lawnGreen},
        {"lemonChiffon", &ofColor::lemonChiffon},
        {"lightBlue", &ofColor::lightBlue},
        {"lightCoral", &ofColor::lightCoral},
        {"lightCyan", &ofColor::lightCyan},
        {"lightGoldenRodYellow", &ofColor::lightGoldenRodYellow},
        {"lightGray", &ofColor::lightGray},
        {"lightGrey", &ofColor::lightGrey},
        {"lightGreen", &ofColor::lightGreen},
        {"lightPink", &ofColor::lightPink},
        {"lightSalmon", &ofColor::lightSalmon},
        {"lightSeaGreen", &ofColor::lightSeaGreen},
        {"lightSkyBlue", &ofColor::lightSkyBlue},
        {"lightSlateGray", &ofColor::lightSlateGray},
        {"lightSlateGrey", &ofColor::lightSlateGrey},
        {"lightSteelBlue", &ofColor::lightSteelBlue},
        {"lightYellow", &ofColor::lightYellow},
        {"lime", &ofColor::lime},
        {"limeGreen", &ofColor::limeGreen},
        {"linen", &ofColor::linen},
        {"maroon", &ofColor::maroon},
        {"mediumAquaMarine", &ofColor::mediumAquaMarine},
        {"mediumBlue", &ofColor::mediumBlue},
        {"mediumOrchid", &ofColor::mediumOrchid},
        {"mediumPurple", &ofColor::mediumPurple},
        {"mediumSeaGreen", &ofColor::mediumSeaGreen},
        {"mediumSlateBlue", &ofColor::mediumSlateBlue},
        {"mediumSpringGreen", &ofColor::mediumSpringGreen},
        {"mediumTurquoise", &ofColor::mediumTurquoise},
        {"mediumVioletRed", &ofColor::mediumVioletRed},
        {"midnightBlue", &ofColor::midnightBlue},
        {"mintCream", &ofColor::mintCream},
        {"mistyRose", &ofColor::mistyRose},
        {"moccasin", &ofColor::moccasin},
        {"navajoWhite", &ofColor::navajoWhite},
        {"navy", &ofColor::navy},
        {"oldLace", &ofColor::oldLace},
        {"olive", &ofColor::olive},
        {"oliveDrab", &ofColor::oliveDrab},
        {"orange", &ofColor::orange},
        {"orangeRed", &ofColor::orangeRed},
        {"orchid", &ofColor::orchid},
        {"paleGoldenRod", &ofColor::paleGoldenRod},
        {"paleGreen", &ofColor::paleGreen},
        {"paleTurquoise", &ofColor::paleTurquoise},
        {"paleVioletRed", &ofColor::paleVioletRed},
        {"papayaWhip", &ofColor::papayaWhip},
        {"peachPuff", &ofColor::peachPuff},
        {"peru", &ofColor::peru},
        {"pink", &ofColor::pink},
        {"plum", &ofColor::plum},
        {"powderBlue", &ofColor::powderBlue},
        {"purple", &ofColor::purple},
        {"rebeccaPurple", &ofColor::rebeccaPurple},
        {"rosyBrown", &ofColor::rosyBrown},
        {"royalBlue", &ofColor::royalBlue},
        {"saddleBrown", &ofColor::saddleBrown},
        {"salmon", &ofColor::salmon},
        {"sandyBrown", &ofColor::sandyBrown},
        {"seaGreen", &ofColor::seaGreen},
        {"seaShell", &ofColor::seaShell},
        {"sienna", &ofColor::sienna},
        {"silver", &ofColor::silver},
        {"skyBlue", &ofColor::skyBlue},
        {"slateBlue", &ofColor::slateBlue},
        {"slateGray", &ofColor::slateGray},
        {"slateGrey", &ofColor::slateGrey},
        {"snow", &ofColor::snow},
        {"springGreen", &ofColor::springGreen},
        {"steelBlue", &ofColor::steelBlue},
        {"tan", &ofColor::tan},
        {"teal", &ofColor::teal},
        {"thistle", &ofColor::thistle},
        {"tomato", &ofColor::tomato},
        {"turquoise", &ofColor::turquoise},
        {"violet", &ofColor::violet},
        {"wheat", &ofColor::wheat},
        {"whiteSmoke", &ofColor::whiteSmoke},
        {"yellowGreen", &ofColor::yellowGreen},
    };
    // Catches a row dropped from the table above. A colour added to it needs this count raised as
    // well, and both spellings of a grey count as rows.
    EXPECT_EQ(sizeof named / sizeof named[0], 148u) << "every name in the table";
    for (const Named& n : named) {
        SCOPED_TRACE(n.name);
        // Lowered to match the keys of both maps: "aliceBlue" is looked up as "aliceblue".
        std::string key = n.name;
        for (char& c : key)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        int want;
        // The css table is asked first so that it overrides X11: for grey it gives 0x808080 even
        // though x11 has an entry of that name too.
        if (css.count(key))
            want = css.at(key);
        else {
            // Must be an ASSERT: at() throws for a missing key, and this reports the colour's name
            // instead.
            ASSERT_EQ(x11.count(key), 1u) << "a name X11 knows";
            want = x11.at(key);
        }
        EXPECT_EQ(n.colour->getHex(), want);
        EXPECT_EQ(n.colour->a, 255.0f);
    }
}

// A named colour holds its value in a static made before main, whichever
// order statics are made in.
const ofColor madeBeforeMain = ofColor::tomato;

// madeBeforeMain was copied during static initialisation, whose order between source files isn't
// fixed. Had tomato not held its value by then, the copy would not be 255, 99, 71.
TEST(TodayColour, NamedColoursAreThereForStaticsMadeBeforeMain) {
    EXPECT_EQ(madeBeforeMain.getHex(), 0xff6347);
}

// ------------------------------------------------------------- vectors

TEST(TodayVectors, TwoDimensionsAgainstHandValues) {
    // 3, 4 and 5 make a right triangle, so lengths and unit vectors come out as short decimals.
    const ofVec2f v(3, 4);
    EXPECT_FLOAT_EQ(v.length(), 5.0f);
    EXPECT_FLOAT_EQ(v.lengthSquared(), 25.0f);
    // match serves where division or trigonometry may round the result; == further down is for
    // sums and products that floats hold exactly.
    EXPECT_TRUE(v.getNormalized().match(ofVec2f(0.6f, 0.8f)));
    EXPECT_FLOAT_EQ(v.distance(ofVec2f(0, 0)), 5.0f);
    // 3 * -4 + 4 * 3 is 0: the vectors are at right angles.
    EXPECT_FLOAT_EQ(v.dot(ofVec2f(-4, 3)), 0.0f);
    EXPECT_FLOAT_EQ(v.dot(ofVec2f(1, 2)), 11.0f);
    // Degrees, x turning towards y.
    EXPECT_TRUE(ofVec2f(1, 0).getRotated(90).match(ofVec2f(0, 1)));
    EXPECT_TRUE(ofVec2f(1, 0).getRotated(-45).match(ofVec2f(std::sqrt(0.5f), -std::sqrt(0.5f))));
    // The second argument is the pivot: (2, 1) is (1, 0) from it, half a turn makes that (-1, 0),
    // and adding the pivot back gives (0, 1).
    EXPECT_TRUE(ofVec2f(2, 1).getRotated(180, ofVec2f(1, 1)).match(ofVec2f(0, 1)));
    EXPECT_TRUE(ofVec2f(1, 0).getRotatedRad(float(PI)).match(ofVec2f(-1, 0)));
    // In two dimensions the angle has a sign: positive when turning from x towards y, negative the
    // other way, as the next line shows by swapping the two.
    EXPECT_NEAR(ofVec2f(1, 0).angle(ofVec2f(0, 1)), 90.0f, 1e-4f);
    EXPECT_NEAR(ofVec2f(0, 1).angle(ofVec2f(1, 0)), -90.0f, 1e-4f);
    // A quarter turn from x towards y, (-4, 3), brought to length 1 by dividing by 5.
    EXPECT_TRUE(ofVec2f(3, 4).getPerpendicular().match(ofVec2f(-0.8f, 0.6f)));
    // Length 5 is over the limit of 2.5, so the vector is halved; with a limit of 9 below it is
    // left alone, not stretched.
    EXPECT_TRUE(ofVec2f(3, 4).getLimited(2.5f).match(ofVec2f(1.5f, 2.0f)));
    EXPECT_TRUE(ofVec2f(3, 4).getLimited(9).match(ofVec2f(3, 4)));
    // Unlike a limit, getScaled sets the length in either direction: from 5 to 10 doubles both
    // components.
    EXPECT_TRUE(ofVec2f(3, 4).getScaled(10).match(ofVec2f(6, 8)));
    EXPECT_TRUE(ofVec2f(0, 0).getInterpolated(ofVec2f(10, 20), 0.25f).match(ofVec2f(2.5f, 5)));
    ofVec2f zero;
    EXPECT_TRUE(zero.normalize().match(ofVec2f(0, 0))) << "the zero vector stays";
    EXPECT_EQ(v + ofVec2f(1, 1), ofVec2f(4, 5));
    EXPECT_EQ(v - ofVec2f(1, 1), ofVec2f(2, 3));
    EXPECT_EQ(v * 2.0f, ofVec2f(6, 8));
    EXPECT_EQ(2.0f * v, ofVec2f(6, 8));
    EXPECT_EQ(v / 2.0f, ofVec2f(1.5f, 2));
    // Vector times vector goes component by component: (3 * 2, 4 * 3). The dot product is a
    // separate call.
    EXPECT_EQ(v * ofVec2f(2, 3), ofVec2f(6, 12));
    EXPECT_EQ(-v, ofVec2f(-3, -4));
    ofVec2f w = v;
    w += ofVec2f(1, 0);
    w *= 2.0f;
    // (3, 4) + (1, 0) is (4, 4), then doubled; the operators change w in place.
    EXPECT_EQ(w, ofVec2f(8, 8));
}

TEST(TodayVectors, ThreeDimensionsAgainstHandValues) {
    // 4 + 9 + 36 is 49, so the length is a whole 7.
    const ofVec3f v(2, 3, 6);
    EXPECT_FLOAT_EQ(v.length(), 7.0f);
    EXPECT_TRUE(v.getNormalized().match(ofVec3f(2.0f / 7, 3.0f / 7, 6.0f / 7)));
    EXPECT_FLOAT_EQ(v.distance(ofVec3f(2, 3, 0)), 6.0f);
    EXPECT_FLOAT_EQ(v.dot(ofVec3f(1, 1, 1)), 11.0f);
    // Right-handed: x crossed with y is z. The other order would give -z.
    EXPECT_EQ(ofVec3f(1, 0, 0).getCrossed(ofVec3f(0, 1, 0)), ofVec3f(0, 0, 1));
    // Anticlockwise looking down the axis, as ofRotate turns.
    EXPECT_TRUE(ofVec3f(1, 0, 0).getRotated(90, ofVec3f(0, 0, 1)).match(ofVec3f(0, 1, 0)));
    // Together with the turn about z above and the one about y below, this fixes the direction for
    // each axis: x to y, y to z, z to x.
    EXPECT_TRUE(ofVec3f(0, 1, 0).getRotated(90, ofVec3f(1, 0, 0)).match(ofVec3f(0, 0, 1)));
    EXPECT_TRUE(ofVec3f(0, 0, 1).getRotated(90, ofVec3f(0, 5, 0)).match(ofVec3f(1, 0, 0)))
        << "the axis's length does not count";
    EXPECT_TRUE(ofVec3f(1, 2, 3).getRotated(90, ofVec3f(0, 0, 0)).match(ofVec3f(1, 2, 3)))
        << "no axis, no turn";
    // The pivot comes before the axis: (2, 1, 0) is (1, 0, 0) from the pivot, turns to (0, 1, 0),
    // and with the pivot added is (1, 2, 0).
    EXPECT_TRUE(ofVec3f(2, 1, 0)
                    .getRotated(90, ofVec3f(1, 1, 0), ofVec3f(0, 0, 1))
                    .match(ofVec3f(1, 2, 0)));
    EXPECT_TRUE(
        ofVec3f(1, 0, 0).getRotatedRad(float(HALF_PI), ofVec3f(0, 0, 1)).match(ofVec3f(0, 1, 0)));
    // About x, then y, then z.
    EXPECT_TRUE(ofVec3f(0, 1, 0).rotate(90, 0, 0).match(ofVec3f(0, 0, 1)));
    EXPECT_TRUE(ofVec3f(1, 0, 0).rotate(0, 0, 90).match(ofVec3f(0, 1, 0)));
    // This case shows the order: y turned about x becomes z, and z turned about y becomes x. With
    // y first, the vector would stay y and then end as z.
    EXPECT_TRUE(ofVec3f(0, 1, 0).rotate(90, 90, 0).match(ofVec3f(1, 0, 0)));
    // Only the directions count, so the second vector's length of 3 leaves the angle at 90.
    EXPECT_NEAR(ofVec3f(1, 0, 0).angle(ofVec3f(0, 0, -3)), 90.0f, 1e-4f);
    EXPECT_EQ(v * 2.0f, ofVec3f(4, 6, 12));
    EXPECT_EQ(v - ofVec3f(1, 1, 1), ofVec3f(1, 2, 5));
    std::ostringstream text;
    text << ofVec3f(1, 2.5f, 3) << " " << ofVec2f(4, 5);
    // Components are parted by a comma and a space, and a whole number prints with no decimals.
    EXPECT_EQ(text.str(), "1, 2.5, 3 4, 5");
}

// Takes only a glm::vec3, so passing an ofPoint or ofVec3f compiles only if the conversion is
// implicit. lengthOfPoint asks the same in the other direction.
float lengthOfGlm(const glm::vec3& v) {
    return glm::length(v);
}
float lengthOfPoint(const ofPoint& p) {
    return p.length();
}

TEST(TodayVectors, OfVecGlmAndOfPointBecomeEachOtherWithoutACast) {
    const glm::vec2 g2(3, 4);
    const glm::vec3 g3(1, 2, 3);
    // Written with = on purpose to need implicit conversions: an explicit constructor would be
    // refused here, so much of this test is passed by compiling.
    const ofVec2f fromG2 = g2;
    const ofVec3f fromG3 = g3;
    const glm::vec2 backG2 = fromG2;
    const glm::vec3 backG3 = fromG3;
    EXPECT_EQ(fromG2, ofVec2f(3, 4));
    EXPECT_EQ(fromG3, ofVec3f(1, 2, 3));
    EXPECT_EQ(backG2, g2);
    EXPECT_EQ(backG3, g3);
    // ofPoint is an ofVec3f that one or two numbers make.
    const ofPoint p = g3;
    const ofPoint fromTwo(5, 6);
    EXPECT_EQ(fromTwo, ofVec3f(5, 6, 0));
    EXPECT_EQ(ofPoint(7), ofVec3f(7, 0, 0)) << "one number is x, as ofPoint always took it";
    EXPECT_EQ(p, ofVec3f(1, 2, 3));
    EXPECT_FLOAT_EQ(lengthOfGlm(p), std::sqrt(14.0f));
    EXPECT_FLOAT_EQ(lengthOfGlm(fromG3), std::sqrt(14.0f));
    EXPECT_FLOAT_EQ(lengthOfPoint(g3), std::sqrt(14.0f));
    // A two-dimensional glm vector also becomes an ofPoint; z is 0, so the length stays that of
    // (3, 4).
    EXPECT_FLOAT_EQ(lengthOfPoint(g2), 5.0f);
    EXPECT_FLOAT_EQ(lengthOfPoint(ofVec2f(3, 4)), 5.0f);
    // 2D to 3D with z 0, and back leaving z out.
    const ofVec3f lifted = ofVec2f(1, 2);
    const ofVec2f flattened = ofVec3f(1, 2, 9);
    EXPECT_EQ(lifted, ofVec3f(1, 2, 0));
    EXPECT_EQ(flattened, ofVec2f(1, 2));
    // An ofPoint's arithmetic is ofVec3f's, and its result an ofPoint again.
    const ofPoint sum = ofPoint(1, 2) + ofPoint(3, 4);
    EXPECT_EQ(sum, ofPoint(4, 6));
    // The conversion is spelled out because glm's functions are templates, and a template can't
    // deduce its vector type from an ofVec2f that would first have to be converted.
    EXPECT_FLOAT_EQ(glm::distance(glm::vec2(0, 0), glm::vec2(ofVec2f(3, 4))), 5.0f);
    EXPECT_FLOAT_EQ(glm::dot(glm::vec3(ofPoint(1, 2, 3)), glm::vec3(1, 1, 1)), 6.0f);
    EXPECT_EQ(glm::normalize(glm::vec2(0, 5)), glm::vec2(0, 1));
}

// --------------------------------------------------------------- maths

TEST(TodayMaths, WrapAndAngleDifference) {
    struct Case {
        float value, from, to, want;
    };
    // The lower end is in the range and the upper is not, so 10 in 0 ... 10 gives 0. Ends given in
    // reverse mean the same range, and an empty one, 4 ... 4, gives 4. In the last row -1e-7 + 10
    // rounds to 10 as a float, which is the excluded end, so 0 is wanted.
    const Case wraps[] = {
        {5, 0, 10, 5},   {12, 0, 10, 2},    {-3, 0, 10, 7},         {10, 0, 10, 0},
        {-10, 0, 10, 0}, {370, 0, 360, 10}, {-190, -180, 180, 170}, {3, 10, 0, 3},
        {25, 10, 0, 5},  {4, 4, 4, 4},      {7, 4, 4, 4},           {-1e-7f, 0, 10, 0},
    };
    for (const Case& c : wraps)
        EXPECT_NEAR(ofWrap(c.value, c.from, c.to), c.want, 1e-4f)
            << c.value << " into " << c.from << " ... " << c.to;
    struct Turn {
        float current, target, want;
    };
    // The shorter way round, with its sign: 350 to 10 is -340, and a full turn more makes it 20.
    // Whole turns drop out: 720 to 45 is -675, plus 720 is 45.
    const Turn turns[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 90, 90}, {90, 0, -90}, {0, 270, -90}, {720, 45, 45},
    };
    for (const Turn& t : turns)
        EXPECT_NEAR(ofAngleDifferenceDegrees(t.current, t.target), t.want, 1e-4f)
            << t.current << " to " << t.target;
    // The target is 0.1 short of a full turn, so the short way goes back through 0, for -0.2 in
    // all.
    EXPECT_NEAR(ofAngleDifferenceRadians(0.1f, float(TWO_PI) - 0.1f), -0.2f, 1e-5f);
    // 350 plus half of 20. The result carries on past the start and isn't wrapped, hence 360 and
    // not 0.
    EXPECT_NEAR(ofLerpDegrees(350, 10, 0.5f), 360.0f, 1e-4f) << "the short way, through 0";
    EXPECT_NEAR(ofLerpDegrees(10, 350, 0.25f), 5.0f, 1e-4f);
    // 1.5 PI is nearer backwards, at -0.5 PI; half of that is -0.25 PI.
    EXPECT_NEAR(ofLerpRadians(0, float(PI) * 1.5f, 0.5f), float(-PI) * 0.25f, 1e-5f);
    // The default range is -180 up to but not including 180: 540 less a turn is 180, the excluded
    // end, so it comes out as -180.
    EXPECT_NEAR(ofWrapDegrees(540), -180.0f, 1e-4f);
    EXPECT_NEAR(ofWrapRadians(float(3 * HALF_PI)), float(-HALF_PI), 1e-5f);
}

TEST(TodayMaths, HelpersAgainstHandValues) {
    EXPECT_EQ(ofClamp(5, 0, 3), 3.0f);
    EXPECT_EQ(ofClamp(-5, 0, 3), 0.0f);
    EXPECT_EQ(ofLerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(ofDist(0, 0, 3, 4), 5.0f);
    // The differences are 2, 2 and 6, whose squares sum to 44.
    EXPECT_FLOAT_EQ(ofDist(1, 2, 3, 3, 4, 9), std::sqrt(4.0f + 4 + 36));
    EXPECT_FLOAT_EQ(ofDistSquared(0, 0, 3, 4), 25.0f);
    EXPECT_FLOAT_EQ(ofNormalize(15, 10, 20), 0.5f);
    // 30 lies beyond the range of 10 to 20; unclamped it would give 2.
    EXPECT_FLOAT_EQ(ofNormalize(30, 10, 20), 1.0f);
    EXPECT_TRUE(ofInRange(3, 3, 4));
    EXPECT_FALSE(ofInRange(5, 3, 4));
    EXPECT_EQ(ofSign(-2), -1.0f);
    // Zero counts as positive, so the result is never 0 for a caller that multiplies by it.
    EXPECT_EQ(ofSign(0), 1.0f);
    // The random width and height below are drawn within this size, so it must be set before them.
    ofSetupHeadless(300, 200);
    // A fixed seed repeats the same draws on each run, so the limits below can't pass one time and
    // fail the next.
    ofSeedRandom(7);
    // Both start beyond anything ofRandomf should return, so the first draw replaces them.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        const float x = ofRandomWidth(), y = ofRandomHeight(), u = ofRandomuf(), f = ofRandomf();
        ASSERT_TRUE(x >= 0 && x <= 300) << x;
        ASSERT_TRUE(y >= 0 && y <= 200) << y;
        ASSERT_TRUE(u >= 0 && u <= 1) << u;
        ASSERT_TRUE(f >= -1 && f <= 1) << f;
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
        const float n = ofSignedNoise(i * 0.37f, i * 0.11f);
        ASSERT_TRUE(n >= -1 && n <= 1) << n;
        // Signed noise is the plain noise stretched from 0 ... 1 to -1 ... 1: 0.25 becomes -0.5.
        // The next two lines hold the vector overloads to exactly the same values as separate
        // numbers.
        ASSERT_NEAR(n, 2 * ofNoise(i * 0.37f, i * 0.11f) - 1, 1e-6f);
        ASSERT_EQ(ofNoise(glm::vec2(i * 0.37f, i * 0.11f)), ofNoise(i * 0.37f, i * 0.11f));
        ASSERT_EQ(ofSignedNoise(ofVec3f(i, 0.5f, 2)), ofSignedNoise(float(i), 0.5f, 2.0f));
    }
    // The range check in the loop would also pass a function giving only 0 ... 1. With 2000 even
    // draws, missing the lowest twentieth of the span is next to impossible.
    EXPECT_LT(lowest, -0.9f) << "ofRandomf spans -1 ... 1";
    EXPECT_GT(highest, 0.9f);
    EXPECT_EQ(ofGetWindowWidth(), 300);
    EXPECT_EQ(ofGetWindowHeight(), 200);
    EXPECT_EQ(ofGetWindowSize(), glm::vec2(300, 200));
}

// ---------------------------------------------------------------- text

TEST(TodayText, ToStringToIntToFloat) {
    EXPECT_EQ(ofToString(42), "42");
    EXPECT_EQ(ofToString(0.5f), "0.5");
    // The second argument depends on the type: for a floating value it is the number of decimals,
    // for the integer and the string below it is the least width, followed by the fill.
    EXPECT_EQ(ofToString(3.14159, 2), "3.14");
    EXPECT_EQ(ofToString(7, 3, '0'), "007");
    EXPECT_EQ(ofToString("ab", 4, '.'), "..ab");
    EXPECT_EQ(ofToString(12345, 3, '0'), "12345") << "a width is a least";
    // Value, decimals, width, fill: "3.14" has four characters, so three spaces bring it to seven.
    EXPECT_EQ(ofToString(3.14159, 2, 7, ' '), "   3.14");
    EXPECT_EQ(ofToString(2.5, 1, 6, '0'), "0002.5");
    EXPECT_EQ(ofToString(ofVec2f(1, 2)), "1, 2");
    struct IntCase {
        const char* text;
        int want;
    };
    // Reading skips leading spaces, takes a sign and stops at the first character that doesn't
    // fit, so "12abc" is 12 and "3.9" is 3. With nothing to read the answer is 0, and a number too
    // large is held at the int's limit. The least int is written as a subtraction because
    // 2147483648 itself doesn't fit in a 32-bit int.
    const IntCase ints[] = {{"42", 42},
                            {"  -7", -7},
                            {"12abc", 12},
                            {"abc", 0},
                            {"", 0},
                            {"3.9", 3},
                            {"99999999999", 2147483647},
                            {"-99999999999", -2147483647 - 1}};
    for (const IntCase& c : ints)
        EXPECT_EQ(ofToInt(c.text), c.want) << '"' << c.text << '"';
    struct FloatCase {
        const char* text;
        float want;
    };
    // The decimal mark is a point: in "3,5" reading stops at the comma, leaving 3.
    const FloatCase floats[] = {
        {"2.5", 2.5f}, {" -0.25", -0.25f}, {"1e3", 1000.0f}, {"x", 0.0f}, {"3,5", 3.0f}};
    for (const FloatCase& c : floats)
        EXPECT_FLOAT_EQ(ofToFloat(c.text), c.want) << '"' << c.text << '"';
    // Passing through a float on the way would give about 0.1000000015 and fail.
    EXPECT_DOUBLE_EQ(ofToDouble("0.1"), 0.1);
    // Case doesn't matter for the word.
    EXPECT_TRUE(ofToBool("TRUE"));
    EXPECT_TRUE(ofToBool("1"));
    EXPECT_FALSE(ofToBool("false"));
    EXPECT_FALSE(ofToBool("0"));
}

// ----------------------------------------------------------------- log

// What the log wrote to standard output and error while f ran.
struct Logged {
    std::string out, err;
};

// Swaps the buffers under cout and cerr while f runs, so it catches what goes through those two
// streams; output by printf would not be seen.
template <class F> Logged logged(F f) {
    std::ostringstream out, err;
    std::streambuf* const keptOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const keptErr = std::cerr.rdbuf(err.rdbuf());
    f();
    // Done before the function returns, because out and err go with it and the global streams
    // would be left pointing at buffers that no longer exist.
    std::cout.rdbuf(keptOut);
    std::cerr.rdbuf(keptErr);
    return {out.str(), err.str()};
}

TEST(TodayLog, StreamsOneLineAtTheEndOfTheStatement) {
    // The level is global, and another test in the same process may have left it elsewhere.
    ofSetLogLevel(OF_LOG_NOTICE);
    struct Case {
        const char* what;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        void (*log)();
        const char *out, *err;
    };
    // The level's name fills seven places inside the brackets, so messages line up. Errors and
    // fatal errors go to standard error, the rest to standard output, and a module's name comes
    // before the message with a colon.
    const Case cases[] = {
        {"ofLog()", [] { ofLog() << "seed " << 4 << ' ' << 0.5f; }, "[notice ] seed 4 0.5\n", ""},
        {"ofLog(level)", [] { ofLog(OF_LOG_WARNING) << "low"; }, "[warning] low\n", ""},
        {"ofLog(level, message)", [] { ofLog(OF_LOG_NOTICE, "whole"); }, "[notice ] whole\n", ""},
        {"ofLogNotice", [] { ofLogNotice() << "n"; }, "[notice ] n\n", ""},
        {"ofLogNotice(module)", [] { ofLogNotice("loader") << "n"; }, "[notice ] loader: n\n", ""},
        {"ofLogWarning(module, message)", [] { ofLogWarning("loader", "w"); },
         "[warning] loader: w\n", ""},
        {"ofLogError", [] { ofLogError() << "e"; }, "", "[ error ] e\n"},
        {"ofLogFatalError", [] { ofLogFatalError("x") << "f"; }, "", "[ fatal ] x: f\n"},
        {"below the level", [] { ofLogVerbose() << "v"; }, "", ""},
        {"a vector and a colour",
         [] { ofLogNotice() << ofVec3f(1, 2, 3) << " / " << ofColor(4, 5, 6); },
         "[notice ] 1, 2, 3 / 4, 5, 6, 255\n", ""},
        {"two statements, two lines",
         [] {
             // The temporary that ofLogNotice returns lives to the end of its statement, so "a"
             // and its line break are out before the second one starts.
             ofLogNotice() << "a";
             ofLogNotice() << "b";
         },
         "[notice ] a\n[notice ] b\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Logged l = logged(c.log);
        // Both streams are compared in each case, so a line sent to the wrong one, or to both,
        // fails.
        EXPECT_EQ(l.out, c.out);
        EXPECT_EQ(l.err, c.err);
    }
}

TEST(TodayLog, LevelsDropWhatIsBelowThemAndModulesHaveTheirOwn) {
    // One message at each of four levels, lowest first, so what comes out shows where the
    // threshold lies.
    const auto everyLevel = [] {
        ofLogVerbose() << "v";
        ofLogNotice() << "n";
        ofLogWarning() << "w";
        ofLogError() << "e";
    };
    ofSetLogLevel(OF_LOG_VERBOSE);
    EXPECT_EQ(ofGetLogLevel(), OF_LOG_VERBOSE);
    Logged l = logged(everyLevel);
    EXPECT_EQ(l.out, "[verbose] v\n[notice ] n\n[warning] w\n");
    EXPECT_EQ(l.err, "[ error ] e\n");
    // The threshold itself passes: a warning is still written at this level, while verbose and
    // notice are dropped.
    ofSetLogLevel(OF_LOG_WARNING);
    l = logged(everyLevel);
    EXPECT_EQ(l.out, "[warning] w\n");
    EXPECT_EQ(l.err, "[ error ] e\n");
    ofSetLogLevel(OF_LOG_SILENT);
    l = logged(everyLevel);
    // Joined so that one comparison covers both streams: even the error is dropped.
    EXPECT_EQ(l.out + l.err, "");

    ofSetLogLevel(OF_LOG_ERROR);
    // A level given with a module's name applies to that module alone; "other" has none of its own
    // and answers with the general one, as checked below.
    ofSetLogLevel("chatty", OF_LOG_VERBOSE);
    EXPECT_EQ(ofGetLogLevel("chatty"), OF_LOG_VERBOSE);
    EXPECT_EQ(ofGetLogLevel("other"), OF_LOG_ERROR);
    // Only the first gets through: "chatty" has its own verbose level, while the warning and the
    // notice fall below the general level of error.
    l = logged([] {
        ofLogVerbose("chatty") << "said";
        ofLogWarning("other") << "dropped";
        ofLogNotice() << "dropped";
    });
    EXPECT_EQ(l.out, "[verbose] chatty: said\n");
    // Puts the general level back for tests that run later in the same process.
    ofSetLogLevel(OF_LOG_NOTICE);
}

} // namespace
