// The plot's SVG read back by libxml2 and its HPGL by a reader here.

#include "duoPlotter.h"
#include "plotChecks.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

namespace {

// Builds the plot both tests read back. The pens are defined as 2, 1, 5 while the tests expect pen
// 1 first and then pen 2, and two names hold characters that XML must escape. Changing a pen, name
// or colour here changes what both tests expect.
std::vector<duoPlotPenLines> samplePlot() {
    duoPlotter plotter(duoPlot(), 297, 210);
    const float blue[4] = {0, 0, 1, 1}, orange[4] = {1, 0.5f, 0, 1}, green[4] = {0, 1, 0, 1};
    plotter.definePen(2, "fine & blue", 0.3, blue);
    plotter.definePen(1, "<thick>", 0.8, orange);
    plotter.definePen(5, "unused", 0.5, green);
    plotter.fill(2, {plotCircle(100, 100, 30, 90)}, true);
    // As wide as pen 1, so it is drawn as the line itself and not as a hatched outline.
    plotter.stroke(1, {{10, 10}, {280, 200}}, false, 0.8, 1, 1, 10, true);
    plotter.lines(2, {{{5, 5}, {50, 5}}});
    // Wholly under the square that follows: an empty layer, left out.
    plotter.lines(5, {{{201, 51}, {240, 51}}});
    plotter.fill(1, {{{200, 50}, {250, 50}, {250, 100}, {200, 100}}}, true);
    duoPlotFigures figures;
    return plotter.finish(figures);
}

// Gives an empty string for a missing attribute as well as an empty one, so a comparison with a
// real value fails, while std::stod on it throws. With ns, the match is on the namespace's URI,
// whatever prefix the file uses.
std::string attribute(xmlNode* node, const char* name, const char* ns = nullptr) {
    xmlChar* value =
        ns ? xmlGetNsProp(node, BAD_CAST name, BAD_CAST ns) : xmlGetProp(node, BAD_CAST name);
    if (!value)
        return "";
    std::string out(reinterpret_cast<char*>(value));
    // libxml2 returns an allocated copy that the caller must free, so the text is copied into the
    // string first.
    xmlFree(value);
    return out;
}

// The direct children that are elements, skipping the text nodes that whitespace between tags
// becomes. The pointers belong to the document and die with it.
std::vector<xmlNode*> elements(xmlNode* parent) {
    std::vector<xmlNode*> out;
    for (xmlNode* n = parent->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            out.push_back(n);
    return out;
}

const char* const inkscape = "http://www.inkscape.org/namespaces/inkscape";

} // namespace

TEST(PlotFiles, SvgHasOneLayerPerPenOfPolylinesOnlyInMillimetres) {
    const std::vector<duoPlotPenLines> pens = samplePlot();
    // Pen 5 has nothing visible left, so two pens remain. The colour checks below index layers 0
    // and 1 and rely on this.
    ASSERT_EQ(pens.size(), 2u);
    const std::string svg = duoPlotSvg(pens, 297, 210);
    using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
    // A null result means the text is not well-formed XML, as an unescaped "&" or "<" in a pen's
    // name would make it. The document must outlive the node pointers taken below.
    Document doc(xmlReadMemory(svg.data(), int(svg.size()), "plot.svg", nullptr, XML_PARSE_NONET),
                 xmlFreeDoc);
    ASSERT_TRUE(doc) << svg.substr(0, 400);
    xmlNode* root = xmlDocGetRootElement(doc.get());
    EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "svg");
    EXPECT_EQ(attribute(root, "width"), "297mm");
    EXPECT_EQ(attribute(root, "height"), "210mm");
    EXPECT_EQ(attribute(root, "viewBox"), "0 0 297 210");
    const std::vector<xmlNode*> layers = elements(root);
    ASSERT_EQ(layers.size(), pens.size());
    for (size_t i = 0; i < layers.size(); ++i) {
        xmlNode* layer = layers[i];
        const duoPlotPenLines& pen = pens[i];
        EXPECT_STREQ(reinterpret_cast<const char*>(layer->name), "g");
        EXPECT_EQ(attribute(layer, "groupmode", inkscape), "layer");
        const std::string label = attribute(layer, "label", inkscape);
        // The parser has already undone the escaping, so the label is compared with the raw name,
        // as in "1 <thick>".
        EXPECT_EQ(label, std::to_string(pen.pen) + " " + pen.name);
        EXPECT_EQ(attribute(layer, "fill"), "none");
        EXPECT_EQ(std::stod(attribute(layer, "stroke-width")), pen.widthMm);
        const std::vector<xmlNode*> polylines = elements(layer);
        ASSERT_EQ(polylines.size(), pen.lines.size());
        for (size_t k = 0; k < polylines.size(); ++k) {
            xmlNode* polyline = polylines[k];
            ASSERT_STREQ(reinterpret_cast<const char*>(polyline->name), "polyline");
            EXPECT_TRUE(elements(polyline).empty());
            std::istringstream points(attribute(polyline, "points"));
            double x, y;
            char comma;
            size_t at = 0;
            // Stops at the end or at the first malformed pair. The count after the loop catches a
            // list that stopped short, and the check inside it one that is too long.
            while (points >> x >> comma >> y) {
                ASSERT_LT(at, pen.lines[k].size());
                // Half of 0.001 mm and a little slack, enough for three decimals: 12.3456 written
                // as 12.346 is 0.0004 off.
                EXPECT_NEAR(x, pen.lines[k][at].x, 5.01e-4);
                EXPECT_NEAR(y, pen.lines[k][at].y, 5.01e-4);
                ++at;
            }
            EXPECT_EQ(at, pen.lines[k].size());
        }
    }
    // Half intensity is 0.5 * 255 = 127.5, rounded up to 128, which is 80 in hex.
    EXPECT_EQ(attribute(layers[0], "stroke"), "#ff8000");
    EXPECT_EQ(attribute(layers[1], "stroke"), "#0000ff");
    for (const char* banned : {"transform", "clip-path", "opacity", "<text", "<path", "<image"})
        EXPECT_EQ(svg.find(banned), std::string::npos) << banned;
}

TEST(PlotFiles, HpglReadBackGivesEachPensLines) {
    const std::vector<duoPlotPenLines> pens = samplePlot();
    const std::string hpgl = duoPlotHpgl(pens, 297, 210);
    // Searching backwards from position 0 can match only at the very start.
    ASSERT_EQ(hpgl.rfind("IN;", 0), 0u);
    // Instructions of two letters and comma-separated numbers, ended by ';'.
    std::vector<duoPlotPenLines> read;
    std::istringstream in(hpgl);
    std::string instruction;
    while (std::getline(in, instruction, ';')) {
        while (!instruction.empty() && std::isspace(static_cast<unsigned char>(instruction[0])))
            instruction.erase(0, 1);
        if (instruction.size() < 2)
            continue;
        const std::string op = instruction.substr(0, 2);
        std::vector<double> numbers;
        std::istringstream args(instruction.substr(2));
        for (std::string n; std::getline(args, n, ',');)
            numbers.push_back(std::stod(n));
        // SP with 0 selects no pen, so it starts no new entry.
        if (op == "SP" && numbers.at(0) > 0)
            read.push_back({int(numbers[0]), 0, {}, "", {}});
        else if (op == "PU" && numbers.size() == 2 && !read.empty())
            read.back().lines.push_back({{numbers[0] / 40, 210 - numbers[1] / 40}});
        else if (op == "PD") {
            // PU has put the line's first point in place and PD extends it. Units are 1/40 mm with
            // y upwards from the bottom edge, so y = 50 mm is written as (210 - 50) * 40 = 6400.
            ASSERT_FALSE(read.empty() || read.back().lines.empty());
            for (size_t i = 0; i + 1 < numbers.size(); i += 2)
                read.back().lines.back().push_back({numbers[i] / 40, 210 - numbers[i + 1] / 40});
        }
    }
    // A move with the pen up and nothing drawn after it (home, at the end).
    for (duoPlotPenLines& pen : read)
        pen.lines.erase(std::remove_if(pen.lines.begin(), pen.lines.end(),
                                       [](const duoPlotLine& l) { return l.size() < 2; }),
                        pen.lines.end());
    ASSERT_EQ(read.size(), pens.size());
    for (size_t i = 0; i < pens.size(); ++i) {
        EXPECT_EQ(read[i].pen, pens[i].pen);
        ASSERT_EQ(read[i].lines.size(), pens[i].lines.size());
        for (size_t k = 0; k < pens[i].lines.size(); ++k) {
            ASSERT_EQ(read[i].lines[k].size(), pens[i].lines[k].size());
            for (size_t j = 0; j < pens[i].lines[k].size(); ++j) {
                // Half a unit of 0.025 mm, the most that rounding can move a coordinate: 12.34 mm
                // is 493.6 units, written as 494 and read as 12.35.
                EXPECT_NEAR(read[i].lines[k][j].x, pens[i].lines[k][j].x, 0.0125);
                EXPECT_NEAR(read[i].lines[k][j].y, pens[i].lines[k][j].y, 0.0125);
            }
        }
    }
}
