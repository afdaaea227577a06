// One drawing recorded in each format, each file read back by a reader of
// its own format: what it says of its size, the message end printed, and
// its page rendered next to the PDF of the same drawing.

#include "agreement.h"
#include "canvasChecks.h"
#include "documentHeader.h"
#include "duoCanvas.h"
#include "duoFormat.h"
#include "glScreen.h"
#include "pdfContent.h"
#include "pdfRender.h"
#include "pngFile.h"
#include "readDocument.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Wider than tall, so a page read with its sides swapped shows.
const int pageWidth = 240;
const int pageHeight = 160;
const std::string pageSize = std::to_string(pageWidth) + " " + std::to_string(pageHeight);

const Rgb backgroundColour{20, 40, 120};
const Rgb whiteColour{255, 255, 255};
// The word's strip: below the line, clear of the shapes.
const int wordTop = 120;
const Backdrop backdrop{backgroundColour.r, backgroundColour.g, backgroundColour.b, 64};

// Each reader checks what its format says of the file and returns the
// page as that format's reader renders it.

Image readPdfFile(const std::string& path) {
    const PdfDocument doc = readPdf(path);
    EXPECT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.passesCheck);
    EXPECT_EQ(doc.pageCount, 1);
    EXPECT_DOUBLE_EQ(doc.pageWidth, pageWidth);
    EXPECT_DOUBLE_EQ(doc.pageHeight, pageHeight);
    return onlyPage(readDocument(path, duoFormat::pdf));
}

Image readSvgFile(const std::string& path) {
    const SvgRoot root = readSvgRoot(path);
    EXPECT_TRUE(root.ok()) << root.error;
    EXPECT_EQ(root.name, "svg");
    EXPECT_EQ(root.nameSpace, "http://www.w3.org/2000/svg");
    EXPECT_EQ(root.version, "1.1");
    // Plain numbers are user units, a pixel each wherever the file is
    // placed; "240pt" would make it a third larger in a browser.
    EXPECT_EQ(root.width, std::to_string(pageWidth));
    EXPECT_EQ(root.height, std::to_string(pageHeight));
    EXPECT_EQ(root.viewBox, "0 0 " + pageSize);
    return onlyPage(readDocument(path, duoFormat::svg));
}

Image readPostScriptFile(const std::string& path, duoFormat format) {
    const DscHeader header = readDscHeader(path);
    EXPECT_TRUE(header.ok()) << header.error;
    EXPECT_EQ(header.firstLine,
              format == duoFormat::eps ? "%!PS-Adobe-3.0 EPSF-3.0" : "%!PS-Adobe-3.0");
    EXPECT_EQ(header.boundingBox, "0 0 " + pageSize);
    EXPECT_EQ(header.pages, "1");
    return onlyPage(readDocument(path, format));
}

Image readPsFile(const std::string& path) {
    return readPostScriptFile(path, duoFormat::ps);
}

Image readEpsFile(const std::string& path) {
    return readPostScriptFile(path, duoFormat::eps);
}

Image readPngPage(const std::string& path) {
    const PngFile png = readPngFile(path);
    EXPECT_TRUE(png.ok()) << png.error;
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, 2) << "an opaque page is RGB";
    EXPECT_EQ(png.width, pageWidth);
    EXPECT_EQ(png.height, pageHeight);
    return png.image;
}

struct Format {
    duoFormat format;
    Image (*read)(const std::string& path);

    std::string fileName() const { return std::string("frame.") + duoFacts(format).extension; }
    std::string savedLine() const { return std::string(duoFormatName(format)) + " Saved...\n"; }
};

void PrintTo(const Format& format, std::ostream* out) {
    *out << format.fileName();
}

const Format formats[] = {
    {duoFormat::pdf, readPdfFile}, {duoFormat::svg, readSvgFile}, {duoFormat::ps, readPsFile},
    {duoFormat::eps, readEpsFile}, {duoFormat::png, readPngPage},
};

class EveryFormat : public ::testing::TestWithParam<Format> {
  protected:
    void SetUp() override {
        ofBackground(backgroundColour.r, backgroundColour.g, backgroundColour.b);
        ofFill();
        ofSetLineWidth(1);
        ofSetColor(255, 255, 255);
    }

    // The same frame each time: a rectangle, a disc, a line and a word, so
    // fills, curves, strokes and glyph outlines all reach the file.
    Captured record(const std::string& name) {
        beginFrame();
        duoCanvas canvas;
        canvas.begin(name, pageWidth, pageHeight, 0);
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(20, 20, 80, 50);
        canvas.setColor(0, 255, 0, 255);
        canvas.circle(170, 60, 30);
        canvas.setColor(255, 255, 255, 255);
        canvas.setLineWidth(4);
        canvas.line(20, 110, 220, 110);
        canvas.setTypeFace("Arial");
        canvas.drawString("Agreed", 20, 150, 24);
        return endRecording(canvas);
    }

    // The same frame as a PDF, rendered by poppler.
    Image reference() {
        EXPECT_EQ(record("reference.pdf").out, "PDF Saved...\n");
        return onlyPage(readDocument(dataFile("reference.pdf"), duoFormat::pdf));
    }

    std::string dataFile(const std::string& name) const { return scratch / ("data/" + name); }

    ScratchDir scratch;
    std::string work = dataLayout(scratch.path());
    WorkingDir cwd{work};
};

TEST_P(EveryFormat, FileReadsBackByItsOwnReaderAndRendersAsThePdfDoes) {
    const Format& format = GetParam();
    const Captured said = record(format.fileName());
    EXPECT_EQ(said.out, format.savedLine());
    EXPECT_EQ(said.err, "");
    const Image page = format.read(dataFile(format.fileName()));
    ASSERT_EQ(page.width, pageWidth);
    ASSERT_EQ(page.height, pageHeight);

    // The drawing where it was put, the right way up, on the background.
    EXPECT_PIXEL(page, 5, 5, backgroundColour);
    EXPECT_PIXEL(page, pageWidth - 5, pageHeight - 5, backgroundColour);
    EXPECT_PIXEL(page, 60, 45, redColour);
    EXPECT_PIXEL(page, 60, 90, backgroundColour);
    EXPECT_PIXEL(page, 170, 60, greenColour);
    EXPECT_PIXEL(page, 120, 110, whiteColour);

    const Agreement a = compareRegion(page, reference(), backdrop, 0, 0, pageWidth, pageHeight);
    EXPECT_GE(a.overlap(), 0.95) << a.both << " of " << a.either << " covered pixels in both";
    EXPECT_GE(a.colourAgreement(), 0.9);
}

// The word alone, so its few pixels are not lost among the shapes'. Its
// strokes are two or three pixels wide, so most of its pixels are edges,
// where two renderers' antialiasing may fall either side of the
// threshold: rsvg's and Ghostscript's agree with poppler's to 0.97 and 0.96.
class WordInEveryFormat : public EveryFormat {};

TEST_P(WordInEveryFormat, IsOutlinedAsInThePdf) {
    const Format& format = GetParam();
    ASSERT_EQ(record(format.fileName()).out, format.savedLine());
    const Image page = format.read(dataFile(format.fileName()));
    ASSERT_EQ(page.width, pageWidth);
    const Agreement word =
        compareRegion(page, reference(), backdrop, 0, wordTop, pageWidth, pageHeight);
    EXPECT_GT(word.either, 400) << "no word";
    EXPECT_GE(word.overlap(), 0.9)
        << word.both << " of " << word.either << " covered pixels in both";
}

std::string extension(const ::testing::TestParamInfo<Format>& info) {
    return duoFacts(info.param.format).extension;
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, ::testing::ValuesIn(formats), extension);
// The PNG's text is drawn unhinted: hinted, cairo's image surface would
// snap glyph outlines and advances to whole pixels, the word would end a
// pixel and a half short over six letters and agree with the PDF's to 0.78.
INSTANTIATE_TEST_SUITE_P(EveryFormat, WordInEveryFormat, ::testing::ValuesIn(formats), extension);

} // namespace
