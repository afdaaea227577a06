// Each option refuses a bad value with one line naming the setting and the
// value, and keeps the last good one.

#include "duoPlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Checks that duoPlot's options hold what they should, with a table of bad values and a test of
// the defaults. Each row carries two callables, so one loop can set and read back any option. That
// loop gives a fresh object a good value, then the bad one, and compares the value held and the
// text caught from stderr. The second test reads an untouched object, then changes it and expects
// silence.
struct BadOption {
    const char* setting;
    double value;
    std::function<void(duoPlot&, double)> set;
    std::function<double(const duoPlot&)> get;
};

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Expands to two lambdas with a comma between them, so one use fills both set and get of a row.
#define OPTION(name)                                                                               \
    [](duoPlot& p, double v) { p.name(v); }, [](const duoPlot& p) { return p.name(); }

// A value can be positive and finite and still be refused: hatchSpacing turns down 0.001 but takes
// the 0.25 the loop sets first.
const BadOption badOptions[] = {
    {"tolerance", -0.1, OPTION(tolerance)},
    {"tolerance", 0, OPTION(tolerance)},
    {"tolerance", nan, OPTION(tolerance)},
    {"mergeTolerance", -1, OPTION(mergeTolerance)},
    {"mergeTolerance", nan, OPTION(mergeTolerance)},
    {"simplifyTolerance", -0.5, OPTION(simplifyTolerance)},
    {"simplifyTolerance", inf, OPTION(simplifyTolerance)},
    {"hatchAngle", nan, OPTION(hatchAngle)},
    {"hatchAngle", -inf, OPTION(hatchAngle)},
    {"hatchSpacing", 0, OPTION(hatchSpacing)},
    {"hatchSpacing", -0.3, OPTION(hatchSpacing)},
    {"hatchSpacing", nan, OPTION(hatchSpacing)},
    {"hatchSpacing", 0.001, OPTION(hatchSpacing)},
};

} // namespace

TEST(PlotOptions, BadValueRefusedWithOneLineAndLastGoodKept) {
    for (const BadOption& bad : badOptions) {
        SCOPED_TRACE(std::string(bad.setting) + "(" + std::to_string(bad.value) + ")");
        duoPlot plot;
        // A good value first, which the bad one must not replace.
        bad.set(plot, 0.25);
        // Without the good value in place the later comparison would prove nothing, so a failure
        // here ends the whole test.
        ASSERT_EQ(bad.get(plot), 0.25);
        testing::internal::CaptureStderr();
        bad.set(plot, bad.value);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(bad.get(plot), 0.25);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(bad.setting), std::string::npos) << said;
        char value[32];
        // "%g" gives -0.1 where std::to_string gives -0.100000, so the message has to hold the
        // short form.
        std::snprintf(value, sizeof value, "%g", bad.value);
        EXPECT_NE(said.find(value), std::string::npos) << said;
    }
}

TEST(PlotOptions, DefaultsAndSwitches) {
    duoPlot plot;
    EXPECT_EQ(plot.tolerance(), 0.01);
    EXPECT_EQ(plot.mergeTolerance(), 0.05);
    EXPECT_EQ(plot.simplifyTolerance(), 0.01);
    EXPECT_EQ(plot.hatchAngle(), 45);
    // The default is 0 although the setter refuses 0.
    EXPECT_EQ(plot.hatchSpacing(), 0);
    EXPECT_FALSE(plot.crosshatch());
    EXPECT_TRUE(plot.hiddenLines() && plot.hatch() && plot.merge() && plot.simplify() &&
                plot.dedupe() && plot.sort() && plot.twoOpt());
    EXPECT_EQ(plot.singleStrokeFont(), "");
    // Zero is a good tolerance for merging and simplifying: ends that meet
    // exactly, points exactly in line.
    testing::internal::CaptureStderr();
    plot.mergeTolerance(0).simplifyTolerance(0).hatchAngle(-30).sort(false).singleStrokeFont(
        "futural");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(plot.mergeTolerance(), 0);
    EXPECT_EQ(plot.simplifyTolerance(), 0);
    EXPECT_EQ(plot.hatchAngle(), -30);
    EXPECT_FALSE(plot.sort());
    EXPECT_EQ(plot.singleStrokeFont(), "futural");
}
