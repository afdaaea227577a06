// The kit's arithmetic: random numbers and their seeding, ofMap and its
// neighbours, simplex noise, and numbers as text. None of it needs a
// window.

#include "ofMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// --------------------------------------------------------------- random

TEST(KitRandom, EachFunctionFillsItsRangeAndNoMore) {
    // The bounds are both inclusive, since low and high are themselves accepted. For calls with
    // one argument or swapped ends they are the sorted range, so ofRandom(-3) is held to -3 ... 0.
    struct Case {
        const char* what;
        std::function<float()> draw;
        float low, high;
    };
    const Case cases[] = {
        {"ofRandom(10)", [] { return ofRandom(10); }, 0, 10},
        {"ofRandom(-3)", [] { return ofRandom(-3); }, -3, 0},
        {"ofRandom(-5, 5)", [] { return ofRandom(-5, 5); }, -5, 5},
        {"ofRandom(100, 101)", [] { return ofRandom(100, 101); }, 100, 101},
        {"ofRandom(5, -5), ends swapped", [] { return ofRandom(5, -5); }, -5, 5},
        {"ofRandomf", [] { return ofRandomf(); }, -1, 1},
        {"ofRandomuf", [] { return ofRandomuf(); }, 0, 1},
    };
    // No seed is set here, so the checks must hold for whatever sequence comes. With 20000 uniform
    // draws the chance of none landing in the lowest thousandth of the range is 0.999^20000, about
    // 2 in a billion. The mean's standard error is about 0.002 of the span, a tenth of the
    // tolerance below.
    const int draws = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float lowest = std::numeric_limits<float>::max();
        // The two start at opposite extremes, so the first draw replaces both.
        float highest = -lowest;
        double sum = 0;
        int outside = 0;
        for (int i = 0; i < draws; ++i) {
            const float v = c.draw();
            // Written as a negated "inside" test so that NaN, which fails every comparison, is
            // counted too.
            outside += !(v >= c.low && v <= c.high);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            sum += v;
        }
        const float span = c.high - c.low;
        EXPECT_EQ(outside, 0);
        // Uniform: both ends come close, and the mean is the middle.
        EXPECT_LT(lowest, c.low + 0.001f * span);
        EXPECT_GT(highest, c.high - 0.001f * span);
        EXPECT_NEAR(sum / draws, c.low + 0.5 * span, 0.02 * span);
    }
    EXPECT_EQ(ofRandom(3, 3), 3.0f) << "an empty range has one value";
}

// Draws 200 values, taking turns between four kinds of call, so a kind that ignored the seed would
// spoil the comparison. It moves the generator on, so a caller who wants a repeatable result must
// seed immediately before calling.
std::vector<float> sequence() {
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
        values.push_back(ofRandom(1000));
        values.push_back(ofRandom(-2, 2));
        values.push_back(ofRandomf());
        values.push_back(ofRandomuf());
    }
    return values;
}

TEST(KitRandom, TheSameSeedGivesTheSameSequence) {
    ofSeedRandom(42);
    const std::vector<float> first = sequence();
    ofSeedRandom(42);
    EXPECT_EQ(sequence(), first);

    // The kit's generator is its own: rand() in between changes nothing.
    ofSeedRandom(42);
    // Reseeding and using the C library's generator after the kit's seed, but before the draws,
    // would show up if the two shared state.
    std::srand(1);
    for (int i = 0; i < 10; ++i)
        (void)std::rand();
    EXPECT_EQ(sequence(), first);

    ofSeedRandom(43);
    EXPECT_NE(sequence(), first);
    // The same magnitude with the other sign: a seed that lost its sign would repeat the first
    // sequence.
    ofSeedRandom(-42);
    EXPECT_NE(sequence(), first);
}

TEST(KitRandom, AFreshSeedGivesAnotherSequence) {
    ofSeedRandom();
    const std::vector<float> first = sequence();
    // This follows the first seeding almost at once, so a seed taken only from a clock in whole
    // seconds would usually repeat.
    ofSeedRandom();
    EXPECT_NE(sequence(), first);
}

// ---------------------------------------------------------------- ofMap

TEST(KitMap, CarriesTheInputRangeOverToTheOutputRange) {
    // The unclamped want is outMin + (value - inMin) / (inMax - inMin) * (outMax - outMin). For
    // 300 in 0 ... 768 that is 60 + 0.390625 * 160 = 122.5. It holds for backward ranges as well:
    // 2 in 10 ... 0 is (2 - 10) / (0 - 10) = 0.8.
    struct Case {
        float value, inMin, inMax, outMin, outMax;
        bool clamp;
        float want;
    };
    const Case cases[] = {
        {5, 0, 10, 0, 100, false, 50},
        {0, 0, 10, 20, 30, false, 20},
        {10, 0, 10, 20, 30, false, 30},
        {15, 0, 10, 0, 100, false, 150}, // beyond the input range, on the same line
        {-5, 0, 10, 0, 100, false, -50},
        {15, 0, 10, 0, 100, true, 100}, // clamped to the output range
        {-5, 0, 10, 0, 100, true, 0},
        {5, 0, 10, 0, 100, true, 50},
        {2.5f, 0, 10, 100, 0, false, 75}, // output running backwards
        {15, 0, 10, 100, 0, true, 0},
        {-5, 0, 10, 100, 0, true, 100},
        {2, 10, 0, 0, 1, false, 0.8f}, // input running backwards
        {12, 10, 0, 0, 1, true, 0},
        {300, 0, 768, 60, 220, false, 122.5f},
        {3, 3, 3, 7, 9, false, 7}, // no input range: the output's start
        {100, 3, 3, 7, 9, true, 7},
        {-100, 3, 3, 9, 7, true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "ofMap(" << c.value << ", " << c.inMin << ", " << c.inMax << ", "
                     << c.outMin << ", " << c.outMax << ", " << c.clamp << ")");
        const float got = ofMap(c.value, c.inMin, c.inMax, c.outMin, c.outMax, c.clamp);
        // With inMin equal to inMax the plain formula divides by zero, giving NaN or infinity;
        // this check names that failure directly.
        EXPECT_TRUE(std::isfinite(got));
        // The tolerance is relative for results larger than 1 and absolute below: 0.0015 for 150,
        // but 0.00001 for 0.8.
        EXPECT_NEAR(got, c.want, 1e-5f * std::max(1.0f, std::fabs(c.want)));
    }
    EXPECT_EQ(ofMap(5, 0, 10, 0, 100), 50.0f) << "clamp is off by default";
    // The call above gives 50 with or without clamping; this one tells them apart, as clamping
    // would give 100.
    EXPECT_EQ(ofMap(15, 0, 10, 0, 100), 150.0f);
}

TEST(KitMap, ClampLerpAndDist) {
    struct Clamp {
        float value, min, max, want;
    };
    for (const Clamp& c : {Clamp{5, 0, 10, 5}, Clamp{-1, 0, 10, 0}, Clamp{11, 0, 10, 10},
                           Clamp{0, 0, 10, 0}, Clamp{10, 0, 10, 10}, Clamp{-7, -8, -6, -7}}) {
        SCOPED_TRACE(c.value);
        // Exact comparison is right here, because the result is one of the three arguments, not a
        // computed value.
        EXPECT_EQ(ofClamp(c.value, c.min, c.max), c.want);
    }
    struct Lerp {
        float start, stop, amt, want;
    };
    // Amounts outside 0 ... 1 carry on along the line and are not clamped: 10 + (20 - 10) * 2 =
    // 30.
    for (const Lerp& c : {Lerp{10, 20, 0, 10}, Lerp{10, 20, 1, 20}, Lerp{10, 20, 0.25f, 12.5f},
                          Lerp{10, 20, 2, 30}, Lerp{10, 20, -1, 0}, Lerp{20, 10, 0.5f, 15}}) {
        SCOPED_TRACE(c.amt);
        EXPECT_FLOAT_EQ(ofLerp(c.start, c.stop, c.amt), c.want);
    }
    struct Dist {
        float x1, y1, x2, y2, want;
    };
    // In the last case the distance fits a float, but 1e20 squared is 1e40, past the float maximum
    // of about 3.4e38, so squaring in single precision would give infinity.
    for (const Dist& c : {Dist{0, 0, 3, 4, 5}, Dist{3, 4, 0, 0, 5}, Dist{-1, -1, 2, 3, 5},
                          Dist{7, 7, 7, 7, 0}, Dist{0, 0, 1e20f, 1e20f, 1.41421356e20f}}) {
        SCOPED_TRACE(c.want);
        EXPECT_FLOAT_EQ(ofDist(c.x1, c.y1, c.x2, c.y2), c.want);
    }
}

// ---------------------------------------------------------------- noise

// Signed noise in 1, 2 and 3 dimensions behind one signature, and the
// unsigned noise of the same dimension.
struct Noise {
    const char* what;
    // How many of the three arguments matter; the smoothness test steps along just these axes.
    int dimensions;
    float (*signedNoise)(float, float, float);
    float (*unsignedNoise)(float, float, float);
};

// The lambdas capture nothing, which is what lets them convert to plain function pointers.
// Coordinates beyond an entry's dimension are ignored.
const Noise noises[] = {
    {"1D", 1, [](float x, float, float) { return ofSignedNoise(x); },
     [](float x, float, float) { return ofNoise(x); }},
    {"2D", 2, [](float x, float y, float) { return ofSignedNoise(x, y); },
     [](float x, float y, float) { return ofNoise(x, y); }},
    {"3D", 3, [](float x, float y, float z) { return ofSignedNoise(x, y, z); },
     [](float x, float y, float z) { return ofNoise(x, y, z); }},
};

TEST(KitNoise, StaysInRangeYetSpansMostOfIt) {
    std::mt19937 points(1);
    std::uniform_real_distribution<float> coordinate(-500, 500);
    for (const Noise& n : noises) {
        SCOPED_TRACE(n.what);
        float lowest = 1, highest = -1;
        double sum = 0, squares = 0;
        int outside = 0, unsignedWrong = 0, atTheLimit = 0;
        const int samples = 100000;
        for (int i = 0; i < samples; ++i) {
            const float x = coordinate(points), y = coordinate(points), z = coordinate(points);
            const float s = n.signedNoise(x, y, z), u = n.unsignedNoise(x, y, z);
            outside += !(s >= -1 && s <= 1) || !(u >= 0 && u <= 1);
            // Noise cut off at its limits would land on exactly 1 or -1 again and again.
            atTheLimit += std::fabs(s) == 1;
            unsignedWrong += std::fabs(u - (0.5f * s + 0.5f)) > 1e-6f;
            lowest = std::min(lowest, s);
            highest = std::max(highest, s);
            sum += s;
            squares += double(s) * s;
        }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(atTheLimit, 0) << "scaled to reach 1 at its peak, not cut off there";
        EXPECT_EQ(unsignedWrong, 0) << "ofNoise is the signed noise moved to 0 ... 1";
        EXPECT_LT(lowest, -0.8f);
        EXPECT_GT(highest, 0.8f);
        EXPECT_NEAR(sum / samples, 0.0, 0.02) << "centred on 0";
        // The root mean square, which is close to the spread since the mean is near 0. Noise that
        // is mostly flat with rare peaks could pass the extremes above but not this.
        EXPECT_GT(std::sqrt(squares / samples), 0.25) << "not flat";
    }
}

TEST(KitNoise, IsAFunctionOfItsInputAlone) {
    for (const Noise& n : noises) {
        SCOPED_TRACE(n.what);
        std::vector<float> first;
        for (int i = 0; i < 200; ++i)
            first.push_back(n.signedNoise(i * 0.37f - 20, i * 0.11f, i * -0.23f));
        // The random generator plays no part.
        ofSeedRandom(5);
        (void)ofRandomf();
        std::vector<float> again;
        // The second pass runs backwards and inserts at the front, so the values line up with the
        // first pass while the calls come in reverse. A result that depended on the call before it
        // would differ.
        for (int i = 199; i >= 0; --i)
            again.insert(again.begin(), n.signedNoise(i * 0.37f - 20, i * 0.11f, i * -0.23f));
        EXPECT_EQ(again, first);
    }
}

TEST(KitNoise, ChangesSmoothlyEverywhereIncludingSimplexBorders) {
    // A step of h moves the noise by at most a few h: no jump at the edges
    // between simplices (a kernel reaching past them jumps by tenths),
    // whatever the axis. About 7 is the steepest slope there is.
    const float h = 1e-3f, steepest = 10;
    std::mt19937 points(2);
    // Coordinates stay small so that h survives rounding: near 50 floats lie about 4e-6 apart, a
    // small fraction of the 1e-3 step.
    std::uniform_real_distribution<float> coordinate(-50, 50);
    for (const Noise& n : noises) {
        SCOPED_TRACE(n.what);
        float worst = 0;
        for (int i = 0; i < 100000; ++i) {
            const float x = coordinate(points), y = coordinate(points), z = coordinate(points);
            const float here = n.signedNoise(x, y, z);
            for (int axis = 0; axis < n.dimensions; ++axis) {
                const float there = n.signedNoise(x + (axis == 0 ? h : 0), y + (axis == 1 ? h : 0),
                                                  z + (axis == 2 ? h : 0));
                // Dividing by h turns a jump into a slope: a jump of 0.1 counts as 100, ten times
                // the limit.
                worst = std::max(worst, std::fabs(there - here) / h);
            }
        }
        EXPECT_LT(worst, steepest);
        // And it does change: a unit apart, values are unrelated.
        EXPECT_NE(n.signedNoise(0.5f, 0.5f, 0.5f), n.signedNoise(1.5f, 0.5f, 0.5f));
    }
}

TEST(KitNoise, OneDimensionalNoiseIsZeroAtWholeNumbers) {
    // The range crosses zero so that negative whole numbers are covered too, and the comparison is
    // exact.
    for (int k = -300; k <= 300; ++k)
        EXPECT_EQ(ofSignedNoise(float(k)), 0.0f) << k;
}

TEST(KitNoise, HugeAndNonFiniteInputGiveTheMiddleValue) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last two are finite but lie outside the range of a 32-bit int, where converting a float
    // to int is undefined in C++.
    const float inputs[] = {inf, -inf, nan, 1e20f, -3e9f};
    for (float v : inputs) {
        SCOPED_TRACE(v);
        EXPECT_EQ(ofSignedNoise(v), 0.0f);
        EXPECT_EQ(ofSignedNoise(v, 0.3f), 0.0f);
        EXPECT_EQ(ofSignedNoise(0.3f, 0.2f, v), 0.0f);
        // The middle of the unsigned range: 0.5 * 0 + 0.5.
        EXPECT_EQ(ofNoise(v, v), 0.5f);
    }
}

// ------------------------------------------------------------- toString

TEST(KitToString, NumbersAsText) {
    struct Case {
        std::string got, want;
    };
    // A second argument switches from significant digits to a fixed count of decimals: 1234567.0
    // is "1.23457e+06" alone and "1234567.0" with one decimal. Fixed decimals also keep trailing
    // zeros and can round a small value away to "0.000".
    const Case cases[] = {
        {ofToString(42), "42"},
        {ofToString(-7), "-7"},
        {ofToString(0), "0"},
        {ofToString(1.5f), "1.5"},
        {ofToString(0.1), "0.1"},
        {ofToString(1.0f / 3.0f), "0.333333"}, // six significant digits
        {ofToString(1234567.0), "1.23457e+06"},
        {ofToString(-2.0), "-2"},
        {ofToString(3.14159, 2), "3.14"}, // digits after the point
        {ofToString(2.0f, 0), "2"},
        {ofToString(-0.5, 3), "-0.500"},
        {ofToString(1e-7, 3), "0.000"},
        {ofToString(2.675f, 1), "2.7"},
        {ofToString(1234567.0, 1), "1234567.0"},
        {ofToString(42, 2), "42"}, // integers stay whole
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

} // namespace
