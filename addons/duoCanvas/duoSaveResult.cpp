/*
 * Turns a plot's figures into text through one shared line format, for each pen and then the
 * total.
 */
#include "duoSaveResult.h"

#include <cstdio>

namespace {

std::string lineOf(const char* who, const duoPenFigures& f) {
    // A longer line is cut to 255 characters, its newline lost first.
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s: %.1f mm down, %.1f mm up (%.1f before ordering), %ld lifts, %ld segments\n",
                  who, f.downMm, f.upAfterMm, f.upBeforeMm, f.lifts, f.segments);
    return line;
}

} // namespace

std::string duoPlotFiguresText(const duoSaveResult& result) {
    if (!result.bPlotted)
        return std::string();
    std::string text;
    // The joined label is a temporary that outlives the call, so its c_str() stays valid inside
    // lineOf.
    for (const duoPenFigures& pen : result.pens)
        text += lineOf(("pen " + std::to_string(pen.pen) + " " + pen.name).c_str(), pen);
    return text + lineOf("all pens", result.total);
}
