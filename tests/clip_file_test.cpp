// The recording's clips as each format's own reader shows them: a page
// filled whole under each clip, rendered by poppler, Ghostscript, librsvg
// and libpng and sampled inside and outside; the operators a PDF holds
// (W n through qpdf), the SVG's clipPath elements (libxml2); the clip
// across pushes, groups and pages; what cairo must never be handed; and
// the clip as polygons for an output that applies it itself. The file side
// and the canvas with no screen; no display.

#include "canvasChecks.h"
#include "duoCanvas.h"
#include "duoRecorder.h"
#include "duoRecording.h"
#include "pdfContent.h"
#include "readDocument.h"
#include "ofMain.h"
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

// Width and height of each page in points. The readers give one pixel a point, so the sample
// positions below are drawing coordinates too.
const double side = 200;
const float white[4] = {1, 1, 1, 1};

struct Point {
    int x, y;
};

// Only the low three bytes are compared, whatever the top one holds. The point is not checked
// against the image, so it must lie inside it.
uint32_t rgbAt(const Image& image, Point p) {
    return image.pixels[size_t(p.y) * image.width + p.x] & 0xffffff;
}

// Each vertex is 144 degrees on from the last, two fifths of a turn, so the five lines cross and
// wind twice around the middle: inside by the non-zero rule, outside by even-odd. The first vertex
// is at -90 degrees, which is up because y grows downward: centre (100, 100) and radius 80 start
// at (100, 20).
void star(duoRecording& r, float cx, float cy, float radius) {
    r.beginShape();
    for (int i = 0; i < 5; ++i) {
        const double a = (-90.0 + 144.0 * i) * M_PI / 180.0;
        r.vertex(cx + radius * float(std::cos(a)), cy + radius * float(std::sin(a)));
    }
    r.endShape(true, false);
}

// Covers the page only when the transform is back to the page's own, so the cases undo theirs
// first. What shows red is then the clip's shape and nothing else.
void fillPage(duoRecording& r) {
    r.setColor(255, 0, 0, 255);
    r.rect(0, 0, float(side), float(side), true);
}

// A clip made on a fresh page, the red drawn after it, and where it must
// show and must not.
struct ClipCase {
    const char* name;
    std::function<void(duoRecording&)> draw;
    std::vector<Point> red, white;
};

// Built on the first call and shared by all formats. Sample points stay clear of the clips' edges,
// where antialiasing would mix the colours.
const std::vector<ClipCase>& clipCases() {
    static const std::vector<ClipCase> cases = {
        {"a rectangle turned 45 degrees",
         [](duoRecording& r) {
             // The square's half side is 40, so its corners turn to 40 * 1.414 = 56.6 from the
             // centre. (100, 150) is then inside, while a clip that lost the rotation would end at
             // y = 140 and leave it white.
             r.translate(100, 100);
             r.rotate(45);
             r.clipRect(-40, -40, 80, 80);
             // Undoing the transform must not move the clip, which stays where it was made.
             r.rotate(-45);
             r.translate(-100, -100);
             fillPage(r);
         },
         {{100, 100}, {100, 150}, {150, 100}},
         {{50, 50}, {145, 145}, {100, 170}}},
        {"a circle drawn unfilled",
         [](duoRecording& r) {
             // The circle is given unfilled, yet the clip must be its whole disc: one made of the
             // outline alone would leave (100, 100) white.
             r.beginClip(false);
             r.circle(100, 100, 50, float(side), float(side), false, nullptr);
             r.endClip();
             fillPage(r);
         },
         {{100, 100}, {100, 56}, {140, 100}},
         {{100, 40}, {140, 140}, {10, 10}}},
        {"a star crossing itself, its centre inside",
         [](duoRecording& r) {
             // (100, 100) tells the two fill rules apart, since even-odd would leave it white.
             // (100, 150) lies between the two lower points of the star and is outside by either
             // rule.
             r.beginClip(false);
             star(r, 100, 100, 80);
             r.endClip();
             fillPage(r);
         },
         {{100, 100}, {100, 30}},
         {{100, 150}, {30, 130}, {10, 10}}},
        {"everything but a circle and a bar over it",
         [](duoRecording& r) {
             // The shapes must be cut away as one union. (100, 100) is under both the circle and
             // the bar; if overlaps were counted by even-odd, that double cover would cancel out
             // and the red would come back there.
             r.beginClip(true);
             r.circle(100, 100, 40, float(side), float(side), true, nullptr);
             r.rect(95, 20, 10, 160, true);
             r.endClip();
             fillPage(r);
         },
         {{10, 10}, {190, 100}, {50, 30}},
         {{100, 100}, {100, 30}, {120, 100}, {100, 175}}},
        {"a rectangle, then a circle, inside a push",
         [](duoRecording& r) {
             r.pushTransform();
             r.pushClip();
             // The two clips must intersect: (80, 100) is in both, (120, 100) only in the circle
             // and (20, 100) only in the rectangle.
             r.clipRect(0, 0, 100, 200);
             r.beginClip(false);
             r.circle(100, 100, 50, float(side), float(side), true, nullptr);
             r.endClip();
             fillPage(r);
             // Popped in the order they were pushed, not nested, so neither stack may rely on the
             // other being popped first.
             r.popTransform();
             r.popClip();
             r.setColor(0, 0, 255, 255);
             r.rect(0, 180, float(side), 20, true);
         },
         {{80, 100}, {60, 110}},
         {{120, 100}, {20, 100}, {100, 40}}},
        {"a clip made inside a group, kept past its end",
         [](duoRecording& r) {
             // cairo_pop_group brings back the state from before the group, clip included, so a
             // recording built on it has to set this clip again afterwards.
             r.pushGroup();
             r.clipRect(20, 20, 60, 60);
             r.popGroup();
             fillPage(r);
         },
         {{50, 50}, {25, 75}},
         {{100, 100}, {10, 50}}},
        {"noClip after two clips",
         [](duoRecording& r) {
             // This push saves a page with no clip, so after both pops the whole page must be red.
             // The noClip in between must not upset the pushes around it.
             r.pushClip();
             r.clipRect(20, 20, 60, 60);
             r.pushClip();
             r.clipRect(30, 30, 10, 10);
             r.noClip();
             r.popClip();
             r.popClip();
             fillPage(r);
         },
         {{10, 10}, {100, 100}, {190, 190}},
         {}},
    };
    return cases;
}

// Records one case and returns the file's path. The name depends on the format alone, so the next
// case in that format writes to the same path: read the file before calling again.
std::string record(const ScratchDir& scratch, duoFormat format, const ClipCase& c) {
    const std::string path = scratch / (std::string("clip.") + extensionOf(format));
    duoRecording r;
    EXPECT_EQ(r.open(path, duoPage::points(side, side)), "");
    r.paintBackground(white);
    c.draw(r);
    // A cairo context keeps its first error and ignores later drawing, so one look after the case
    // covers all its calls.
    EXPECT_EQ(cairo_status(r.context()), CAIRO_STATUS_SUCCESS) << c.name;
    EXPECT_TRUE(r.complete(path)) << c.name;
    r.release();
    return path;
}

TEST(ClipFile, EveryFormatsReaderShowsTheDrawingOnlyInsideTheClip) {
    ScratchDir scratch;
    for (duoFormat format : allFormats)
        for (const ClipCase& c : clipCases()) {
            SCOPED_TRACE(std::string(extensionOf(format)) + ": " + c.name);
            const Image page = onlyPage(readDocument(record(scratch, format, c), format));
            // Fatal, because rgbAt would otherwise index an image of the wrong size.
            ASSERT_EQ(page.width, int(side));
            for (Point p : c.red)
                EXPECT_EQ(rgbAt(page, p), 0xff0000u) << p.x << ", " << p.y;
            // Any colour but pure red passes here; white itself is not required.
            for (Point p : c.white)
                EXPECT_NE(rgbAt(page, p), 0xff0000u) << p.x << ", " << p.y;
        }
}

// The path operators before each clip and its rule, in order: "re W n".
std::vector<std::string> clipSignatures(const PdfDocument& doc) {
    std::vector<std::string> clips;
    std::string path;
    for (const PdfOp& each : doc.ops) {
        const PdfOp* op = &each;
        if (op->name == "W" || op->name == "W*") {
            clips.push_back(path + op->name);
            path.clear();
        } else if (op->name == "m" || op->name == "l" || op->name == "c" || op->name == "h" ||
                   op->name == "re") {
            path += op->name + " ";
        } else {
            // Any other operator empties the run, so a path that was painted is not counted as
            // part of the next clip. For "re f re W n" the first re is dropped at f and only "re
            // W" is kept.
            path.clear();
        }
    }
    return clips;
}

TEST(ClipFile, APdfHoldsEachClipAsAPathClippedByItsRule) {
    ScratchDir scratch;
    const std::string path = scratch / "ops.pdf";
    duoRecording r;
    ASSERT_EQ(r.open(path, duoPage::points(side, side)), "");
    r.clipRect(40, 50, 100, 60);
    // Something is drawn under each clip because cairo writes a clip out with the drawing it
    // applies to.
    fillPage(r);
    // Dropping each clip before the next makes it stand alone, so the file should hold three paths
    // from here and one from cairo.
    r.noClip();
    r.beginClip(false);
    r.circle(100, 100, 30, float(side), float(side), true, nullptr);
    r.endClip();
    fillPage(r);
    r.noClip();
    // Not a rectangle: cairo keeps a clip of axis-aligned lines as boxes.
    r.beginClip(true);
    r.circle(100, 100, 20, float(side), float(side), true, nullptr);
    r.endClip();
    fillPage(r);
    ASSERT_TRUE(r.complete(path));
    r.release();

    const PdfDocument doc = readPdf(path);
    ASSERT_TRUE(doc.ok) << doc.error;
    const std::vector<std::string> clips = clipSignatures(doc);
    std::string all;
    for (const std::string& c : clips)
        all += "[" + c + "] ";
    // cairo's own clip of the page comes first.
    ASSERT_EQ(clips.size(), 4u) << all;
    EXPECT_EQ(clips[0], "re W") << all;
    EXPECT_EQ(clips[1], "re W") << all;
    // The circle's own curves: one shape needs no polygons.
    EXPECT_EQ(clips[2].rfind("m c c c c h", 0), 0u) << all;
    // The last two characters would be "W*" under the even-odd rule, so the leading space tells
    // the rules apart.
    EXPECT_EQ(clips[2].substr(clips[2].size() - 2), " W") << all;
    // Even-odd lets one path express an inverse clip: with a boundary round the page, a point in
    // the circle is enclosed twice and so out, a point beside it once and so in.
    EXPECT_EQ(clips[3].substr(clips[3].size() - 3), " W*") << all;
    // Each clip's path ends with n: nothing painted by it.
    size_t ended = 0;
    for (size_t i = 0; i + 1 < doc.ops.size(); ++i)
        if (doc.ops[i].name == "W" || doc.ops[i].name == "W*")
            ended += doc.ops[i + 1].name == "n";
    EXPECT_EQ(ended, 4u);
    // The rectangle's corners where the drawing put them.
    const PdfOp* clip = nullptr;
    // The width of 100 picks out clipRect's rectangle, as cairo's clip of the page is 200 wide.
    // The sign is ignored, since a rectangle may be written from either side.
    for (size_t i = 0; i + 1 < doc.ops.size(); ++i)
        if (doc.ops[i].name == "re" && doc.ops[i + 1].name == "W" &&
            std::fabs(std::fabs(doc.ops[i].numbers[2]) - 100) < 1e-3)
            clip = &doc.ops[i];
    ASSERT_NE(clip, nullptr) << all;
    // re holds a corner, a width and a height. The opposite corner goes into a copy of the
    // operator, so that pagePoint maps it just as it maps the first.
    PdfOp farCorner = *clip;
    farCorner.numbers = {clip->numbers[0] + clip->numbers[2], clip->numbers[1] + clip->numbers[3]};
    const PdfPoint a = doc.pagePoint(*clip, 0), b = doc.pagePoint(farCorner, 0);
    // Either corner may come out as the upper left, hence min and max. The expected far corner is
    // 40 + 100 = 140 and 50 + 60 = 110.
    EXPECT_NEAR(std::min(a.x, b.x), 40, 1e-3);
    EXPECT_NEAR(std::min(a.y, b.y), 50, 1e-3);
    EXPECT_NEAR(std::max(a.x, b.x), 140, 1e-3);
    EXPECT_NEAR(std::max(a.y, b.y), 110, 1e-3);
}

// Visits node, its later siblings and, by recursion, all below them; a null node gives 0.
// withAttribute counts elements bearing the attribute whatever their name, and is added to rather
// than set, so the caller must start it at zero.
int countElements(xmlNode* node, const char* name, const char* attribute, int& withAttribute) {
    int n = 0;
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        n += xmlStrcmp(node->name, BAD_CAST name) == 0;
        if (xmlHasProp(node, BAD_CAST attribute))
            ++withAttribute;
        n += countElements(node->children, name, attribute, withAttribute);
    }
    return n;
}

TEST(ClipFile, AnSvgHoldsEachClipAsAClipPathTheDrawingRefersTo) {
    ScratchDir scratch;
    const std::string path = scratch / "clips.svg";
    duoRecording r;
    ASSERT_EQ(r.open(path, duoPage::points(side, side)), "");
    r.clipRect(40, 50, 100, 60);
    r.beginClip(true);
    r.circle(90, 80, 10, float(side), float(side), true, nullptr);
    r.endClip();
    r.setColor(0, 0, 255, 255);
    r.circle(90, 80, 40, float(side), float(side), true, nullptr);
    ASSERT_TRUE(r.complete(path));
    r.release();

    // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while it parses.
    xmlDoc* doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    int referring = 0;
    // Both clips are in force for the one blue circle, so each must be present and referred to.
    EXPECT_EQ(countElements(xmlDocGetRootElement(doc), "clipPath", "clip-path", referring), 2);
    EXPECT_EQ(referring, 2);
    xmlFreeDoc(doc);
}

TEST(ClipFile, ANewPageStartsUnclippedAndTheClipsBeforeItAreGone) {
    ScratchDir scratch;
    for (duoFormat format : {duoFormat::pdf, duoFormat::ps}) {
        SCOPED_TRACE(extensionOf(format));
        const std::string path = scratch / (std::string("pages.") + extensionOf(format));
        duoRecording r;
        ASSERT_EQ(r.open(path, duoPage::points(side, side)), "");
        r.paintBackground(white);
        r.pushClip();
        r.clipRect(0, 0, 50, 50);
        fillPage(r);
        // The page turns while a clip is set and its push is still open; the fill after it must
        // reach (100, 100), outside the old 50 by 50 clip.
        r.newPage(path, white);
        fillPage(r);
        // Answers a push made on the page before. The blue square lies outside the old clip, so it
        // shows only if this pop brings no clip back.
        r.popClip();
        r.setColor(0, 0, 255, 255);
        r.rect(150, 150, 50, 50, true);
        ASSERT_TRUE(r.complete(path));
        r.release();
        const Document document = readDocument(path, format);
        const Image first = pageOf(document, 0), second = pageOf(document, 1);
        EXPECT_EQ(rgbAt(first, {20, 20}), 0xff0000u);
        EXPECT_NE(rgbAt(first, {100, 100}), 0xff0000u);
        EXPECT_EQ(rgbAt(second, {100, 100}), 0xff0000u);
        EXPECT_EQ(rgbAt(second, {175, 175}), 0x0000ffu);
    }
}

TEST(ClipFile, WhatCairoCannotTakeNeverReachesItAndTheRecordingGoesOn) {
    ScratchDir scratch;
    const std::string path = scratch / "bad.pdf";
    duoRecording r;
    ASSERT_EQ(r.open(path, duoPage::points(side, side)), "");
    r.paintBackground(white);
    const float nan = std::nanf("");
    // None of these four calls may put cairo in error: three rectangles with a number that is not
    // finite, and an endClip with no beginClip before it.
    r.clipRect(nan, 0, 10, 10);
    r.clipRect(0, 0, INFINITY, 10);
    r.clipRect(0, 0, 10, -INFINITY);
    r.endClip();
    // Past cairo's reach: cut to the page, so the whole page shows.
    r.clipRect(-1e30f, -1e30f, 2e30f, 2e30f);
    // Finite, so not refused as the infinite ones are, but past even a float's range.
    const duoClipPoint far[4] = {
        {-1e300, -1e300}, {1e300, -1e300}, {1e300, 1e300}, {-1e300, 1e300}};
    r.clipPolygon(far, 4);
    // Left open on purpose: the circle belongs to the clip, so it must not be painted, and
    // complete has to close the clip itself.
    r.beginClip(false);
    r.circle(100, 100, 50, float(side), float(side), true, nullptr);
    // Checked before complete, and enough for every call above, as cairo's error state does not
    // clear.
    EXPECT_EQ(cairo_status(r.context()), CAIRO_STATUS_SUCCESS);
    Captured said;
    said = capture([&] { EXPECT_TRUE(r.complete(path)); });
    // rfind from position 0 matches only at the start. With the single newline counted next, this
    // message must be the only thing said.
    EXPECT_EQ(said.err.rfind("duoCanvas: beginClip() was never ended", 0), 0u) << said.err;
    EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 1);
    r.release();
    const Image page = onlyPage(readDocument(path, duoFormat::pdf));
    EXPECT_EQ(rgbAt(page, {100, 100}), 0xffffffu) << "the unended clip's circle was drawn";
}

TEST(ClipFile, TheCanvasRefusesWhatMakesNoSenseInALineEachAndEndsAClipLeftOpen) {
    ScratchDir scratch;
    const std::string path = scratch / "canvas.pdf";
    duoCanvas canvas;
    canvas.begin(path, int(side), int(side), 0);
    const float nan = std::nanf("");
    // The cases share one canvas and their order matters. endClip has to come before any
    // beginClip; the beginClip case leaves its first clip open, which the clipRect case after it
    // needs, and so does the end of the test.
    const struct {
        const char* name;
        std::function<void()> calls;
        const char* said;
    } cases[] = {
        {"a clip rectangle not finite", [&] { canvas.clipRect(0, nan, 10, 10); },
         "duoCanvas: clipRect("},
        {"an infinite one", [&] { canvas.clipRect(0, 0, 10, INFINITY); }, "duoCanvas: clipRect("},
        {"endClip without beginClip", [&] { canvas.endClip(); }, "duoCanvas: endClip()"},
        {"beginClip twice",
         [&] {
             // The first call must be silent and the second refused, as one line is expected from
             // the pair.
             canvas.beginClip();
             canvas.beginClip(true);
         },
         "duoCanvas: beginClip()"},
        {"clipRect inside beginClip", [&] { canvas.clipRect(0, 0, 10, 10); },
         "duoCanvas: clipRect()"},
    };
    for (const auto& c : cases) {
        const Captured said = capture(c.calls);
        EXPECT_EQ(said.err.rfind(c.said, 0), 0u) << c.name << ": " << said.err;
        EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 1) << c.name;
    }
    // The clip begun above, still open, is ended at end() with its line.
    canvas.circle(100, 100, 30);
    const Captured ended = endRecording(canvas);
    // A clip left open is a warning and not a failure: the file is still saved, and the line about
    // the clip goes to the error stream.
    EXPECT_EQ(ended.out, "PDF Saved...\n");
    EXPECT_EQ(ended.err.rfind("duoCanvas: end(): beginClip()", 0), 0u) << ended.err;
    EXPECT_EQ(std::count(ended.err.begin(), ended.err.end(), '\n'), 1);
    const PdfDocument doc = readPdf(path);
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.passesCheck);
    // The page's background alone: the clip's circle is not drawn.
    EXPECT_EQ(doc.pathSignature(), "re f");
}

TEST(ClipFile, NewPageInAOnePageFormatEndsTheClipAsTheScreensIs) {
    ScratchDir scratch;
    const std::string path = scratch / "one.svg";
    duoCanvas canvas;
    canvas.begin(path, int(side), int(side), 0);
    canvas.clipRect(0, 0, 20, 20);
    // The format has no second page to start, but the clip must be dropped all the same: the red
    // rectangle has to reach (100, 100), outside the 20 by 20 clip.
    const Captured said = capture([&] { canvas.newPage(); });
    EXPECT_NE(said.err.find("holds one page"), std::string::npos) << said.err;
    canvas.setColor(255, 0, 0, 255);
    canvas.rect(0, 0, float(side), float(side));
    EXPECT_EQ(endRecording(canvas).out, "SVG Saved...\n");
    const Image page = onlyPage(readDocument(path, duoFormat::svg));
    EXPECT_EQ(rgbAt(page, {100, 100}), 0xff0000u);
}

// The kit's own clip calls with no screen reach a duoRecorder alone: its
// file clips as the window would, and a clip still begun at end() is said
// and dropped.
TEST(ClipFile, TheKitsRecorderClipsWithNoScreenAndEndsAClipLeftOpen) {
    ScratchDir scratch;
    const std::string path = scratch / "kit.pdf";
    duoRecorder recorder;
    recorder.begin(path, duoPage::points(side, side));
    ofSetColor(255, 0, 0);
    ofFill();
    ofPushMatrix();
    ofTranslate(100, 100);
    ofRotate(45);
    ofClipRect(-40, -40, 80, 80);
    ofBeginClip(true);
    ofDrawCircle(0, 0, 20);
    ofEndClip();
    // Drawn in the turned frame and 100 each way from the centre, so it covers the whole clip,
    // whose corners are 56.6 away. (100, 140) is 40 from the centre: past the circle's 20 and
    // still in the square.
    ofDrawRectangle(-100, -100, 200, 200);
    // No clip call undoes the two clips; this pop alone must do it, or the blue square drawn next
    // would not show.
    ofPopMatrix();
    ofSetColor(0, 0, 255);
    ofDrawRectangle(0, 180, 20, 20);
    ofBeginClip();
    ofDrawCircle(100, 100, 90);
    Captured said;
    said = capture([&] { EXPECT_TRUE(recorder.end()); });
    EXPECT_EQ(said.out, "PDF Saved...\n");
    EXPECT_EQ(said.err.rfind("duoCanvas: beginClip() was never ended", 0), 0u) << said.err;
    EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 1);
    // Pairs the ofBeginClip above, so that no clip stays open in the kit for a later test in the
    // same process.
    ofEndClip();
    const Image page = onlyPage(readDocument(path, duoFormat::pdf));
    // Inside the turned square and out of the circle; in the circle; past
    // the square's corner; after the pop, unclipped.
    EXPECT_EQ(rgbAt(page, {100, 140}), 0xff0000u);
    EXPECT_NE(rgbAt(page, {100, 100}), 0xff0000u);
    EXPECT_NE(rgbAt(page, {145, 145}), 0xff0000u);
    EXPECT_EQ(rgbAt(page, {10, 190}), 0x0000ffu);
}

// Shoelace formula, the modulo joining the last point to the first. The sign is dropped only after
// all polygons are summed, so a hole counts as negative if it is wound against its outline. The
// square (0, 0), (2, 0), (2, 2), (0, 2) gives 0.5 * (0 + 4 + 4 + 0) = 4.
double areaOf(const duoClipPolygons& polygons) {
    double area = 0;
    for (const auto& p : polygons)
        for (size_t i = 0; i < p.size(); ++i) {
            const duoClipPoint a = p[i], b = p[(i + 1) % p.size()];
            area += 0.5 * (a.x * b.y - b.x * a.y);
        }
    return std::fabs(area);
}

TEST(ClipFile, TheRecordingGivesItsClipAsPolygonsForAnOutputThatClipsItself) {
    ScratchDir scratch;
    const std::string path = scratch / "region.pdf";
    duoRecording r;
    ASSERT_EQ(r.open(path, duoPage::points(side, side)), "");
    duoClipPolygons region;
    // The return value says whether there is a clip at all, so region is measured below only after
    // a true.
    EXPECT_FALSE(r.clipRegion(region)) << "nothing is clipped yet";
    r.clipRect(0, 0, 100, 100);
    // The circle's centre is the rectangle's corner, so the two clips meet in one quarter of the
    // disc: 3.1416 * 2500 / 4 = 1963.5.
    r.beginClip(false);
    r.circle(100, 100, 50, float(side), float(side), true, nullptr);
    r.endClip();
    ASSERT_TRUE(r.clipRegion(region));
    // A quarter of the circle, to its flattening.
    EXPECT_NEAR(areaOf(region), M_PI * 2500 / 4, 10);
    r.pushClip();
    r.beginClip(true);
    // This square lies wholly in the quarter, its farthest corner 14.1 from the circle's centre,
    // so it takes exactly 100 away: 1863.5 is left. That is ten times the tolerance, so a cut that
    // was missed would fail.
    r.rect(90, 90, 10, 10, true);
    r.endClip();
    ASSERT_TRUE(r.clipRegion(region));
    EXPECT_NEAR(areaOf(region), M_PI * 2500 / 4 - 100, 10);
    // Must bring back the quarter without the hole, 1963.5 again.
    r.popClip();
    ASSERT_TRUE(r.clipRegion(region));
    EXPECT_NEAR(areaOf(region), M_PI * 2500 / 4, 10);
    r.noClip();
    EXPECT_FALSE(r.clipRegion(region));
    ASSERT_TRUE(r.complete(path));
    r.release();
}

} // namespace
