// A recording on a page of its own: paper and units, the drawing fitted
// inside a margin, pages of different sizes in one document, SVG sizes in
// their unit, PNG at a resolution, text kept as text, and the pages no
// recording can be made on. Each is read back by the format's own reader.

#include "agreement.h"
#include "canvasChecks.h"
#include "documentHeader.h"
#include "documentHeader.h"
#include "readDocument.h"
#include "duoBackend.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "pdfContent.h"
#include "pngFile.h"
#include "process.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>

namespace {

const double pointsPerMillimetre = 72.0 / 25.4;
const uint32_t pageGrey = 0x282828;

class Print : public ::testing::Test {
  protected:
    void SetUp() override {
        ofBackground(40, 40, 40);
        ofFill();
        beginFrame();
    }
    std::string dataFile(const std::string& name) const { return scratch / ("data/" + name); }

    // A red rectangle over the whole 1024 x 768 drawing, a blue one in its
    // top-left quarter, and a line of text.
    static void drawFrame(duoCanvas& canvas) {
        canvas.fill();
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(0, 0, 1024, 768);
        canvas.setColor(0, 0, 255, 255);
        canvas.rect(0, 0, 512, 384);
        canvas.setColor(255, 255, 255, 255);
        canvas.setTypeFace("Liberation Sans");
        canvas.drawString("Printed page", 560, 600, 64);
    }

    ScratchDir scratch;
    std::string work = dataLayout(scratch.path());
    WorkingDir cwd{work};
};

TEST(PaperTable, NamesInAnyCaseGiveTheirSizeInPointsPortraitOrLandscape) {
    const struct {
        const char* name;
        double widthMm, heightMm;
    } papers[] = {
        {"A4", 210, 297},          {"a0", 841, 1189},        {"A6", 105, 148},
        {"b5", 176, 250},          {"letter", 215.9, 279.4}, {"LEGAL", 215.9, 355.6},
        {"Tabloid", 279.4, 431.8},
    };
    for (const auto& p : papers) {
        SCOPED_TRACE(p.name);
        const duoPage page = duoPage::paper(p.name);
        EXPECT_EQ(page.problem(), "");
        EXPECT_NEAR(page.widthInPoints(), p.widthMm * pointsPerMillimetre, 1e-9);
        EXPECT_NEAR(page.heightInPoints(), p.heightMm * pointsPerMillimetre, 1e-9);
        const duoPage turned = page.landscape();
        EXPECT_DOUBLE_EQ(turned.widthInPoints(), page.heightInPoints());
        EXPECT_DOUBLE_EQ(turned.heightInPoints(), page.widthInPoints());
        EXPECT_DOUBLE_EQ(turned.landscape().widthInPoints(), turned.widthInPoints());
    }
    EXPECT_NEAR(duoPage::paper("A4").widthInPoints(), 595.276, 5e-4);
    EXPECT_NEAR(duoPage::paper("A4").heightInPoints(), 841.890, 5e-4);
    const std::string known =
        " (known: A0, A1, A2, A3, A4, A5, A6, B4, B5, Letter, Legal, Tabloid)";
    EXPECT_EQ(duoPage::paper("A7").problem(), "unknown paper \"A7\"" + known);
    // A refused name is printed on one line, as file names are: no line of
    // its own, no escape sequence reaching the terminal, nothing cut.
    const struct {
        std::string name, printed;
    } refused[] = {
        {"A4\nPDF Saved...", "A4\\nPDF Saved..."},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("A4\0tail", 7), "A4\\x00tail"},
        {"back\\slash \xff", "back\\\\slash \\xff"},
        {"", ""},
    };
    for (const auto& r : refused)
        EXPECT_EQ(duoPage::paper(r.name).problem(), "unknown paper \"" + r.printed + "\"" + known);
}

// The drawing's corners land at the page's computed corners: A4 landscape,
// 10 mm margin, 1024 x 768 scaled by the height's room and centred across.
// The canvas's own transforms, a pop past the pushes made since begin
// included, never undo the fit, nor does a matrix set through getCairoPtr
// once popped.
TEST_F(Print, AFittedDrawingFillsTheRoomInsideTheMarginsWhateverItsTransformsDo) {
    duoCanvas canvas;
    const duoPage page = duoPage::paper("A4").landscape().margin(10).fit(1024, 768);
    canvas.pushMatrix(); // before the recording: its pop is past the file's pushes
    canvas.begin("fit.pdf", page);
    drawFrame(canvas);
    canvas.pushMatrix();
    canvas.translate(300, 300);
    cairo_identity_matrix(canvas.getCairoPtr());
    canvas.popMatrix();
    canvas.translate(100, 100);
    cairo_identity_matrix(canvas.getCairoPtr());
    canvas.popMatrix();
    canvas.setColor(0, 255, 0, 255);
    canvas.rect(512, 384, 512, 384); // the bottom-right quarter
    ASSERT_EQ(endRecording(canvas).out, "PDF Saved...\n");

    const double margin = 10 * pointsPerMillimetre;
    const double w = 297 * pointsPerMillimetre, h = 210 * pointsPerMillimetre;
    const double s = (h - 2 * margin) / 768;
    const double left = (w - s * 1024) / 2, top = margin;
    const PdfDocument pdf = readPdf(dataFile("fit.pdf"));
    ASSERT_TRUE(pdf.ok) << pdf.error;
    EXPECT_NEAR(pdf.pageWidth, w, 1e-3);
    EXPECT_NEAR(pdf.pageHeight, h, 1e-3);

    const Image image = onlyPage(readDocument(dataFile("fit.pdf"), duoFormat::pdf));
    ASSERT_EQ(image.width, 842);
    ASSERT_EQ(image.height, 595);
    const PixelBox lit = litBox(image, pageGrey);
    EXPECT_NEAR(lit.left, left, 1.0);
    EXPECT_NEAR(lit.top, top, 1.0);
    EXPECT_NEAR(lit.right + 1, left + s * 1024, 1.0);
    EXPECT_NEAR(lit.bottom + 1, top + s * 768, 1.0);
    // Each quarter where the fit puts it.
    EXPECT_PIXEL(image, int(left + s * 256), int(top + s * 192), blueColour);
    EXPECT_PIXEL(image, int(left + s * 768), int(top + s * 192), redColour);
    EXPECT_PIXEL(image, int(left + s * 768), int(top + s * 576), greenColour);
}

TEST_F(Print, PagesOfTheirOwnSizeInOnePdfAndOnePostScriptFile) {
    for (const char* name : {"sizes.pdf", "sizes.ps"}) {
        SCOPED_TRACE(name);
        duoCanvas canvas;
        canvas.begin(name, duoPage::paper("A4"));
        canvas.rect(10, 10, 100, 100);
        canvas.newPage(duoPage::paper("Letter").landscape());
        canvas.rect(10, 10, 100, 100);
        canvas.newPage(duoPage::points(300, 200));
        canvas.rect(10, 10, 100, 100);
        canvas.newPage(); // keeps the last size
        canvas.rect(10, 10, 100, 100);
        endRecording(canvas);
        const double sizes[4][2] = {{595.276, 841.89}, {792, 612}, {300, 200}, {300, 200}};
        if (std::string(name) == "sizes.pdf") {
            for (int i = 0; i < 4; ++i) {
                const PdfDocument pdf = readPdf(dataFile(name), i);
                ASSERT_TRUE(pdf.ok) << pdf.error;
                EXPECT_EQ(pdf.pageCount, 4);
                EXPECT_NEAR(pdf.pageWidth, sizes[i][0], 1e-3) << "page " << i;
                EXPECT_NEAR(pdf.pageHeight, sizes[i][1], 1e-3) << "page " << i;
            }
        } else {
            const Document ps = readDocument(dataFile(name), duoFormat::ps);
            ASSERT_TRUE(ps.sound()) << ps.fault;
            ASSERT_EQ(ps.pages.size(), 4u);
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(ps.pages[i].width, sizes[i][0], 1.0) << "page " << i;
                EXPECT_NEAR(ps.pages[i].height, sizes[i][1], 1.0) << "page " << i;
            }
        }
    }
}

TEST_F(Print, AnSvgPageInMillimetresOrInchesSaysSoAndRendersAtThatSize) {
    const struct {
        const char* name;
        duoPage page;
        const char *width, *height, *viewBox;
        int pixels96[2]; // rsvg-convert's size, at its 96 pixels an inch
    } cases[] = {
        {"a4.svg",
         duoPage::paper("A4").landscape(),
         "297mm",
         "210mm",
         "0 0 841.889764 595.275591",
         {1123, 794}},
        {"letter.svg", duoPage::paper("Letter"), "8.5in", "11in", "0 0 612 792", {816, 1056}},
        {"points.svg", duoPage::points(320, 240), "320", "240", "0 0 320 240", {320, 240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        duoCanvas canvas;
        canvas.begin(c.name, c.page.fit(1024, 768));
        drawFrame(canvas);
        ASSERT_EQ(endRecording(canvas).out, "SVG Saved...\n");
        const SvgRoot root = readSvgRoot(dataFile(c.name));
        ASSERT_TRUE(root.ok()) << root.error;
        EXPECT_EQ(root.width, c.width);
        EXPECT_EQ(root.height, c.height);
        EXPECT_EQ(root.viewBox, c.viewBox);
        const Document svg = readDocument(dataFile(c.name), duoFormat::svg, 96);
        ASSERT_TRUE(svg.sound()) << svg.fault;
        ASSERT_EQ(svg.pages.size(), 1u);
        EXPECT_EQ(svg.pages[0].width, c.pixels96[0]);
        EXPECT_EQ(svg.pages[0].height, c.pixels96[1]);
    }
}

// Drawn at the resolution, not scaled up: the PNG agrees with the PDF of
// the same page rendered at 300 dpi.
TEST_F(Print, APngAtThreeHundredDpiIsA4InPixelsAndThePdfsPicture) {
    for (const char* name : {"a4.png", "a4.pdf"}) {
        duoCanvas canvas;
        canvas.begin(name, duoPage::paper("A4").margin(10).fit(1024, 768).dpi(300));
        drawFrame(canvas);
        ASSERT_EQ(endRecording(canvas).err, "");
    }
    const PngFile png = readPngFile(dataFile("a4.png"));
    ASSERT_TRUE(png.ok()) << png.error;
    EXPECT_EQ(png.width, 2480);
    EXPECT_EQ(png.height, 3508);
    EXPECT_EQ(png.colourType, 2) << "an opaque page is RGB";
    // It opens at 300 dpi: pHYs holds 300 / 0.0254 pixels a metre.
    EXPECT_EQ(png.pixelsPerMetreX, 11811u);
    EXPECT_EQ(png.pixelsPerMetreY, 11811u);
    EXPECT_TRUE(png.resolutionInMetres);
    const Image pdf = onlyPage(readDocument(dataFile("a4.pdf"), duoFormat::pdf, 300));
    ASSERT_EQ(pdf.width, 2480);
    ASSERT_EQ(pdf.height, 3508);
    const Backdrop backdrop{40, 40, 40, 24};
    const Agreement whole = compareRegion(png.image, pdf, backdrop, 0, 0, 2480, 3508);
    EXPECT_GE(whole.overlap(), 0.99);
    EXPECT_GE(whole.colourAgreement(), 0.99);
    // The text, at print resolution: its edges as sharp as the PDF's.
    const double s = (210 - 20) * 300 / 25.4 / 1024;
    const int x0 = int(118 + 560 * s), y0 = int(3508 / 2 - 384 * s + 520 * s);
    const Backdrop red{255, 0, 0, 24};
    const Agreement text =
        compareRegion(png.image, pdf, red, x0, y0, x0 + int(450 * s), y0 + int(100 * s));
    EXPECT_GE(text.overlap(), 0.95);
}

// A background of no alpha leaves the PNG's page transparent (RGBA, the
// drawing on it opaque), and a page of points is a pixel a point: 72 dpi.
TEST_F(Print, ABackgroundOfNoAlphaMakesATransparentPng) {
    ofBackground(10, 20, 30, 0);
    duoCanvas canvas;
    canvas.begin("clear.png", 200, 100, 0);
    canvas.setColor(255, 0, 0, 255);
    canvas.rect(50, 25, 100, 50);
    ASSERT_EQ(endRecording(canvas).err, "");
    ofBackground(40, 40, 40, 255);
    const PngFile png = readPngFile(dataFile("clear.png"));
    ASSERT_TRUE(png.ok()) << png.error;
    EXPECT_EQ(png.colourType, 6) << "a transparent page is RGBA";
    EXPECT_EQ(png.image.at(10, 10) >> 24, 0u) << "the background shows";
    EXPECT_EQ(png.image.at(100, 50), 0xffff0000u) << "the drawing is opaque";
    EXPECT_EQ(png.pixelsPerMetreX, 2835u);
}

TEST_F(Print, TextModeHoldsRealTextWithTheSamePicture) {
    for (const auto& mode : {duoTextMode::outlines, duoTextMode::text}) {
        for (const char* ext : {"pdf", "ps"}) {
            duoCanvas canvas;
            canvas.setTextMode(mode);
            const std::string name =
                std::string(mode == duoTextMode::text ? "text." : "outlines.") + ext;
            canvas.begin(name, 1024, 768, 0);
            drawFrame(canvas);
            canvas.noFill();
            canvas.drawString("Stroked", 40, 700, 64);
            ASSERT_EQ(endRecording(canvas).err, "");
        }
    }
    int status = -1;
    const std::string found = runCommand("pdftotext '" + dataFile("text.pdf") + "' -", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(found.find("Printed page"), std::string::npos) << found;
    EXPECT_EQ(found.find("Stroked"), std::string::npos) << "noFill text is outlines";
    EXPECT_EQ(runCommand("pdftotext '" + dataFile("outlines.pdf") + "' -").find("Printed"),
              std::string::npos);
    const std::string fonts = runCommand("pdffonts '" + dataFile("text.pdf") + "'");
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    // name, type, encoding, emb, sub, uni: embedded as a subset.
    EXPECT_NE(fonts.find("yes yes"), std::string::npos) << fonts;
    EXPECT_NE(fileBytes(dataFile("text.ps")).find("%%BeginResource: font"), std::string::npos);
    EXPECT_EQ(fileBytes(dataFile("outlines.ps")).find("%%BeginResource: font"), std::string::npos);

    // The picture: the text alone on a small page of each mode. The two
    // draw the same glyphs, but a reader advances real text by the font's
    // /Widths, which cairo 1.16 writes truncated to a thousandth of the em,
    // while the outlines sit at the exact advances: each glyph of the text
    // lands up to a thousandth of the em further left than the one before
    // it, 0.39 points by the end of this line at 64 points. At the page's
    // own size, one pixel a point, that is under a pixel, so the picture is
    // the same by the project's measure: the share of each mode's ink with
    // ink of the other within a pixel, and in the colour there.
    for (const auto& mode : {duoTextMode::outlines, duoTextMode::text}) {
        duoCanvas canvas;
        canvas.setTextMode(mode);
        canvas.begin(mode == duoTextMode::text ? "line-text.pdf" : "line-outlines.pdf",
                     duoPage::points(480, 100));
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(0, 0, 480, 100);
        canvas.setColor(255, 255, 255, 255);
        canvas.setTypeFace("Liberation Sans");
        canvas.drawString("Printed page", 20, 70, 64);
        endRecording(canvas);
    }
    const Image outlines = onlyPage(readDocument(dataFile("line-outlines.pdf"), duoFormat::pdf));
    const Image text = onlyPage(readDocument(dataFile("line-text.pdf"), duoFormat::pdf));
    ASSERT_EQ(outlines.width, 480);
    ASSERT_EQ(text.width, 480);
    const Agreement ink =
        compareRegion(outlines, text, inkOn(0xffff0000), 0, 0, 480, 100, nullptr, Blends::counted);
    EXPECT_GE(ink.withinPixel(), 0.95);
    EXPECT_GE(ink.blendedColour(), 0.95);
    EXPECT_GT(ink.screenPixels, 5000) << "the text is there";
    std::printf("text against outlines, ink within a pixel: %.3f, its colour: %.3f\n",
                ink.withinPixel(), ink.blendedColour());

    // Ink within a pixel forgives a line moved by less than its strokes
    // are wide (2 points here still measures 0.958), so eight pixels a
    // point holds the drift itself: the line's last glyph ends left of the
    // outlines' by at most the thousandth of the em each of the eleven
    // advances before it may lose, and no further right. The pixels both
    // cover part by the drift's edges alone (0.946; 0.829 with the text a
    // point to the right, and far less in another face).
    const Image outlinesFine =
        onlyPage(readDocument(dataFile("line-outlines.pdf"), duoFormat::pdf, 576));
    const Image textFine = onlyPage(readDocument(dataFile("line-text.pdf"), duoFormat::pdf, 576));
    ASSERT_FALSE(outlinesFine.empty());
    ASSERT_FALSE(textFine.empty());
    const Backdrop red{255, 0, 0, 128}; // at least half covered
    const double drift = litBox(outlinesFine, 0xff0000).right - litBox(textFine, 0xff0000).right;
    EXPECT_GE(drift, -1.0);
    EXPECT_LE(drift, 11 * 0.001 * 64 * 8 + 1);
    const Agreement a =
        compareRegion(outlinesFine, textFine, red, 0, 0, outlinesFine.width, outlinesFine.height);
    EXPECT_GE(a.overlap(), 0.94);
    EXPECT_GT(a.both, 100000) << "the text is there";
    std::printf("at 576 dpi: the text ends %.0f pixels left of the outlines, overlap %.3f\n", drift,
                a.overlap());
}

// A drawing fitted at a stretch past 2^16 (a drawing of 0.004 x 0.003 on
// 320 x 240 points): ellipses are drawn there as circles and the other
// shapes are, filled and outlined, each its own colour at its centre.
TEST_F(Print, EllipsesOnAPageFittedAtAGreatStretchAreDrawnAsCirclesAre) {
    duoCanvas canvas;
    canvas.begin("stretched.pdf", duoPage::points(320, 240).fit(0.004f, 0.003f));
    canvas.fill();
    canvas.setColor(255, 0, 0, 255);
    canvas.circle(0.0008f, 0.0008f, 0.0005f);
    canvas.setColor(0, 0, 255, 255);
    canvas.ellipse(0.002f, 0.0008f, 0.001f, 0.0006f);
    canvas.noFill();
    canvas.setLineWidth(0.0001f);
    canvas.setColor(0, 160, 0, 255);
    canvas.ellipse(0.0032f, 0.0008f, 0.0006f, 0.001f);
    canvas.fill();
    canvas.setColor(255, 0, 255, 255);
    canvas.ellipse(0.002f, 0.0022f, 0.0004f, 0.0004f);
    ASSERT_EQ(endRecording(canvas).out, "PDF Saved...\n");
    const Image page = onlyPage(readDocument(dataFile("stretched.pdf"), duoFormat::pdf));
    ASSERT_EQ(page.width, 320);
    EXPECT_EQ(page.at(64, 64) & 0xffffff, 0xff0000u) << "the circle";
    EXPECT_EQ(page.at(160, 64) & 0xffffff, 0x0000ffu) << "the filled ellipse";
    // The outlined ellipse's left edge, its centre left empty.
    EXPECT_EQ(page.at(232, 64) & 0xffffff, 0x00a000u) << "the outlined ellipse";
    EXPECT_EQ(page.at(256, 64), page.at(5, 5)) << "inside the outline, the background";
    EXPECT_EQ(page.at(160, 176) & 0xffffff, 0xff00ffu) << "the round ellipse";
}

// Pages no recording can be made on, in every format: refused at begin on
// one line naming the file and the reason; nothing is recorded or left.
TEST_F(Print, PagesNoRecordingCanBeMadeOnAreRefusedAtBegin) {
    const struct {
        const char* what;
        duoPage page;
        std::string reason; // after "could not record FILE: "
        bool pngOnly;
        std::string pngReason = ""; // where a PNG's differs
    } cases[] = {
        {"zero", duoPage::points(0, 240), "a page of 0 \u00d7 240 points has no area", false},
        {"negative", duoPage::millimetres(-10, 100),
         "a page of -28.3465 \u00d7 283.465 points has no area", false},
        {"smaller than a point", duoPage::points(1e-20, 1e-20),
         "a page of 1e-20 \u00d7 1e-20 points is smaller than a point a side", false,
         "a PNG of 0 \u00d7 0 pixels has no pixels"},
        {"narrower than half a point", duoPage::points(0.4, 240),
         "a page of 0.4 \u00d7 240 points is smaller than a point a side", false,
         "a PNG of 0 \u00d7 240 pixels has no pixels"},
        {"unknown paper", duoPage::paper("A11"),
         "unknown paper \"A11\" (known: A0, A1, A2, A3, A4, A5, A6, B4, B5, Letter, Legal, "
         "Tabloid)",
         false},
        {"margin past the page", duoPage::paper("A6").margin(60).fit(100, 100),
         "a margin of 170.079 points leaves no room on a page of 297.638 \u00d7 419.528 points",
         false},
        {"nothing to fit", duoPage::paper("A4").fit(0, 768),
         "a drawing of 0 \u00d7 768 cannot be fitted", false},
        {"fitted past a double's range", duoPage::points(320, 240).fit(1e-300, 1e-300),
         "a drawing of 1e-300 \u00d7 1e-300 fitted to a page of 320 \u00d7 240 makes a scale "
         "cairo cannot take",
         false},
        {"fitted below a double's range", duoPage::points(320, 240).fit(1e300, 1e300),
         "a drawing of 1e+300 \u00d7 1e+300 fitted to a page of 320 \u00d7 240 makes a scale "
         "cairo cannot take",
         false},
        {"too large at its resolution", duoPage::paper("A4").dpi(1200),
         "a PNG of 9921 \u00d7 14031 pixels is larger than the " +
             std::to_string(static_cast<long>(duoBackendOf(duoFormat::png).limits().area)) +
             "-pixel limit",
         true},
    };
    for (const auto& c : cases) {
        for (const duoFormat format : allFormats) {
            if (c.pngOnly && format != duoFormat::png)
                continue;
            const std::string name = std::string("refused.") + extensionOf(format);
            SCOPED_TRACE(std::string(c.what) + ", " + name);
            duoCanvas canvas;
            const Captured said = capture([&] {
                canvas.begin(name, c.page);
                EXPECT_EQ(canvas.getCairoPtr(), nullptr);
                canvas.rect(0, 0, 10, 10);
                canvas.end();
            });
            EXPECT_EQ(said.out, "");
            const std::string& reason =
                format == duoFormat::png && !c.pngReason.empty() ? c.pngReason : c.reason;
            EXPECT_EQ(said.err,
                      "duoCanvas: could not record ../../../data/" + name + ": " + reason + "\n");
            EXPECT_FALSE(fileExists(dataFile(name)));
        }
    }
    // The same A4 at 600 dpi, 34.8 million pixels, is taken.
    duoCanvas canvas;
    canvas.begin("large.png", duoPage::paper("A4").dpi(600));
    EXPECT_EQ(endRecording(canvas).out, "PNG Saved...\n");
    const PngFile png = readPngFile(dataFile("large.png"));
    EXPECT_EQ(png.width, 4961);
    EXPECT_EQ(png.height, 7016);
}

} // namespace
