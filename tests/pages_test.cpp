// Recordings of many pages: newPage() in PDF and PostScript, and what it
// does while idle and in the formats that hold one page.

#include "canvasChecks.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "pdfContent.h"
#include "pdfRender.h"
#include "scratch.h"
#include "readDocument.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The page is small enough that coordinates can be worked out by hand: the drawings checked by
// pixel or box below lie inside 200 x 100, and expectBackground looks at two opposite corners of
// it.
const int pageWidth = 200;
const int pageHeight = 100;

// Gives each test its own scratch directory, with the recorder's output found under data/. Members
// are built in declaration order and destroyed in reverse, so scratch must stay before work, and
// work before cwd.
class Pages : public ::testing::Test {
  protected:
    void SetUp() override {
        // Grey 90 is 0x5a5a5a, the page colour the tests expect wherever they set no other
        // background.
        ofBackground(90, 90, 90);
        ofFill();
        ofSetLineWidth(1);
        beginFrame();
    }

    std::string dataFile(const std::string& name) const { return scratch / ("data/" + name); }

    ScratchDir scratch;
    std::string work = dataLayout(scratch.path());
    WorkingDir cwd{work};
};

// The painted paths after the page's background.
std::vector<Painted> drawnOn(const std::string& path, int page) {
    // The checks in here are EXPECT, not ASSERT, because gtest's ASSERT macros return without a
    // value and so need a void function.
    const PdfDocument doc = readPdf(path, page);
    EXPECT_TRUE(doc.ok) << doc.error;
    std::vector<Painted> painted = paintedPaths(doc);
    EXPECT_FALSE(painted.empty()) << "page " << page << " has no background";
    // A failed EXPECT does not stop the function, and erasing begin() of an empty vector is
    // undefined, so the emptiness is tested again.
    if (!painted.empty())
        painted.erase(painted.begin());
    return painted;
}

// Checks the rendered colour at (198, 98) and (1, 1), so a page drawn on at either corner can't be
// checked with it. The ASSERT on the width leaves only this helper; the calling test goes on.
void expectBackground(const std::string& path, int page, uint32_t rgb) {
    const Image render = pageOf(readDocument(path, duoFormat::pdf), page);
    ASSERT_EQ(render.width, pageWidth) << "page " << page;
    EXPECT_EQ(render.at(pageWidth - 2, pageHeight - 2) & 0xffffff, rgb) << "page " << page;
    EXPECT_EQ(render.at(1, 1) & 0xffffff, rgb) << "page " << page;
}

// The search resumes one character after each match, so overlapping matches count too.
long occurrences(const std::string& text, const std::string& word) {
    long n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

TEST_F(Pages, EachPageHoldsItsOwnDrawingOnTheBackgroundOfItsTime) {
    // One recording across three frames, as a flip-book records: each
    // frame starts its page, and the kit's background may change between.
    duoCanvas canvas;
    canvas.begin("book.pdf", pageWidth, pageHeight, 0);
    const uint32_t backgrounds[] = {0x5a5a5a, 0x5a5a5a, 0x102030};
    for (int frame = 0; frame < 3; ++frame) {
        // The colour changes before newPage() is called, and the third page is expected to have it
        // while the first two keep 0x5a5a5a.
        if (frame == 2)
            ofBackground(0x10, 0x20, 0x30);
        if (frame > 0) {
            // SetUp has already begun the first frame, and begin() has opened the first page, so
            // only later frames do either.
            beginFrame();
            canvas.newPage();
        }
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(20 + 50 * frame, 30, 20, 20);
    }
    EXPECT_EQ(endRecording(canvas).out, "PDF Saved...\n");

    const std::string path = dataFile("book.pdf");
    const PdfDocument doc = readPdf(path);
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.passesCheck) << doc.error;
    ASSERT_EQ(doc.pageCount, 3);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        const PdfDocument one = readPdf(path, page);
        EXPECT_DOUBLE_EQ(one.pageWidth, pageWidth);
        EXPECT_DOUBLE_EQ(one.pageHeight, pageHeight);
        const std::vector<Painted> painted = drawnOn(path, page);
        ASSERT_EQ(painted.size(), 1u) << "only this page's square";
        // The squares start at x = 20, 70 and 120. A square left over from another page would also
        // break the count of one above.
        expectBox(bounds(painted[0].points()), {20.0 + 50 * page, 30, 40.0 + 50 * page, 50});
        expectBackground(path, page, backgrounds[page]);
        const Image render = pageOf(readDocument(path, duoFormat::pdf), page);
        // The centre of the square: on page 2 that is x = 130, between 120 and 140.
        EXPECT_PIXEL(render, 30 + 50 * page, 40, redColour);
    }
}

TEST_F(Pages, TheDrawingStateCarriesOverToTheNextPage) {
    duoCanvas canvas;
    canvas.begin("state.pdf", pageWidth, pageHeight, 0);
    // Face, colour and line width are set once, before the break, and not again, so what the
    // second page shows of them must have been carried over.
    canvas.setTypeFace("Liberation Serif");
    canvas.setColor(0, 0, 255, 255);
    canvas.setLineWidth(7);
    canvas.noFill();
    canvas.drawString("Ag", 10, 80, 40);
    // The push comes before the break and its pop after it, so the saved matrix has to survive the
    // new page as well as the translation.
    canvas.pushMatrix();
    canvas.translate(50, 20);
    canvas.newPage();
    // Neither the colour nor the transform is the background's or the
    // page's own after the break.
    canvas.fill();
    canvas.rect(0, 0, 10, 10);
    canvas.noFill();
    canvas.line(0, 0, 10, 0);
    canvas.popMatrix();
    // The pop has undone the translation, so this text has the same position as on the first page
    // and its points can be compared directly.
    canvas.drawString("Ag", 10, 80, 40);
    endRecording(canvas);

    const std::string path = dataFile("state.pdf");
    const std::vector<Painted> before = drawnOn(path, 0);
    const std::vector<Painted> after = drawnOn(path, 1);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 3u);

    const Painted& square = after[0];
    // The 10 x 10 square drawn at the origin, moved by the translation of (50, 20) made on the
    // page before.
    expectBox(bounds(square.points()), {50, 20, 60, 30});
    ASSERT_EQ(square.fill.size(), 3u);
    EXPECT_DOUBLE_EQ(square.fill[0], 0.0);
    EXPECT_DOUBLE_EQ(square.fill[2], 1.0);
    const Painted& line = after[1];
    EXPECT_EQ(line.paint, "S");
    EXPECT_DOUBLE_EQ(line.lineWidth, 7);

    // The same face on both pages: the glyphs' outlines are the same.
    const Painted& text = after[2];
    EXPECT_EQ(text.paint, "S");
    const std::vector<PdfPoint> a = before[0].points();
    const std::vector<PdfPoint> b = text.points();
    // Equal sizes are asserted first because the loop indexes both vectors by the length of a.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-3);
        EXPECT_NEAR(a[i].y, b[i].y, 1e-3);
    }
}

TEST_F(Pages, GroupsOpenAtABreakArePaintedOnTheirOwnPage) {
    duoCanvas canvas;
    canvas.begin("groups.pdf", pageWidth, pageHeight, 0);
    canvas.setColor(0, 255, 0, 255);
    canvas.pushClippingGroup();
    canvas.pushClippingGroup();
    canvas.rect(10, 10, 30, 30);
    // Captured so that any complaint about the two groups still open would show up in err.
    const Captured broke = capture([&] { canvas.newPage(); });
    EXPECT_EQ(broke.err, "");
    // These pops find no group open and are ignored; the drawing after them
    // is on the new page.
    canvas.popClippingGroup();
    canvas.popClippingGroup();
    canvas.setColor(0, 0, 255, 255);
    canvas.rect(100, 50, 30, 30);
    EXPECT_EQ(endRecording(canvas).out, "PDF Saved...\n");

    const std::string path = dataFile("groups.pdf");
    const PdfDocument doc = readPdf(path);
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.passesCheck) << doc.error;
    ASSERT_EQ(doc.pageCount, 2);
    const Image first = pageOf(readDocument(path, duoFormat::pdf), 0);
    const Image second = pageOf(readDocument(path, duoFormat::pdf), 1);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // (25, 25) is the middle of the green square and (115, 65) the middle of the blue one. Both
    // points are read on both pages, so a drawing that landed on the wrong page, or on both,
    // fails.
    EXPECT_PIXEL(first, 25, 25, greenColour);
    EXPECT_PIXEL(first, 115, 65, Rgb({90, 90, 90}));
    EXPECT_PIXEL(second, 25, 25, Rgb({90, 90, 90}));
    EXPECT_PIXEL(second, 115, 65, blueColour);
}

TEST_F(Pages, PostScriptHoldsPagesToo) {
    duoCanvas canvas;
    canvas.begin("book.ps", pageWidth, pageHeight, 0);
    for (int page = 0; page < 4; ++page) {
        // The first page needs no break: three calls make four pages.
        if (page > 0)
            canvas.newPage();
        canvas.rect(10 * page, 10, 5, 5);
    }
    const Captured said = endRecording(canvas);
    EXPECT_EQ(said.out, "PS Saved...\n");
    EXPECT_EQ(said.err, "");
    const std::string ps = readFile(dataFile("book.ps"));
    EXPECT_NE(ps.find("%%Pages: 4\n"), std::string::npos);
    // The newline ties the match to the start of a line, and the colon keeps the "%%Pages:"
    // comment out of the count.
    EXPECT_EQ(occurrences(ps, "\n%%Page: "), 4);
}

TEST_F(Pages, IdleNewPageTouchesNothing) {
    duoCanvas canvas;
    Captured said = capture([&] { canvas.newPage(); });
    EXPECT_EQ(said.out + said.err, "") << "before any recording";

    canvas.begin("done.pdf", pageWidth, pageHeight, 0);
    endRecording(canvas);
    // Read after the recording has ended, as the baseline that the later calls must leave
    // unchanged byte for byte.
    const std::string bytes = readFile(dataFile("done.pdf"));
    said = capture([&] {
        canvas.newPage();
        canvas.rect(0, 0, 10, 10);
    });
    EXPECT_EQ(said.out + said.err, "") << "after a recording";
    EXPECT_EQ(readFile(dataFile("done.pdf")), bytes);
    EXPECT_EQ(readPdf(dataFile("done.pdf")).pageCount, 1);
}

// An image's pixels as 0xRRGGBB, read by cairo's own PNG reader.
uint32_t pngPixel(const std::string& path, int x, int y) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    // Pixels are masked to 24 bits below, so this value can't equal a real colour and an
    // unreadable file fails the comparison.
    uint32_t rgb = 0xffffffff;
    // On failure cairo returns a surface in an error state, not null, so the status decides, and
    // the surface is destroyed either way.
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        // Rows are stepped by the stride in bytes, which may be more than four times the width;
        // within a row each pixel is one 32-bit word whose top byte is masked off.
        const unsigned char* row =
            cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        rgb = reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
    }
    cairo_surface_destroy(image);
    return rgb;
}

TEST_F(Pages, OnePageFormatsSayItAndDrawOnOnTheSamePage) {
    const struct {
        const char *name, *format;
    } cases[] = {{"one.svg", "SVG"}, {"one.eps", "EPS"}, {"one.png", "PNG"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        duoCanvas canvas;
        canvas.begin(c.name, pageWidth, pageHeight, 0);
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(10, 10, 20, 20);
        // Captured apart from the end of the recording, so the message is known to come from the
        // break itself.
        const Captured said = capture([&] { canvas.newPage(); });
        canvas.setColor(0, 0, 255, 255);
        canvas.rect(100, 10, 20, 20);
        const Captured ended = endRecording(canvas);

        // The message names the file by the recorder's relative path, while the test reads it
        // through dataFile().
        const std::string path = "../../../data/" + std::string(c.name);
        EXPECT_EQ(said.out, "");
        EXPECT_EQ(said.err, "duoCanvas: newPage(): the " + std::string(c.format) + " file " + path +
                                " holds one page; drawing goes on on the same page\n");
        EXPECT_EQ(ended.out, std::string(c.format) + " Saved...\n");
        EXPECT_EQ(ended.err, "");

        // Both squares on the one page, the background under them.
        const std::string file = readFile(dataFile(c.name));
        if (std::string(c.format) == "PNG") {
            // (20, 20) and (110, 20) are the centres of the red and blue squares; (60, 60) lies
            // outside both and shows the background.
            EXPECT_EQ(pngPixel(dataFile(c.name), 20, 20), 0xff0000u);
            EXPECT_EQ(pngPixel(dataFile(c.name), 110, 20), 0x0000ffu);
            EXPECT_EQ(pngPixel(dataFile(c.name), 60, 60), 0x5a5a5au);
        } else if (std::string(c.format) == "SVG") {
            // One fill of each colour and one root element: neither square is lost or repeated,
            // and no second document is started.
            EXPECT_EQ(occurrences(file, "fill:rgb(100%,0%,0%)"), 1);
            EXPECT_EQ(occurrences(file, "fill:rgb(0%,0%,100%)"), 1);
            EXPECT_EQ(occurrences(file, "<svg"), 1);
        } else {
            EXPECT_NE(file.find("%%Pages: 1\n"), std::string::npos);
            EXPECT_EQ(occurrences(file, "\n%%Page: "), 1);
        }
    }
}

} // namespace
