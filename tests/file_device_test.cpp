// The kit's file device on its own: each call handed to it as the kit hands
// it, with a style and a modelview, into a real recording, the file read
// back by its reader. What it must match in the window is held by the
// parity table (tests/parity); here, the rules the window's pixels alone
// cannot tell apart, and the values cairo cannot take.

#include "canvasChecks.h"
#include "duoKitDevice.h"
#include "duoRecording.h"
#include "pdfContent.h"
#include "readDocument.h"
#include "scratch.h"
#include "threadTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A modelview as the kit hands it: 16 floats, column by column.
struct Model {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Model& then(double a, double b, double c, double d, double e, double f) {
        // This transform applied before the ones already in m, as GL's
        // glMultMatrix does.
        const double xx = m[0] * a + m[4] * b, yx = m[1] * a + m[5] * b;
        const double xy = m[0] * c + m[4] * d, yy = m[1] * c + m[5] * d;
        const double x0 = m[0] * e + m[4] * f + m[12], y0 = m[1] * e + m[5] * f + m[13];
        m[0] = float(xx), m[1] = float(yx), m[4] = float(xy), m[5] = float(yy);
        m[12] = float(x0), m[13] = float(y0);
        return *this;
    }
    Model& translate(double x, double y) { return then(1, 0, 0, 1, x, y); }
    Model& scale(double sx, double sy) { return then(sx, 0, 0, sy, 0, 0); }
    Model& rotate(double degrees) {
        const double r = degrees * M_PI / 180;
        return then(std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0);
    }
    // Where the drawing's (x, y) lands in window pixels.
    PdfPoint at(double x, double y) const {
        return {m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13]};
    }
};

ofDeviceStyle styleOf(float r, float g, float b, float a = 1, bool fill = true,
                      float lineWidth = 1) {
    ofDeviceStyle s;
    s.color[0] = r, s.color[1] = g, s.color[2] = b, s.color[3] = a;
    s.bFill = fill;
    s.lineWidth = lineWidth;
    return s;
}

const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
const uint32_t greyRgb = 0x808080;

// A recording of the kit's drawing on a page, the device drawing into it
// as the recorder has it.
class FileDevice : public ::testing::Test {
  protected:
    void open(const std::string& name, const duoPage& page, bool pagePerFrame = false) {
        path = scratch / name;
        ASSERT_EQ(recording.open(path, page), "");
        recording.paintBackground(grey);
        device.startDocument(path, pagePerFrame);
    }
    void open(int w = 200, int h = 150) { open("kit.pdf", duoPage::points(w, h)); }
    // Saves, failing the test unless it was saved.
    void save() {
        const Captured said = capture([&] { saved = recording.save(path).bSaved; });
        EXPECT_TRUE(saved) << said.err;
        recording.release();
    }
    Image page(size_t index = 0) {
        save();
        return pageOf(readDocument(path, duoFormatForName(path)), index);
    }

    ScratchDir scratch;
    duoRecording recording;
    duoKitDevice device{recording};
    std::string path;
    bool saved = false;
};

// ---- where things land ----

TEST_F(FileDevice, EachCallIsPlacedByThePageTimesItsModelview) {
    // The page doubles the drawing (fit), the modelview moves and turns it:
    // every point of each call lands where the two together put it.
    struct Case {
        const char* name;
        std::function<void(duoKitDevice&, const ofDeviceStyle&, const float*)> draw;
        std::vector<PdfPoint> drawing; // points of the path, the drawing's
    };
    const float triangle[6] = {0, 0, 20, 0, 0, 10};
    const float bezier[8] = {0, 0, 5, 10, 15, 10, 20, 0};
    const float curve[8] = {-10, 0, 0, 0, 20, 0, 30, 0};
    const Case cases[] = {
        {"rect",
         [](duoKitDevice& d, auto& s, auto* m) { d.rect(s, m, 0, 0, 20, 10); },
         {{0, 0}, {20, 0}, {20, 10}, {0, 10}}},
        {"line",
         [](duoKitDevice& d, auto& s, auto* m) { d.line(s, m, 0, 0, 20, 10); },
         {{0, 0}, {20, 10}}},
        {"triangle",
         [&](duoKitDevice& d, auto& s, auto* m) { d.triangle(s, m, triangle); },
         {{0, 0}, {20, 0}, {0, 10}}},
        {"bezier",
         [&](duoKitDevice& d, auto& s, auto* m) { d.bezier(s, m, bezier); },
         {{0, 0}, {5, 10}, {15, 10}, {20, 0}}},
        // The Catmull-Rom segment's Bezier: from the second point to the
        // third, its controls a sixth of the neighbours' difference away.
        {"curve",
         [&](duoKitDevice& d, auto& s, auto* m) { d.curve(s, m, curve); },
         {{0, 0}, {5, 0}, {15, 0}, {20, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("placed.pdf", duoPage::points(400, 300).fit(200, 150));
        Model model;
        model.translate(100, 40).rotate(30);
        // Outlined, so that no path of no area is left out.
        c.draw(device, styleOf(1, 0, 0, 1, false), model.m);
        save();
        const PdfDocument doc = readPdf(path);
        const std::vector<Painted> painted = paintedPaths(doc);
        ASSERT_EQ(painted.size(), 2u) << "the background and the call";
        const std::vector<PdfPoint> points = painted[1].points();
        ASSERT_GE(points.size(), c.drawing.size());
        for (size_t i = 0; i < c.drawing.size(); ++i) {
            const PdfPoint want = model.at(c.drawing[i].x, c.drawing[i].y);
            EXPECT_NEAR(points[i].x, 2 * want.x, pdfPrecision) << "point " << i;
            EXPECT_NEAR(points[i].y, 2 * want.y, pdfPrecision) << "point " << i;
        }
    }
}

TEST_F(FileDevice, EllipsesAreRoundAtTheDefaultResolutionAndTheWindowsPolygonOtherwise) {
    struct Case {
        int resolution;
        float rx, ry;
    };
    // A negative radius mirrors the window's vertices: a triangle pointing
    // the other way.
    for (const Case c : {Case{ofDefaultCircleResolution, 30, 20}, Case{6, 30, 30}, Case{3, -30, 30},
                         Case{5, 30, 15}}) {
        SCOPED_TRACE("resolution " + std::to_string(c.resolution));
        open();
        ofDeviceStyle s = styleOf(1, 0, 0);
        s.circleResolution = c.resolution;
        Model model;
        model.translate(100, 75);
        device.ellipse(s, model.m, 0, 0, c.rx, c.ry);
        save();
        const PdfDocument doc = readPdf(path);
        const std::vector<const PdfOp*> ops = drawnPath(doc, 200, 150);
        const std::string drawn = signature(ops);
        if (c.resolution == ofDefaultCircleResolution) {
            EXPECT_NE(drawn.find(" c "), std::string::npos) << drawn;
            EXPECT_EQ(drawn.find(" l "), std::string::npos) << drawn;
            expectBox(bounds(paintedPaths(doc)[1].points()), {70, 55, 130, 95});
            continue;
        }
        std::vector<KeyPoint> vertices;
        for (int i = 0; i < c.resolution; ++i) {
            const double a = 2 * M_PI * i / c.resolution;
            vertices.push_back({size_t(i), 0, 100 + c.rx * std::cos(a), 75 + c.ry * std::sin(a)});
        }
        std::string polygon = "m";
        for (int i = 1; i < c.resolution; ++i)
            polygon += " l";
        EXPECT_EQ(drawn, polygon + " h m f");
        expectPoints(doc, ops, vertices);
    }
}

TEST_F(FileDevice, GlLinesAreTheirRoundedWidthInWindowPixelsAndWiderStrokesScaleWithTheTransform) {
    // A horizontal line's thickness on a page that doubles the drawing: a
    // width of at most one device pixel (width times the square root of
    // the modelview's determinant) is a GL line in the window, its width
    // rounded window pixels whatever the transform, two page pixels each; a
    // wider one is measured across under the transform.
    struct Case {
        float width;
        double sx, sy;
        int thickness; // in the page's pixels
    };
    const Case cases[] = {
        {1, 1, 1, 2},  {0.1f, 4, 4, 2}, {2, 0.25, 0.25, 4}, {2.5f, 0.1, 0.1, 6},
        {0, 1, 1, 2},  {-5, 1, 1, 2},   {NAN, 3, 3, 2},     {3, 1, 1, 6},
        {3, 2, 2, 12}, {2, 4, 1, 4},    {2, 1, 4, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width) + " under scale(" + std::to_string(c.sx) +
                     ", " + std::to_string(c.sy) + ")");
        open("lines.pdf", duoPage::points(400, 300).fit(200, 150));
        Model model;
        model.translate(20, 75).scale(c.sx, c.sy);
        device.line(styleOf(1, 1, 1, 1, true, c.width), model.m, 0, 0, 100 / float(c.sx), 0);
        const Image image = page();
        int lit = 0;
        for (int y = 0; y < image.height; ++y)
            lit += (image.at(200, y) & 0xffffff) == 0xffffff;
        EXPECT_EQ(lit, c.thickness);
    }
}

TEST_F(FileDevice, BlendingOffDrawsTheColourOpaqueAndOnBlendsIt) {
    for (const bool blending : {false, true}) {
        SCOPED_TRACE(blending ? "blending" : "no blending");
        open();
        ofDeviceStyle s = styleOf(1, 0, 0, 0.5f);
        s.bBlending = blending;
        Model model;
        device.rect(s, model.m, 50, 50, 100, 50);
        const Image image = page();
        const uint32_t pixel = image.at(100, 75);
        // Half red over the grey, or red.
        EXPECT_NEAR(red(pixel), blending ? 191 : 255, 2) << describe(pixel);
        EXPECT_NEAR(green(pixel), blending ? 64 : 0, 2) << describe(pixel);
    }
}

TEST_F(FileDevice, AShapeFillsItsContoursTogetherAndOutlinesEachByItsFlag) {
    // A pentagon with a square hole wound the other way, then the same
    // contours outlined: the first closed, the second open.
    const float xy[] = {20,  20, 120, 20, 120, 120, 70,  130, 20,
                        120, 40, 40,  40, 100, 100, 100, 100, 40};
    const int ends[] = {5, 9};
    const bool closed[] = {true, false};
    Model model;
    open("shape.pdf", duoPage::points(150, 150));
    device.shape(styleOf(1, 0, 0), model.m, xy, ends, closed, 2);
    const Image filled = page();
    EXPECT_PIXEL(filled, 30, 70, redColour);
    EXPECT_TRUE(looksLike(filled.at(70, 70), {128, 128, 128})) << "the hole";

    open("outlines.pdf", duoPage::points(150, 150));
    device.shape(styleOf(1, 0, 0, 1, false, 4), model.m, xy, ends, closed, 2);
    save();
    const std::vector<Painted> painted = paintedPaths(readPdf(path));
    ASSERT_EQ(painted.size(), 3u) << "the background and one stroke a contour";
    EXPECT_EQ(painted[1].paint, "S");
    EXPECT_EQ(painted[2].paint, "S");
    const std::string drawn = signature(drawnPath(readPdf(path), 150, 150));
    EXPECT_EQ(drawn, "m l l l l h m S m l l l S");
}

// ---- bitmap text ----

// A font of 3 x 2 cells: glyph 'A' sets its top row and the middle of its
// bottom one, every other glyph nothing.
struct TinyFont {
    std::vector<unsigned char> cells = std::vector<unsigned char>(256 * 6, 0);
    TinyFont() {
        unsigned char* a = cells.data() + 'A' * 6;
        a[0] = a[1] = a[2] = 255;
        a[4] = 255;
    }
    ofBitmapFont font() const { return {cells.data(), 3, 2}; }
};

TEST_F(FileDevice, BitmapTextIsItsCellsSetPixelsInOneFillPlacedByThePageAlone) {
    const TinyFont tiny;
    const ofBitmapGlyph glyphs[] = {{'A', 10, 20}, {'B', 13, 20}, {'A', 16, 20}};
    open("text.pdf", duoPage::points(100, 80).fit(50, 40));
    device.bitmapText(styleOf(1, 0, 0), glyphs, 3, tiny.font());
    save();
    const PdfDocument doc = readPdf(path);
    EXPECT_EQ(doc.find("f").size(), 2u) << "the background, then the string's one fill";
    const Image image = pageOf(readDocument(path, duoFormat::pdf), 0);
    // Each cell pixel two page pixels a side.
    for (const int x0 : {10, 16}) {
        for (int col = 0; col < 3; ++col)
            EXPECT_PIXEL(image, 2 * (x0 + col) + 1, 41, redColour);
        EXPECT_PIXEL(image, 2 * (x0 + 1) + 1, 43, redColour);
        EXPECT_TRUE(looksLike(image.at(2 * x0 + 1, 43), {128, 128, 128}));
    }
    // Nothing red beyond the cells (poppler's edges bleed a faint pixel).
    PixelBox redBox;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (looksLike(image.at(x, y), redColour, 32)) {
                redBox.left = std::min(redBox.left, x), redBox.right = std::max(redBox.right, x);
                redBox.top = std::min(redBox.top, y), redBox.bottom = std::max(redBox.bottom, y);
            }
    EXPECT_EQ(redBox, (PixelBox{20, 40, 37, 43}));
}

TEST_F(FileDevice, BitmapTextWithNoFontDrawsNothing) {
    const ofBitmapGlyph glyphs[] = {{'A', 10, 20}};
    open();
    device.bitmapText(styleOf(1, 0, 0), glyphs, 1, ofBitmapFont{});
    save();
    EXPECT_EQ(signature(drawnPath(readPdf(path), 200, 150)), "");
}

// ---- frames ----

TEST_F(FileDevice, ClearAndAClearedFrameRepaintThePageAndAnUnclearedOneKeepsIt) {
    const float green[4] = {0, 1, 0, 0};
    const float blue[4] = {0, 0, 1, 1};
    Model model;
    struct Case {
        const char* name;
        std::function<void(duoKitDevice&)> after;
        Rgb inside, outside;
    };
    const Case cases[] = {
        {"clear, opaque whatever its alpha", [&](duoKitDevice& d) { d.clear(green); }, greenColour,
         greenColour},
        {"a cleared frame", [&](duoKitDevice& d) { d.frameStarted(blue, true); }, blueColour,
         blueColour},
        {"a frame drawn over the last",
         [&](duoKitDevice& d) { d.frameStarted(blue, false); },
         redColour,
         {128, 128, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        device.rect(styleOf(1, 0, 0), model.m, 50, 50, 100, 50);
        c.after(device);
        const Image image = page();
        EXPECT_PIXEL(image, 100, 75, c.inside);
        EXPECT_PIXEL(image, 10, 10, c.outside);
    }
}

TEST_F(FileDevice, APagePerFrameStartsAPageForEachFrameAfterTheFirstDrawn) {
    Model model;
    open("frames.pdf", duoPage::points(200, 150), true);
    // Started before anything was drawn: the first page is the frame's.
    device.frameStarted(grey, true);
    for (int frame = 0; frame < 3; ++frame) {
        if (frame > 0)
            device.frameStarted(grey, true);
        device.rect(styleOf(1, 0, 0), model.m, 10.0f + 50 * frame, 50, 30, 30);
    }
    save();
    const Document doc = readDocument(path, duoFormat::pdf);
    ASSERT_EQ(doc.pages.size(), 3u) << doc.fault;
    for (int frame = 0; frame < 3; ++frame) {
        const Image image = pageOf(doc, size_t(frame));
        EXPECT_EQ(litBox(image, greyRgb), (PixelBox{10 + 50 * frame, 50, 39 + 50 * frame, 79}))
            << "page " << frame;
    }
}

// ---- what cairo cannot take ----

TEST_F(FileDevice, ValuesCairoCannotTakeDrawWhatTheyCanAndLeaveTheDocumentSound) {
    const float inf = INFINITY, big = 1e30f;
    const TinyFont tiny;
    struct Case {
        const char* name;
        std::function<void(duoKitDevice&)> draw;
    };
    auto modelOf = [](std::initializer_list<float> plane) {
        Model model;
        const float* p = plane.begin();
        model.m[0] = p[0], model.m[1] = p[1], model.m[4] = p[2], model.m[5] = p[3];
        model.m[12] = p[4], model.m[13] = p[5];
        return model;
    };
    const Model identity;
    const Model nanModel = modelOf({NAN, 0, 0, 1, 0, 0});
    const Model infModel = modelOf({1, 0, 0, 1, inf, 0});
    const Model singular = modelOf({1, 0, 0, 0, 10, 10});
    const Model huge = modelOf({1e30f, 0, 0, 1e30f, 0, 0});
    const Model tiny0 = modelOf({1e-30f, 0, 0, 1e-30f, 50, 50});
    const Model squeezed = modelOf({1e6f, 0, 0, 1e-6f, 50, 50});
    const float hugeXy[8] = {-big, -big, big, 0, 0, big, big, big};
    const float nanXy[8] = {NAN, 0, 10, 10, 20, 0, 30, NAN};
    const int ends[] = {4};
    const bool closedFlags[] = {true};
    const ofBitmapGlyph far[] = {{'A', INT_MAX - 2, INT_MIN}, {'A', -INT_MAX, 10}};
    ofDeviceStyle fill = styleOf(1, 0, 0);
    ofDeviceStyle outline = styleOf(1, 0, 0, 1, false, 4);
    ofDeviceStyle widest = styleOf(1, 0, 0, 1, false, FLT_MAX);
    ofDeviceStyle infWidth = styleOf(1, 0, 0, 1, false, inf);
    ofDeviceStyle nanColour = styleOf(NAN, inf, -inf, NAN);
    const Case cases[] = {
        {"a NaN modelview", [&](duoKitDevice& d) { d.rect(fill, nanModel.m, 0, 0, 10, 10); }},
        {"an infinite modelview",
         [&](duoKitDevice& d) { d.ellipse(outline, infModel.m, 0, 0, 10, 10); }},
        {"a singular modelview, filled",
         [&](duoKitDevice& d) { d.ellipse(fill, singular.m, 0, 0, 10, 10); }},
        {"a singular modelview, outlined wide",
         [&](duoKitDevice& d) { d.rect(outline, singular.m, 0, 0, 10, 10); }},
        {"a modelview of 1e30", [&](duoKitDevice& d) { d.ellipse(outline, huge.m, 1, 1, 1, 1); }},
        {"a modelview of 1e-30",
         [&](duoKitDevice& d) { d.ellipse(outline, tiny0.m, 0, 0, 1e30f, 1e30f); }},
        {"a modelview squeezed a million-fold",
         [&](duoKitDevice& d) { d.ellipse(outline, squeezed.m, 0, 0, 10, 10); }},
        {"coordinates of 1e30",
         [&](duoKitDevice& d) { d.rect(fill, identity.m, -big, -big, 2 * big, 2 * big); }},
        {"radii of 1e30, filled",
         [&](duoKitDevice& d) { d.ellipse(fill, identity.m, 50, 50, big, big); }},
        {"radii of 3e38, outlined",
         [&](duoKitDevice& d) { d.ellipse(outline, identity.m, 50, 50, FLT_MAX, -FLT_MAX); }},
        {"a polygon of 1e30",
         [&](duoKitDevice& d) {
             ofDeviceStyle s = outline;
             s.circleResolution = 1024;
             d.ellipse(s, identity.m, 0, 0, big, big);
         }},
        {"NaN points", [&](duoKitDevice& d) { d.curve(outline, identity.m, nanXy); }},
        {"a Bezier to 1e30", [&](duoKitDevice& d) { d.bezier(fill, identity.m, hugeXy); }},
        {"a shape to 1e30",
         [&](duoKitDevice& d) { d.shape(outline, identity.m, hugeXy, ends, closedFlags, 1); }},
        {"the largest width", [&](duoKitDevice& d) { d.line(widest, identity.m, 0, 10, 200, 10); }},
        {"an infinite width", [&](duoKitDevice& d) { d.triangle(infWidth, identity.m, hugeXy); }},
        {"a colour not a number",
         [&](duoKitDevice& d) {
             d.rect(nanColour, identity.m, 0, 0, 10, 10);
             const float clearNan[4] = {NAN, inf, -1, NAN};
             d.clear(clearNan);
         }},
        {"glyphs at the ends of int",
         [&](duoKitDevice& d) { d.bitmapText(fill, far, 2, tiny.font()); }},
    };
    for (const duoFormat format : {duoFormat::pdf, duoFormat::svg, duoFormat::png}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + duoFormatName(format));
            open(std::string("hostile.") + extensionOf(format), duoPage::points(200, 150));
            const double start = threadSeconds();
            c.draw(device);
            EXPECT_LT(threadSeconds() - start, callBound);
            EXPECT_EQ(cairo_status(recording.context()), CAIRO_STATUS_SUCCESS)
                << cairo_status_to_string(cairo_status(recording.context()));
            // The context draws on: a mark in a corner the cases leave alone.
            device.rect(styleOf(0, 0, 1), identity.m, 190, 140, 10, 10);
            save();
            EXPECT_EQ(readerFault(path, {format, 200, 150, 1}), "");
            const Document doc = readDocument(path, format);
            ASSERT_TRUE(doc.sound()) << doc.fault;
            EXPECT_PIXEL(doc.pages[0], 195, 145, blueColour);
        }
    }
}

TEST_F(FileDevice, ADrawingPastCairosRangeIsCutToThePage) {
    // A rectangle from far off the page on every side covers it; one far
    // off on one side only leaves it alone; a line across from far away
    // crosses it where it should.
    Model model;
    open();
    device.rect(styleOf(1, 0, 0), model.m, -9e6f, -9e6f, 9e6f + 100, 18e6f);
    device.rect(styleOf(0, 0, 1), model.m, 9e6f, -9e6f, 9e6f, 18e6f);
    device.line(styleOf(0, 1, 0, 1, true, 4), model.m, -9e6f, 75, 9e6f, 75);
    const Image image = page();
    EXPECT_PIXEL(image, 50, 20, redColour);
    EXPECT_PIXEL(image, 150, 20, Rgb({128, 128, 128}));
    EXPECT_PIXEL(image, 50, 75, greenColour);
    EXPECT_PIXEL(image, 150, 75, greenColour);
}

} // namespace
