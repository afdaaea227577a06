// Stroke styles in the file, as each format's readers see them: the PDF's
// J, j, M and d operators (qpdf), the SVG's stroke attributes (libxml2),
// every format rendered by its own reader (poppler, Ghostscript, librsvg,
// libpng) and sampled on and off the dashes, caps and mitres; the kit's
// recorder; and what cairo must never be handed. The canvas with no
// screen; no display.

#include "canvasChecks.h"
#include "duoCanvas.h"
#include "duoRecorder.h"
#include "duoRecording.h"
#include "ofMain.h"
#include "pdfContent.h"
#include "readDocument.h"
#include "scratch.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const int side = 200;
const float white[4] = {1, 1, 1, 1};

struct Point {
    int x, y;
};

uint32_t rgbAt(const Image& image, Point p) {
    return image.pixels[size_t(p.y) * image.width + p.x] & 0xffffff;
}

// The style set on the canvas, then a line and a corner drawn in it.
void drawStyled(duoCanvas& canvas) {
    canvas.setLineWidth(3);
    canvas.setLineCap(OF_LINE_CAP_ROUND);
    canvas.setLineJoin(OF_LINE_JOIN_BEVEL);
    canvas.setMiterLimit(4);
    canvas.setLineDash({6, 3}, 2);
    canvas.line(20, 20, 180, 20);
    canvas.setLineCap(OF_LINE_CAP_SQUARE);
    canvas.setLineJoin(OF_LINE_JOIN_ROUND);
    canvas.noLineDash();
    canvas.noFill();
    canvas.triangle(20, 180, 100, 60, 180, 180);
}

// Each operator's operands, an array's numbers first (d: the dashes, then
// the phase).
std::vector<std::vector<double>> operandsOf(const PdfDocument& doc, const char* name) {
    std::vector<std::vector<double>> out;
    for (const PdfOp* op : doc.find(name)) {
        out.emplace_back();
        for (const std::vector<double>& array : op->arrays)
            out.back().insert(out.back().end(), array.begin(), array.end());
        out.back().insert(out.back().end(), op->numbers.begin(), op->numbers.end());
    }
    return out;
}

// The value of a stroke property on the first element that has it, as an
// attribute of its own or in its style attribute, or "".
std::string firstAttribute(xmlNode* node, const char* attribute) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (xmlChar* value = xmlGetProp(node, BAD_CAST attribute)) {
            std::string s(reinterpret_cast<const char*>(value));
            xmlFree(value);
            return s;
        }
        if (xmlChar* value = xmlGetProp(node, BAD_CAST "style")) {
            const std::string style(reinterpret_cast<const char*>(value));
            xmlFree(value);
            const std::string key = std::string(attribute) + ":";
            size_t at = style.find(key);
            // Not a longer property ending in the same name.
            while (at != std::string::npos && at > 0 && style[at - 1] != ';' &&
                   style[at - 1] != ' ')
                at = style.find(key, at + 1);
            if (at != std::string::npos) {
                const size_t from = at + key.size(), to = style.find(';', from);
                std::string v = style.substr(from, to == std::string::npos ? to : to - from);
                v.erase(0, v.find_first_not_of(' '));
                return v;
            }
        }
        const std::string inner = firstAttribute(node->children, attribute);
        if (!inner.empty())
            return inner;
    }
    return "";
}

std::vector<double> numbersIn(const std::string& s) {
    std::vector<double> out;
    const char* p = s.c_str();
    while (*p) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p) {
            ++p;
            continue;
        }
        out.push_back(v);
        p = end;
    }
    return out;
}

} // namespace

TEST(StrokeStyleFile, APdfHoldsEachStyleAsItsOperator) {
    ScratchDir scratch;
    const std::string path = scratch / "styles.pdf";
    duoCanvas canvas;
    canvas.begin(path, side, side, 0);
    drawStyled(canvas);
    EXPECT_EQ(endRecording(canvas).out, "PDF Saved...\n");
    const PdfDocument doc = readPdf(path);
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.passesCheck);
    // Round (1) then square (2) caps; bevel (2) then round (1) joins.
    EXPECT_EQ(operandsOf(doc, "J"), (std::vector<std::vector<double>>{{1}, {2}}));
    EXPECT_EQ(operandsOf(doc, "j"), (std::vector<std::vector<double>>{{2}, {1}}));
    EXPECT_EQ(operandsOf(doc, "M"), (std::vector<std::vector<double>>{{4}}));
    // [6 3] 2 d, then solid again: [] 0 d.
    EXPECT_EQ(operandsOf(doc, "d"), (std::vector<std::vector<double>>{{6, 3, 2}, {0}}));
}

TEST(StrokeStyleFile, AnSvgHoldsEachStyleAsAStrokeAttribute) {
    ScratchDir scratch;
    const std::string path = scratch / "styles.svg";
    duoCanvas canvas;
    canvas.begin(path, side, side, 0);
    drawStyled(canvas);
    EXPECT_EQ(endRecording(canvas).out, "SVG Saved...\n");
    xmlDoc* doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    xmlNode* root = xmlDocGetRootElement(doc);
    EXPECT_EQ(firstAttribute(root, "stroke-linecap"), "round");
    EXPECT_EQ(firstAttribute(root, "stroke-linejoin"), "bevel");
    EXPECT_EQ(numbersIn(firstAttribute(root, "stroke-miterlimit")), std::vector<double>{4});
    EXPECT_EQ(numbersIn(firstAttribute(root, "stroke-dasharray")), (std::vector<double>{6, 3}));
    EXPECT_EQ(numbersIn(firstAttribute(root, "stroke-dashoffset")), std::vector<double>{2});
    xmlFreeDoc(doc);
}

TEST(StrokeStyleFile, EveryFormatsReaderShowsTheDashesCapsAndMitres) {
    // A red line 10 wide at y = 100 dashed 20 on, 20 off from x = 0, and
    // a turn of 28 degrees whose mitre (4.13 half-widths out) the limit
    // keeps or cuts.
    struct Case {
        const char* name;
        int cap;
        float limit;
        std::vector<Point> red, notRed;
    };
    const Case cases[] = {
        {"butt", OF_LINE_CAP_BUTT, 10, {{10, 100}, {50, 100}, {19, 96}}, {{21, 100}, {30, 100}}},
        {"round", OF_LINE_CAP_ROUND, 10, {{23, 100}, {10, 96}}, {{26, 100}, {23, 95}, {30, 100}}},
        {"square", OF_LINE_CAP_SQUARE, 10, {{23, 100}, {23, 95}}, {{26, 100}, {30, 100}}},
        {"mitred", OF_LINE_CAP_BUTT, 5, {{100, 35}, {100, 50}}, {}},
        {"bevelled", OF_LINE_CAP_BUTT, 4, {{100, 50}}, {{100, 35}}},
    };
    ScratchDir scratch;
    for (duoFormat format : allFormats)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(extensionOf(format)) + ": " + c.name);
            const std::string path = scratch / (std::string("shown.") + extensionOf(format));
            duoRecording r;
            ASSERT_EQ(r.open(path, duoPage::points(side, side)), "");
            r.paintBackground(white);
            r.setColor(255, 0, 0, 255);
            r.setLineWidth(10);
            EXPECT_TRUE(r.setLineCap(c.cap));
            EXPECT_TRUE(r.setMiterLimit(c.limit));
            const float dash[] = {20, 20};
            EXPECT_TRUE(r.setLineDash(dash, 2, 0));
            r.line(0, 100, 200, 100);
            EXPECT_TRUE(r.setLineDash(nullptr, 0, 0));
            // The mitre's tip: 5 * 4.12 = 20.6 above the vertex at (100, 50),
            // 1.4 each side of x = 100 at y = 35; the bevel 1.2 above it.
            r.beginShape();
            r.vertex(88, 98);
            r.vertex(100, 50);
            r.vertex(112, 98);
            r.endShape(false, false);
            EXPECT_EQ(cairo_status(r.context()), CAIRO_STATUS_SUCCESS);
            ASSERT_TRUE(r.complete(path));
            r.release();
            const Image page = onlyPage(readDocument(path, format));
            ASSERT_EQ(page.width, side);
            for (Point p : c.red)
                EXPECT_EQ(rgbAt(page, p), 0xff0000u) << p.x << ", " << p.y;
            for (Point p : c.notRed)
                EXPECT_NE(rgbAt(page, p), 0xff0000u) << p.x << ", " << p.y;
        }
}

// The kit's style reaches a duoRecorder with each call, its dashes in the
// drawing's units, scaled with the transform as the window scales them.
TEST(StrokeStyleFile, TheKitsRecorderWritesTheKitsStyleScaledWithTheTransform) {
    ScratchDir scratch;
    const std::string path = scratch / "kit.pdf";
    duoRecorder recorder;
    recorder.begin(path, duoPage::points(side, side));
    ofPushStyle();
    ofNoFill();
    ofSetLineWidth(3);
    ofSetLineCap(OF_LINE_CAP_ROUND);
    ofSetLineJoin(OF_LINE_JOIN_BEVEL);
    ofSetMiterLimit(3);
    ofSetLineDash({4, 2}, 1);
    ofPushMatrix();
    ofScale(2, 2);
    ofDrawLine(10, 10, 90, 10);
    ofPopMatrix();
    ofPopStyle();
    // Popped: solid, butt and mitred again.
    ofDrawLine(10, 150, 190, 150);
    EXPECT_EQ(capture([&] { EXPECT_TRUE(recorder.end()); }).out, "PDF Saved...\n");
    const PdfDocument doc = readPdf(path);
    ASSERT_TRUE(doc.ok) << doc.error;
    // Twice the pattern, in the pen's units; then solid.
    EXPECT_EQ(operandsOf(doc, "d"), (std::vector<std::vector<double>>{{8, 4, 2}, {0}}));
    EXPECT_EQ(operandsOf(doc, "J"), (std::vector<std::vector<double>>{{1}, {0}}));
    EXPECT_EQ(operandsOf(doc, "j"), (std::vector<std::vector<double>>{{2}, {0}}));
}

TEST(StrokeStyleFile, WhatCairoCannotTakeIsRefusedInALineAndTheRecordingGoesOn) {
    ScratchDir scratch;
    const std::string path = scratch / "refused.pdf";
    duoCanvas canvas;
    canvas.begin(path, side, side, 0);
    canvas.setMiterLimit(4);
    canvas.setLineDash({6, 3}, 2);
    const float nan = std::nanf("");
    const struct {
        const char* name;
        std::function<void()> call;
        const char* said;
    } cases[] = {
        {"a negative length",
         [&] {
             canvas.setLineDash({4, -1});
         },
         "duoCanvas: setLineDash"},
        {"a length not a number",
         [&] {
             canvas.setLineDash({4, nan});
         },
         "duoCanvas: setLineDash"},
        {"an infinite length",
         [&] {
             canvas.setLineDash({INFINITY, 2});
         },
         "duoCanvas: setLineDash"},
        {"all zeros",
         [&] {
             canvas.setLineDash({0, 0, 0});
         },
         "duoCanvas: setLineDash"},
        {"an offset not a number",
         [&] {
             canvas.setLineDash({4, 2}, nan);
         },
         "duoCanvas: setLineDash"},
        {"65 lengths", [&] { canvas.setLineDash(std::vector<float>(65, 1.0f)); },
         "duoCanvas: setLineDash"},
        {"a limit below 1", [&] { canvas.setMiterLimit(0.5f); }, "duoCanvas: setMiterLimit"},
        {"a limit not a number", [&] { canvas.setMiterLimit(nan); }, "duoCanvas: setMiterLimit"},
        {"no cap", [&] { canvas.setLineCap(ofLineCap(7)); }, "duoCanvas: setLineCap"},
        {"no join", [&] { canvas.setLineJoin(ofLineJoin(-1)); }, "duoCanvas: setLineJoin"},
    };
    for (const auto& c : cases) {
        const Captured said = capture(c.call);
        EXPECT_EQ(said.err.rfind(c.said, 0), 0u) << c.name << ": " << said.err;
        EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 1) << c.name;
    }
    EXPECT_EQ(canvas.getStrokeStyle().dash, (std::vector<float>{6, 3}));
    EXPECT_EQ(canvas.getStrokeStyle().miterLimit, 4.0f);
    canvas.line(20, 20, 180, 20);
    EXPECT_EQ(cairo_status(canvas.getCairoPtr()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(endRecording(canvas).out, "PDF Saved...\n");
    const PdfDocument doc = readPdf(path);
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.passesCheck);
    // The last good values, and nothing else.
    EXPECT_EQ(operandsOf(doc, "M"), (std::vector<std::vector<double>>{{4}}));
    EXPECT_EQ(operandsOf(doc, "d"), (std::vector<std::vector<double>>{{6, 3, 2}}));

    // The recording refuses them too, for whoever calls it directly.
    duoRecording r;
    ASSERT_EQ(r.open(scratch / "direct.pdf", duoPage::points(side, side)), "");
    const float negative[] = {3, -3};
    Captured said = capture([&] { EXPECT_FALSE(r.setLineDash(negative, 2, 0)); });
    EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 1) << said.err;
    said = capture([&] { EXPECT_FALSE(r.setMiterLimit(0)); });
    EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 1) << said.err;
    EXPECT_EQ(cairo_status(r.context()), CAIRO_STATUS_SUCCESS);
    EXPECT_TRUE(r.complete(scratch / "direct.pdf"));
}

// The kit keeps its style as the canvas does: refused values leave it as
// it was, and ofPushStyle saves the pattern with the rest.
TEST(StrokeStyleFile, TheKitRefusesInALineAndPushStyleSavesThePattern) {
    ofSetLineDash({5, 1}, 0.5f);
    ofSetMiterLimit(6);
    const float nan = std::nanf("");
    for (const auto& call : std::vector<std::function<void()>>{[] {
                                                                   ofSetLineDash({-1, 2});
                                                               },
                                                               [&] { ofSetLineDash({nan}); },
                                                               [] {
                                                                   ofSetLineDash({0, 0});
                                                               },
                                                               [] { ofSetMiterLimit(0.9f); },
                                                               [&] { ofSetMiterLimit(nan); }}) {
        const Captured said = capture(call);
        EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 1) << said.err;
    }
    EXPECT_EQ(ofGetLineDash(), (std::vector<float>{5, 1}));
    EXPECT_EQ(ofGetLineDashOffset(), 0.5f);
    EXPECT_EQ(ofGetMiterLimit(), 6.0f);
    ofPushStyle();
    ofSetLineDash({1, 2, 3});
    ofSetLineCap(OF_LINE_CAP_SQUARE);
    ofPushStyle();
    ofNoLineDash();
    EXPECT_TRUE(ofGetLineDash().empty());
    ofPopStyle();
    EXPECT_EQ(ofGetLineDash(), (std::vector<float>{1, 2, 3}));
    ofPopStyle();
    EXPECT_EQ(ofGetLineDash(), (std::vector<float>{5, 1}));
    EXPECT_EQ(ofGetLineCap(), OF_LINE_CAP_BUTT);
    ofNoLineDash();
    ofSetMiterLimit(10);
}

// A plot draws each dash as a line of its own, lifting the pen over the
// gaps: 180 points dashed 20 on, 10 off are six lines 20 points long.
TEST(StrokeStyleFile, APlotDrawsEachDashAsALineOfItsOwn) {
    ScratchDir scratch;
    const std::string path = scratch / "dashed-plot.svg";
    duoCanvas canvas;
    canvas.begin(path, duoPage::points(side, side).plotter());
    canvas.setColor(0, 0, 0, 255);
    canvas.setLineWidth(0.5f);
    canvas.setLineDash({20, 10});
    canvas.line(10, 100, 190, 100);
    EXPECT_EQ(endRecording(canvas).out, "SVG Saved...\n");
    xmlDoc* doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    std::vector<double> lengths;
    std::function<void(xmlNode*)> visit = [&](xmlNode* node) {
        for (; node != nullptr; node = node->next) {
            if (node->type != XML_ELEMENT_NODE)
                continue;
            if (xmlStrcmp(node->name, BAD_CAST "polyline") == 0) {
                xmlChar* points = xmlGetProp(node, BAD_CAST "points");
                const std::vector<double> xy = numbersIn(reinterpret_cast<const char*>(points));
                xmlFree(points);
                double length = 0;
                for (size_t i = 2; i + 1 < xy.size(); i += 2)
                    length += std::hypot(xy[i] - xy[i - 2], xy[i + 1] - xy[i - 1]);
                lengths.push_back(length);
            }
            visit(node->children);
        }
    };
    visit(xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    const double dashMm = 20 * 25.4 / 72;
    ASSERT_EQ(lengths.size(), 6u);
    for (double length : lengths)
        EXPECT_NEAR(length, dashMm, 0.01);
}
