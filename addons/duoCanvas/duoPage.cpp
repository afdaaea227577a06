/*
 * Builds page descriptions as plain values: a size held in points, the unit it was given in, and
 * the fit, margin, resolution and plotter settings. The named constructors convert their unit to
 * points, and the modifiers each copy the page, change the copy and return it, so they chain
 * without touching the original. Nothing is rejected while a page is being built. Bad values are
 * carried along until problem() looks at them and words the first one it finds.
 */
#include "duoPage.h"

#include "duoUtf8.h"
#include "kitMath.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

using kit::pointsPerInch;
const double millimetresPerInch = 25.4;

// A4's 210 mm becomes 210 * 72 / 25.4, about 595.276 points.
double pointsOfMillimetres(double mm) {
    return mm * pointsPerInch / millimetresPerInch;
}

struct Paper {
    const char* name;
    double width, height; // portrait
    duoUnit unit;
};

const Paper papers[] = {
    {"A0", 841, 1189, duoUnit::millimetres}, {"A1", 594, 841, duoUnit::millimetres},
    {"A2", 420, 594, duoUnit::millimetres},  {"A3", 297, 420, duoUnit::millimetres},
    {"A4", 210, 297, duoUnit::millimetres},  {"A5", 148, 210, duoUnit::millimetres},
    {"A6", 105, 148, duoUnit::millimetres},  {"B4", 250, 353, duoUnit::millimetres},
    {"B5", 176, 250, duoUnit::millimetres},  {"Letter", 8.5, 11, duoUnit::inches},
    {"Legal", 8.5, 14, duoUnit::inches},     {"Tabloid", 11, 17, duoUnit::inches},
};

// Compares byte by byte. The casts matter because std::tolower is undefined for a negative char,
// which a UTF-8 byte can be.
bool sameIgnoringCase(const std::string& a, const char* b) {
    const std::string other(b);
    if (a.size() != other.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

// As people write sizes: 595.276, 0, -3, 1179086708, inf.
std::string number(double value) {
    // Whole values below 1e15 print in full, since %.6g would turn 1179086708 into 1.17909e+09.
    // Infinities and NaN fail the finite test and take the second branch, and both forms fit the
    // buffer.
    char text[40];
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// NaN and infinity fail here as well as zero and negative values.
bool positive(double value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

duoPage::duoPage() : duoPage(1, 1, duoUnit::points) {}

// w and h are already in points whatever unit says; the unit is only remembered for widthInUnit
// and heightInUnit.
duoPage::duoPage(double w, double h, duoUnit unit)
    : widthPt(w), heightPt(h), givenUnit(unit), marginPt(0), bFitted(false), fitWidth(0),
      fitHeight(0), ppi(pointsPerInch), bPlotter(false) {}

duoPage duoPage::points(double width, double height) {
    return duoPage(width, height, duoUnit::points);
}

duoPage duoPage::millimetres(double width, double height) {
    return duoPage(pointsOfMillimetres(width), pointsOfMillimetres(height), duoUnit::millimetres);
}

duoPage duoPage::inches(double width, double height) {
    return duoPage(width * pointsPerInch, height * pointsPerInch, duoUnit::inches);
}

duoPage duoPage::paper(const std::string& name) {
    for (const Paper& p : papers)
        if (sameIgnoringCase(name, p.name))
            return p.unit == duoUnit::inches ? inches(p.width, p.height)
                                             : millimetres(p.width, p.height);
    // The 1 x 1 size is valid in itself, so unknownPaper alone marks the page as unusable. The
    // added quotes keep it non-empty even for an empty name, and modifiers copy it along.
    duoPage unknown = points(1, 1);
    // Printed in a message line: escaped as file names are.
    unknown.unknownPaper = "\"" + duoPrintableName(name) + "\"";
    return unknown;
}

duoPage duoPage::landscape() const {
    duoPage turned = *this;
    // Swaps only a portrait page, so a second call changes nothing.
    if (turned.widthPt < turned.heightPt)
        std::swap(turned.widthPt, turned.heightPt);
    return turned;
}

duoPage duoPage::margin(double millimetres) const {
    duoPage kept = *this;
    kept.marginPt = pointsOfMillimetres(millimetres);
    return kept;
}

duoPage duoPage::fit(double drawingWidth, double drawingHeight) const {
    duoPage fitted = *this;
    fitted.bFitted = true;
    fitted.fitWidth = drawingWidth;
    fitted.fitHeight = drawingHeight;
    return fitted;
}

duoPage duoPage::dpi(double pixelsPerInch) const {
    duoPage raster = *this;
    raster.ppi = pixelsPerInch;
    return raster;
}

duoPage duoPage::plotter() const {
    return plotter(duoPlot());
}

duoPage duoPage::plotter(const duoPlot& options) const {
    duoPage plotted = *this;
    plotted.bPlotter = true;
    plotted.plotOptions = options;
    return plotted;
}

// Undoes the factory's conversion, up to rounding. It works after landscape too, because the unit
// applies to both sides.
double duoPage::widthInUnit() const {
    switch (givenUnit) {
    case duoUnit::millimetres:
        return widthPt * millimetresPerInch / pointsPerInch;
    case duoUnit::inches:
        return widthPt / pointsPerInch;
    case duoUnit::points:
        break;
    }
    return widthPt;
}

double duoPage::heightInUnit() const {
    switch (givenUnit) {
    case duoUnit::millimetres:
        return heightPt * millimetresPerInch / pointsPerInch;
    case duoUnit::inches:
        return heightPt / pointsPerInch;
    case duoUnit::points:
        break;
    }
    return heightPt;
}

std::string duoPage::problem() const {
    if (!unknownPaper.empty()) {
        std::string known;
        for (const Paper& p : papers)
            known += std::string(known.empty() ? "" : ", ") + p.name;
        return "unknown paper " + unknownPaper + " (known: " + known + ")";
    }
    if (!positive(widthPt) || !positive(heightPt))
        return "a page of " + duoSizeText(widthPt, heightPt) + " points has no area";
    if (!positive(ppi))
        return "a resolution of " + number(ppi) + " pixels an inch";
    // The margin only matters to a fitted drawing, so without fit it is not checked.
    if (!bFitted)
        return std::string();
    if (!std::isfinite(marginPt) || marginPt < 0)
        return "a margin of " + number(marginPt) + " points";
    if (!positive(fitWidth) || !positive(fitHeight))
        return "a drawing of " + duoSizeText(fitWidth, fitHeight) + " cannot be fitted";
    // Equality is refused too, as it leaves a side of zero. On A4, a margin of 110 mm takes 220 of
    // the 210 mm width.
    if (2 * marginPt >= widthPt || 2 * marginPt >= heightPt)
        return "a margin of " + number(marginPt) + " points leaves no room on a page of " +
               duoSizeText(widthPt, heightPt) + " points";
    return std::string();
}

std::string duoSizeText(double width, double height) {
    return number(width) + " \u00d7 " + number(height);
}
