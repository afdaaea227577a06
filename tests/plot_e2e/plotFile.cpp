/*
 * Reads a plotter SVG strictly through libxml2 and measures the lines it holds. readPlotFile
 * checks the root's size and viewBox, then hands each top-level group to readLayer, which takes
 * the pen, stroke and lines from it. Structural checks pass trouble upward as text, an empty
 * string meaning none, and the first trouble ends the reading and stays in fault. Look at fault
 * before using the layers, since the last one may be half filled.
 */
#include "plotFile.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace {

const char inkscapeNamespace[] = "http://www.inkscape.org/namespaces/inkscape";

std::string nameOf(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

std::string attribute(xmlNode* node, const char* name, const char* ns = nullptr) {
    // Without a namespace only unprefixed attributes match, so Inkscape's own need ns. libxml2
    // allocates the value, hence xmlFree.
    std::unique_ptr<xmlChar, decltype(xmlFree)> value(
        ns ? xmlGetNsProp(node, BAD_CAST name, BAD_CAST ns) : xmlGetNoNsProp(node, BAD_CAST name),
        xmlFree);
    // An absent attribute and an empty one both come back as "".
    return value ? std::string(reinterpret_cast<const char*>(value.get())) : std::string();
}

// "12.5mm" as 12.5, or NaN when not in millimetres.
double millimetres(const std::string& length) {
    if (length.size() < 3 || length.compare(length.size() - 2, 2, "mm") != 0)
        return NAN;
    char* end = nullptr;
    const double v = std::strtod(length.c_str(), &end);
    // The number must end exactly where "mm" begins: "12.5mm" stops at 4, which is 6 - 2, while
    // "12.5 mm" stops one short and gives NaN.
    return end == length.c_str() + length.size() - 2 ? v : NAN;
}

// Attributes no plotter draws, on any element.
const char* const forbidden[] = {"transform", "clip-path", "mask",         "filter",
                                 "opacity",   "style",     "fill-opacity", "stroke-opacity"};

std::string checkAttributes(xmlNode* node) {
    // Presence alone is a fault, whatever the value: opacity="1" is refused too.
    for (const char* name : forbidden)
        if (xmlHasProp(node, BAD_CAST name))
            return "<" + nameOf(node) + "> has " + name;
    const std::string fill = attribute(node, "fill");
    if (xmlHasProp(node, BAD_CAST "fill") && fill != "none")
        return "<" + nameOf(node) + "> has fill=\"" + fill + "\"";
    return std::string();
}

bool readPoints(const std::string& text, PlotLine& line) {
    std::string spaced = text;
    for (char& c : spaced)
        if (c == ',')
            c = ' ';
    std::istringstream in(spaced);
    double x, y;
    while (in >> x) {
        if (!(in >> y))
            return false;
        line.push_back({x, y});
    }
    // The loop also stops at text that is no number; only reaching the end of the input counts as
    // success.
    return in.eof();
}

// An absolute path of M and L commands only, each M a line of its own.
std::string readPath(const std::string& d, std::vector<PlotLine>& lines) {
    // Letters get spaces around them so that "M1,2L3,4" splits into the words M 1 2 L 3 4. Any
    // other letter is refused, the e of an exponent included.
    std::string spaced;
    for (char c : d) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            if (c != 'M' && c != 'L')
                return std::string("a path command ") + c;
            spaced += ' ';
            spaced += c;
            spaced += ' ';
        } else {
            spaced += c == ',' ? ' ' : c;
        }
    }
    std::istringstream in(spaced);
    std::string word;
    while (in >> word) {
        if (word == "M") {
            lines.emplace_back();
            continue;
        }
        if (word == "L")
            continue;
        if (lines.empty())
            return "a path that does not start with M";
        double y;
        if (!(in >> y))
            return "a path with an odd number of coordinates";
        // The word is x and the number after it y. Pairs that follow without a new letter extend
        // the same line.
        lines.back().push_back({std::atof(word.c_str()), y});
    }
    return std::string();
}

std::string readLayer(xmlNode* g, PlotLayer& layer) {
    if (attribute(g, "groupmode", inkscapeNamespace) != "layer")
        return "a top-level group that is no Inkscape layer";
    layer.label = attribute(g, "label", inkscapeNamespace);
    char* end = nullptr;
    const long pen = std::strtol(layer.label.c_str(), &end, 10);
    // strtol leaves end at the start when it finds no number; "7 fine" gives 7 and the rest is
    // ignored.
    if (end == layer.label.c_str())
        return "a layer labelled \"" + layer.label + "\", not by its pen's number";
    layer.pen = int(pen);
    layer.stroke = attribute(g, "stroke");
    layer.strokeWidth = std::atof(attribute(g, "stroke-width").c_str());
    std::string fault = checkAttributes(g);
    if (!fault.empty())
        return fault;
    for (xmlNode* child = g->children; child != nullptr; child = child->next) {
        // Whitespace between elements arrives as text nodes, which are skipped.
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const std::string name = nameOf(child);
        fault = checkAttributes(child);
        if (!fault.empty())
            return fault;
        if (name == "polyline") {
            layer.lines.emplace_back();
            if (!readPoints(attribute(child, "points"), layer.lines.back()))
                return "a polyline's points that do not read as pairs";
        } else if (name == "path") {
            fault = readPath(attribute(child, "d"), layer.lines);
            if (!fault.empty())
                return fault;
        } else {
            return "<" + name + "> in a layer";
        }
    }
    return std::string();
}

} // namespace

// Returns the first match, pointing into layers, so the pointer lasts only as long as that vector
// stays unchanged.
const PlotLayer* PlotFile::layerOfPen(int pen) const {
    for (const PlotLayer& layer : layers)
        if (layer.pen == pen)
            return &layer;
    return nullptr;
}

PlotFile readPlotFile(const std::string& path) {
    PlotFile file;
    // Owns the whole tree: the node pointers below are valid until this function returns, and what
    // goes into file is copied.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadFile(path.c_str(), nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE),
        xmlFreeDoc);
    if (!doc) {
        file.fault = "not well-formed XML";
        return file;
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root == nullptr || nameOf(root) != "svg") {
        file.fault = "no <svg> root";
        return file;
    }
    file.widthMm = millimetres(attribute(root, "width"));
    file.heightMm = millimetres(attribute(root, "height"));
    // Has to come before the viewBox test, where a comparison with NaN is false and would let a
    // bad size through.
    if (std::isnan(file.widthMm) || std::isnan(file.heightMm)) {
        file.fault = "a size not in millimetres";
        return file;
    }
    std::istringstream box(attribute(root, "viewBox"));
    // Starting x0 and y0 at 1 makes a missing viewBox fail below, as nothing is then read into
    // them.
    double x0 = 1, y0 = 1, w = 0, h = 0;
    box >> x0 >> y0 >> w >> h;
    if (x0 != 0 || y0 != 0 || std::fabs(w - file.widthMm) > 1e-3 ||
        std::fabs(h - file.heightMm) > 1e-3) {
        file.fault = "a viewBox other than 0 0 width height";
        return file;
    }
    file.fault = checkAttributes(root);
    for (xmlNode* child = root->children; child != nullptr && file.fault.empty();
         child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (nameOf(child) != "g") {
            file.fault = "<" + nameOf(child) + "> outside the layers";
            break;
        }
        // Added before it is read, so a layer with a fault stays in the list with what was read up
        // to there.
        file.layers.emplace_back();
        file.fault = readLayer(child, file.layers.back());
    }
    return file;
}

// Lines from (3, 4) to (3, 10) and then from (6, 14) onward give 5 + 5 = 10.
double travelInTheAir(const PlotLayer& layer) {
    double travel = 0;
    PlotPoint at{0, 0};
    for (const PlotLine& line : layer.lines) {
        // A polyline without points is kept as an empty line, whose front and back must not be
        // touched; the pen stays where it was.
        if (line.empty())
            continue;
        travel += std::hypot(line.front().x - at.x, line.front().y - at.y);
        at = line.back();
    }
    return travel;
}

double lengthDrawn(const PlotLayer& layer) {
    double length = 0;
    for (const PlotLine& line : layer.lines)
        for (size_t i = 1; i < line.size(); ++i)
            length += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    return length;
}

long segmentsOf(const PlotLayer& layer) {
    long segments = 0;
    // Lines of 5, 1 and 0 points count 4 + 0 + 0. The size is unsigned, so subtracting 1 from an
    // empty line's would wrap around.
    for (const PlotLine& line : layer.lines)
        segments += long(line.size() > 1 ? line.size() - 1 : 0);
    return segments;
}
