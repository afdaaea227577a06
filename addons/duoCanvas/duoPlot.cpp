/*
 * Checks and stores the options of a pen plot. Numeric settings go through take, which writes the
 * member only when the value passes its test and otherwise prints one line and leaves the member
 * alone. Each setter returns the object even after a refusal, so a chain carries on past a bad
 * value. The font name is stored as it comes; whether such a font exists shows only when text is
 * drawn.
 */
#include "duoPlot.h"

#include "kitMath.h"

#include <cmath>
#include <cstdio>

namespace {

// Takes value into kept when ok; otherwise says which setting refused what,
// and kept stays the last good value.
void take(double& kept, double value, bool ok, const char* setting, const char* rule) {
    if (ok) {
        kept = value;
        return;
    }
    std::fprintf(stderr, "duoPlot: %s(%g) is refused: %s; it stays %g\n", setting, value, rule,
                 kept);
}

} // namespace

duoPlot& duoPlot::tolerance(double mm) {
    // The isfinite test is needed beside the comparison, since infinity is above 0 too.
    take(flattenMm, mm, std::isfinite(mm) && mm > 0, "tolerance",
         "a tolerance is a finite number of millimetres above 0");
    return *this;
}

duoPlot& duoPlot::mergeTolerance(double mm) {
    take(mergeMm, mm, std::isfinite(mm) && mm >= 0, "mergeTolerance",
         "a tolerance is a finite number of millimetres, 0 or more");
    return *this;
}

duoPlot& duoPlot::simplifyTolerance(double mm) {
    take(simplifyMm, mm, std::isfinite(mm) && mm >= 0, "simplifyTolerance",
         "a tolerance is a finite number of millimetres, 0 or more");
    return *this;
}

duoPlot& duoPlot::hatchAngle(double degrees) {
    take(hatchDegrees, degrees, std::isfinite(degrees), "hatchAngle",
         "an angle is a finite number of degrees");
    return *this;
}

duoPlot& duoPlot::hatchSpacing(double mm) {
    // 0 is refused here although it is the starting value, so a spacing once set can be changed
    // but not returned to the pen's own width.
    take(hatchSpacingMm, mm, std::isfinite(mm) && mm >= duoPlot::finestHatchSpacing, "hatchSpacing",
         "a spacing is a finite number of millimetres, 0.01 or more");
    return *this;
}

duoPlot& duoPlot::crosshatch(bool on) {
    bCrosshatch = on;
    return *this;
}

duoPlot& duoPlot::crosshatchPen(int pen, bool on) {
    if (pen < 1 || pen > kit::maxPen) {
        std::fprintf(
            stderr,
            "duoPlot: crosshatchPen(%d) is refused: pen %d is not one of the pens 1 to %d\n", pen,
            pen, kit::maxPen);
        return *this;
    }
    penCrosshatch[pen] = on;
    return *this;
}

bool duoPlot::crosshatchFor(int pen) const {
    // An entry wins even when it is false: after crosshatch(true).crosshatchPen(3, false), pen 3
    // gives false and pen 4 true.
    const auto own = penCrosshatch.find(pen);
    return own != penCrosshatch.end() ? own->second : bCrosshatch;
}

duoPlot& duoPlot::hiddenLines(bool on) {
    bHiddenLines = on;
    return *this;
}

duoPlot& duoPlot::hatch(bool on) {
    bHatch = on;
    return *this;
}

duoPlot& duoPlot::merge(bool on) {
    bMerge = on;
    return *this;
}

duoPlot& duoPlot::simplify(bool on) {
    bSimplify = on;
    return *this;
}

duoPlot& duoPlot::dedupe(bool on) {
    bDedupe = on;
    return *this;
}

duoPlot& duoPlot::sort(bool on) {
    bSort = on;
    return *this;
}

duoPlot& duoPlot::twoOpt(bool on) {
    bTwoOpt = on;
    return *this;
}

duoPlot& duoPlot::singleStrokeFont(const std::string& name) {
    fontName = name;
    return *this;
}
