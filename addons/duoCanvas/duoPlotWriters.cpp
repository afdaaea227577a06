/*
 * Turns the pens' lines, in millimetres with y down, into the text of a plot: duoPlotSvg as a
 * drawing with a layer for each pen, duoPlotHpgl as plotter commands. Both keep the pens and lines
 * in the order given and pass over lines of fewer than two points. The helpers format numbers,
 * colours and names for them.
 */
#include "duoPlotter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// A number of millimetres to the micrometre, with no trailing zeros: far
// finer than any pen, and short.
void appendNumber(std::string& out, double value) {
    char buffer[32];
    // to_chars takes no notice of the locale, so the decimal mark is a point even where the locale
    // has a comma, which would run into the commas between coordinates.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    char* end = result.ptr;
    // The point ends this loop, so zeros of the whole part stay: 100.000 becomes "100." here and
    // "100" below.
    while (end > buffer && end[-1] == '0')
        --end;
    if (end > buffer && end[-1] == '.')
        --end;
    // A small negative such as -0.0004 is rounded to -0.000 and stripped to "-0"; it is written as
    // "0".
    if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0')
        end = buffer + 1, buffer[0] = '0';
    out.append(buffer, end);
}

void appendInteger(std::string& out, long value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

int channel(float value) {
    // Written as a negated test so that NaN gives 0 too and never reaches lround.
    if (!(value > 0))
        return 0;
    if (value >= 1)
        return 255;
    return int(std::lround(value * 255));
}

// What a name may hold inside an attribute.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Control characters are not allowed in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                out += c;
        }
    }
    return out;
}

} // namespace

std::string duoPlotSvg(const std::vector<duoPlotPenLines>& pens, double paperWidthMm,
                       double paperHeightMm) {
    std::string out;
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"";
    appendNumber(out, paperWidthMm);
    out += "mm\" height=\"";
    appendNumber(out, paperHeightMm);
    // The viewBox repeats the paper's size in millimetres, so one user unit is one millimetre and
    // the points and stroke widths below need no scaling.
    out += "mm\" viewBox=\"0 0 ";
    appendNumber(out, paperWidthMm);
    out += ' ';
    appendNumber(out, paperHeightMm);
    out += "\">\n";
    for (const duoPlotPenLines& pen : pens) {
        // Room for "#", six digits and the closing null; channel() stays within 0 to 255, so each
        // takes two digits. A value of 0.5 becomes 128, written 80.
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", channel(pen.rgba[0]),
                      channel(pen.rgba[1]), channel(pen.rgba[2]));
        out += "<g inkscape:groupmode=\"layer\" id=\"pen";
        appendInteger(out, pen.pen);
        out += "\" inkscape:label=\"";
        appendInteger(out, pen.pen);
        if (!pen.name.empty())
            out += ' ' + escaped(pen.name);
        out += "\" fill=\"none\" stroke=\"";
        out += colour;
        out += "\" stroke-width=\"";
        appendNumber(out, pen.widthMm);
        out += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
        for (const duoPlotLine& line : pen.lines) {
            if (line.size() < 2)
                continue;
            // A polyline does not close itself: a closed outline comes with its first point
            // repeated at the end.
            out += "<polyline points=\"";
            for (size_t i = 0; i < line.size(); ++i) {
                if (i)
                    out += ' ';
                appendNumber(out, line[i].x);
                out += ',';
                appendNumber(out, line[i].y);
            }
            out += "\"/>\n";
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

namespace {

// HPGL's plotter unit is 0.025 mm; its y axis points up from the paper's
// bottom edge.
constexpr double hpglUnitsPerMm = 40;

// Each point is rounded from its own position, so errors do not add up along a line. On paper 210
// mm high, (10, 10) becomes 400,8000.
void appendHpglPoint(std::string& out, duoPlotPoint p, double paperHeightMm) {
    appendInteger(out, std::lround(p.x * hpglUnitsPerMm));
    out += ',';
    appendInteger(out, std::lround((paperHeightMm - p.y) * hpglUnitsPerMm));
}

} // namespace

std::string duoPlotHpgl(const std::vector<duoPlotPenLines>& pens, double /*paperWidthMm*/,
                        double paperHeightMm) {
    std::string out = "IN;\n";
    for (const duoPlotPenLines& pen : pens) {
        out += "SP";
        appendInteger(out, pen.pen);
        out += ";\n";
        for (const duoPlotLine& line : pen.lines) {
            // This also guards line[0] below, which an empty line does not have.
            if (line.size() < 2)
                continue;
            out += "PU";
            appendHpglPoint(out, line[0], paperHeightMm);
            out += ";PD";
            for (size_t i = 1; i < line.size(); ++i) {
                if (i > 1)
                    out += ',';
                appendHpglPoint(out, line[i], paperHeightMm);
            }
            out += ";\n";
        }
    }
    // Lifts the pen before the move to the origin, so that the way back leaves no line, then puts
    // the pen away.
    out += "PU0,0;SP0;\n";
    return out;
}
