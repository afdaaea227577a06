// Images in the file, read back by each format's own readers: a JPEG drawn
// untinted is its own bytes in PDF, PostScript and SVG (pdfimages -j gives
// the file back), each image is stored once however many pages draw it,
// the smoothing reaches the file (/Interpolate, image-rendering), a tint
// or a CMYK source embeds pixels instead, and geometry cairo cannot take
// draws nothing. The file side alone, through duoRecording; no display.

#include "duoRecording.h"
#include "imageFixture.h"
#include "pdfRender.h"
#include "process.h"
#include "readDocument.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers' allocator interface (sanitizer/allocator_interface.h,
// which not every compiler installs).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const float white[4] = {1, 1, 1, 1};

duoImageTint tintOf(float r, float g, float b, float a, bool blending = true) {
    duoImageTint tint;
    tint.rgba[0] = r;
    tint.rgba[1] = g;
    tint.rgba[2] = b;
    tint.rgba[3] = a;
    tint.blending = blending;
    return tint;
}

// A recording of one page of w x h points on a white background.
struct Page {
    Page(const std::string& path, double w = 400, double h = 300) : path(path) {
        EXPECT_EQ(recording.open(path, duoPage::points(w, h)), "");
        recording.paintBackground(white);
    }
    void draw(const duoImage& img, float x, float y, float w, float h,
              const duoImageTint& tint = duoImageTint()) {
        recording.image(img, tint, x, y, w, h, 0, 0, float(img.width), float(img.height));
    }
    bool save() { return bool(recording.complete(path)); }

    std::string path;
    duoRecording recording;
};

// One row of pdfimages -list.
struct PdfImage {
    int page = 0;
    std::string type, encoding, interpolate;
    int width = 0, height = 0, object = 0;
};

std::vector<PdfImage> pdfImages(const std::string& path) {
    int status = -1;
    const std::string out = runCommand("pdfimages -list '" + path + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    std::vector<PdfImage> images;
    const std::vector<std::string> lines = linesOf(out);
    for (size_t i = 2; i < lines.size(); ++i) {
        std::istringstream row(lines[i]);
        PdfImage image;
        int num, comp, bpc, generation;
        std::string colour;
        row >> image.page >> num >> image.type >> image.width >> image.height >> colour >> comp >>
            bpc >> image.encoding >> image.interpolate >> image.object >> generation;
        if (row)
            images.push_back(image);
    }
    return images;
}

std::string base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int k = 3; k >= 0; --k)
            out += digits[(v >> (6 * k)) & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

int channelDistance(uint32_t a, uint32_t b) {
    return std::max(
        {std::abs(red(a) - red(b)), std::abs(green(a) - green(b)), std::abs(blue(a) - blue(b))});
}

uint32_t rgbAt(const TestImage& image, int x, int y) {
    const unsigned char* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return 0xff000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

} // namespace

TEST(ImageFile, AnUntintedJpegIsItsOwnBytesInPdfPostScriptAndSvg) {
    ScratchDir scratch;
    const TestImage photo = jpegImage(320, 240);
    const duoImage img = photo.view(1);
    {
        // Scaled and turned: placed by the transform, never resampled.
        Page pdf(scratch / "photo.pdf");
        pdf.recording.translate(200, 20);
        pdf.recording.rotate(30);
        pdf.draw(img, 0, 0, 200, 150);
        // A part of it, clipped to: the same image, the same bytes.
        pdf.recording.image(img, duoImageTint(), 0, 200, 100, 50, 40, 40, 200, 100);
        ASSERT_TRUE(pdf.save());
        const std::vector<PdfImage> listed = pdfImages(pdf.path);
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_EQ(listed[0].encoding, "jpeg");
        EXPECT_EQ(listed[1].object, listed[0].object);
        EXPECT_EQ(listed[0].width, 320);
        EXPECT_EQ(listed[0].height, 240);
        int status = -1;
        runCommand("cd '" + scratch.path() + "' && pdfimages -j photo.pdf out 2>&1", &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readFile(scratch / "out-000.jpg"), photo.encoded)
            << "pdfimages -j gives back other bytes than the JPEG's";
        EXPECT_EQ(readerFault(pdf.path, ExpectedDocument{duoFormat::pdf, 400, 300, 1}), "");
    }
    {
        Page ps(scratch / "photo.ps");
        ps.draw(img, 40, 30, 320, 240);
        ASSERT_TRUE(ps.save());
        const std::string text = readFile(ps.path);
        EXPECT_NE(text.find("/DCTDecode"), std::string::npos);
        const Document read = readDocument(ps.path, duoFormat::ps);
        ASSERT_TRUE(read.sound()) << read.fault;
        // The JPEG's own pixels, decoded by Ghostscript, where they were put.
        EXPECT_LE(channelDistance(read.pages[0].at(40 + 100, 30 + 60), rgbAt(photo, 100, 60)), 24);
    }
    {
        Page svg(scratch / "photo.svg");
        svg.draw(img, 40, 30, 320, 240);
        ASSERT_TRUE(svg.save());
        const std::string text = readFile(svg.path);
        EXPECT_NE(text.find("data:image/jpeg;base64," + base64(photo.encoded) + "\""),
                  std::string::npos)
            << "the SVG does not hold the JPEG's bytes";
        const Document read = readDocument(svg.path, duoFormat::svg);
        ASSERT_TRUE(read.sound()) << read.fault;
        EXPECT_LE(channelDistance(read.pages[0].at(40 + 100, 30 + 60), rgbAt(photo, 100, 60)), 24);
    }
}

TEST(ImageFile, APngsOwnBytesGoIntoTheSvg) {
    ScratchDir scratch;
    const TestImage art = pixelArt(6, 4);
    Page svg(scratch / "art.svg");
    svg.draw(art.view(2), 10, 10, 60, 40);
    ASSERT_TRUE(svg.save());
    EXPECT_NE(readFile(svg.path).find("data:image/png;base64," + base64(art.encoded) + "\""),
              std::string::npos);
}

// The figures of docs/BENCHMARKS.md, as sizes: the PDF of one photo is
// little more than the photo, and a hundred pages drawing it add little.
TEST(ImageFile, AnImageIsStoredOncePerDocumentHoweverManyPagesDrawIt) {
    ScratchDir scratch;
    const TestImage photo = jpegImage(1200, 900, 92);
    const duoImage img = photo.view(3);
    auto record = [&](const std::string& name, int pages, const duoImage& drawn) {
        Page pdf(scratch / name, 600, 450);
        for (int p = 0; p < pages; ++p) {
            if (p > 0)
                pdf.recording.newPage(pdf.path, white);
            pdf.draw(drawn, 0, 0, 600, 450);
            pdf.draw(drawn, 100, 100, 120, 90);
        }
        EXPECT_TRUE(pdf.save());
        return fileSize(pdf.path);
    };
    const long one = record("one.pdf", 1, img);
    const long hundred = record("hundred.pdf", 100, img);
    // Without its bytes cairo writes the pixels, deflated.
    const long pixels = record("pixels.pdf", 1, photo.view(13, true, false));
    EXPECT_GT(pixels, 2 * one);
    const long jpeg = static_cast<long>(photo.encoded.size());
    EXPECT_LE(one, 1.01 * jpeg + 4096) << "one page, one JPEG of " << jpeg << " bytes";
    EXPECT_LE(hundred - one, 100 * 1024) << "99 more pages drawing it";
    const std::vector<PdfImage> listed = pdfImages(scratch / "hundred.pdf");
    ASSERT_EQ(listed.size(), 200u);
    for (const PdfImage& image : listed) {
        EXPECT_EQ(image.object, listed[0].object) << "page " << image.page;
        EXPECT_EQ(image.encoding, "jpeg");
    }
    EXPECT_EQ(readerFault(scratch / "hundred.pdf", ExpectedDocument{duoFormat::pdf, 600, 450, 100}),
              "");
    std::printf("one JPEG of %ld bytes: a PDF of %ld bytes (%ld from its pixels); 100 pages: %ld "
                "bytes\n",
                jpeg, one, pixels, hundred);
    // A page between that does not draw it changes nothing: the image made
    // again for the third page is stored as the first's.
    {
        Page gap(scratch / "gap.pdf", 600, 450);
        gap.draw(img, 0, 0, 600, 450);
        gap.recording.newPage(gap.path, white);
        gap.recording.newPage(gap.path, white);
        gap.draw(img, 0, 0, 600, 450);
        ASSERT_TRUE(gap.save());
        const std::vector<PdfImage> drawn = pdfImages(gap.path);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].object, drawn[1].object);
        EXPECT_LE(fileSize(gap.path), 1.01 * jpeg + 4096);
    }
    // PostScript and SVG define it once too.
    for (duoFormat format : {duoFormat::ps, duoFormat::svg}) {
        Page page(scratch / (std::string("twice.") + extensionOf(format)));
        page.draw(img, 0, 0, 200, 150);
        page.draw(img, 200, 150, 200, 150);
        ASSERT_TRUE(page.save());
        const std::string text = readFile(page.path);
        const std::string mark = format == duoFormat::ps ? "/DCTDecode" : "<image ";
        size_t count = 0;
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << extensionOf(format);
    }
}

TEST(ImageFile, TheSmoothingReachesThePdfAndTheSvg) {
    ScratchDir scratch;
    const TestImage art = pixelArt(8, 8), large = pixelArt(80, 60);
    for (bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth" : "nearest");
        const std::string name = smooth ? "smooth" : "nearest";
        Page pdf(scratch / (name + ".pdf"));
        pdf.draw(art.view(4, smooth), 0, 0, 240, 240);
        ASSERT_TRUE(pdf.save());
        const std::vector<PdfImage> listed = pdfImages(pdf.path);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].interpolate, smooth ? "yes" : "no");
        // Each source pixel a 30-point square: nearest shows it flat up to
        // its edge, smoothing blends towards the next.
        const Document read = readDocument(pdf.path, duoFormat::pdf);
        ASSERT_TRUE(read.sound()) << read.fault;
        const uint32_t inside = read.pages[0].at(15, 15), nearEdge = read.pages[0].at(28, 15);
        if (smooth)
            EXPECT_GT(channelDistance(inside, nearEdge), 20);
        else
            EXPECT_LE(channelDistance(inside, nearEdge), 2);

        Page svg(scratch / (name + ".svg"));
        svg.draw(large.view(12, smooth), 0, 0, 240, 180);
        ASSERT_TRUE(svg.save());
        EXPECT_NE(readFile(svg.path).find(std::string("<image image-rendering=\"") +
                                          (smooth ? "optimizeQuality" : "optimizeSpeed") + "\""),
                  std::string::npos);
        EXPECT_EQ(readerFault(svg.path, ExpectedDocument{duoFormat::svg, 400, 300, 1}), "");
    }
    // Small and unsmoothed, pixel art is its pixels' squares in the SVG,
    // crisp in every reader (rsvg 2.54 smooths every <image>).
    Page squares(scratch / "squares.svg");
    squares.draw(art.view(4, false), 0, 0, 240, 240);
    ASSERT_TRUE(squares.save());
    const std::string text = readFile(squares.path);
    EXPECT_EQ(text.find("<image"), std::string::npos);
    EXPECT_NE(text.find("shape-rendering=\"crispEdges\""), std::string::npos);
    const Document read = readDocument(squares.path, duoFormat::svg);
    ASSERT_TRUE(read.sound()) << read.fault;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            EXPECT_LE(channelDistance(read.pages[0].at(30 * i + 2, 30 * j + 15), rgbAt(art, i, j)),
                      2);
            EXPECT_LE(channelDistance(read.pages[0].at(30 * i + 28, 30 * j + 15), rgbAt(art, i, j)),
                      2);
        }
    // Both in one document: two images, each with its own rendering.
    Page svg(scratch / "both.svg");
    svg.draw(large.view(5, true), 0, 0, 100, 100);
    svg.draw(large.view(5, false), 150, 0, 100, 100);
    ASSERT_TRUE(svg.save());
    const std::string both = readFile(svg.path);
    EXPECT_NE(both.find("image-rendering=\"optimizeQuality\""), std::string::npos);
    EXPECT_NE(both.find("image-rendering=\"optimizeSpeed\""), std::string::npos);
}

// The window multiplies each pixel by the colour and, blending, by its
// alpha: the file shows the same, from pixels, not the JPEG's bytes.
TEST(ImageFile, ATintOrAlphaIsAppliedAsTheWindowAppliesIt) {
    ScratchDir scratch;
    const TestImage photo = jpegImage(160, 120);
    struct Case {
        const char* name;
        duoImageTint tint;
        bool keepsJpeg;
    };
    const Case cases[] = {
        {"red tint", tintOf(1, 0.25f, 0.25f, 1), false},
        {"half alpha", tintOf(1, 1, 1, 0.5f), true},
        {"alpha, no blending", tintOf(1, 1, 1, 0.5f, false), true},
        {"tint and alpha", tintOf(0.5f, 1, 0.5f, 0.5f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (duoFormat format : {duoFormat::pdf, duoFormat::svg, duoFormat::png}) {
            SCOPED_TRACE(extensionOf(format));
            Page page(scratch / (std::string("tinted.") + extensionOf(format)));
            page.draw(photo.view(6), 0, 0, 160, 120, c.tint);
            ASSERT_TRUE(page.save());
            const Document read = readDocument(page.path, format);
            ASSERT_TRUE(read.sound()) << read.fault;
            const float a = c.tint.blending ? c.tint.rgba[3] : 1.0f;
            // Inside the photo's 8-pixel blocks, away from JPEG's ringing.
            for (const int* at : {(const int[]){44, 28}, (const int[]){124, 92}}) {
                const uint32_t source = rgbAt(photo, at[0], at[1]);
                const int want[3] = {red(source), green(source), blue(source)};
                const uint32_t got = read.pages[0].at(at[0], at[1]);
                const int have[3] = {red(got), green(got), blue(got)};
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(have[k], want[k] * c.tint.rgba[k] * a + 255 * (1 - a), 12)
                        << "channel " << k << " at " << at[0] << ", " << at[1];
            }
            if (format == duoFormat::pdf) {
                EXPECT_EQ(pdfImages(page.path).at(0).encoding == "jpeg", c.keepsJpeg);
            }
        }
    }
}

// cairo writes a CMYK JPEG's bytes as they are, which readers show with
// inverted colours: its pixels go in instead, and one line says so.
TEST(ImageFile, ACmykJpegGoesInAsItsRgbPixelsWithOneLine) {
    ScratchDir scratch;
    const TestImage photo = cmykJpegImage(120, 90);
    ASSERT_TRUE(photo.cmyk);
    Page pdf(scratch / "cmyk.pdf");
    testing::internal::CaptureStderr();
    pdf.draw(photo.view(7), 0, 0, 120, 90);
    pdf.draw(photo.view(7), 150, 0, 120, 90);
    pdf.draw(photo.view(7), 150, 100, 120, 90, tintOf(1, 0.5f, 0.5f, 1));
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(pdf.save());
    EXPECT_EQ(linesOf(said).size(), 1u) << said;
    EXPECT_NE(said.find("cmyk.pdf"), std::string::npos) << said;
    EXPECT_NE(said.find("CMYK"), std::string::npos) << said;
    for (const PdfImage& image : pdfImages(pdf.path))
        EXPECT_NE(image.encoding, "jpeg");
    const Document read = readDocument(pdf.path, duoFormat::pdf);
    ASSERT_TRUE(read.sound()) << read.fault;
    EXPECT_LE(channelDistance(read.pages[0].at(30, 20), rgbAt(photo, 30, 20)), 12);
    EXPECT_LE(channelDistance(read.pages[0].at(150 + 90, 70), rgbAt(photo, 90, 70)), 12);
}

namespace {

// The bytes the heap holds live: cairo's pixels come from malloc. Under
// AddressSanitizer, whose quarantine keeps freed memory resident on
// purpose, its allocator's own count.
size_t liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace

// A flip-book of ever new images (a camera's frames, a simulation's)
// holds the images of the pages being drawn, not of all the pages drawn.
TEST(ImageFile, AFlipBookOfNewImagesKeepsItsMemoryBounded) {
    ScratchDir scratch;
    const int side = 512, pages = 160;
    std::vector<unsigned char> frame(static_cast<size_t>(side) * side * 4, 255);
    Page pdf(scratch / "frames.pdf", 100, 100);
    size_t before = 0;
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            pdf.recording.newPage(pdf.path, white);
        // Each frame's pixels differ: a band moved down by a row.
        for (size_t i = 0; i < frame.size(); i += 4)
            frame[i] = static_cast<unsigned char>((i / 4 / side + p) * 3);
        duoImage img;
        img.pixels = frame.data();
        img.width = img.height = side;
        img.id = 1000 + p;
        pdf.recording.image(img, duoImageTint(), 0, 0, 100, 100, 0, 0, side, side);
        if (p == 9)
            before = liveHeapBytes();
    }
    const long grown = static_cast<long>(liveHeapBytes()) - static_cast<long>(before);
    ASSERT_TRUE(pdf.save());
    // 150 more frames of 1 MB each: held, they would add 150 MB.
    EXPECT_LT(grown, 48l << 20) << "grew by " << (grown >> 20) << " MB over 150 pages";
    EXPECT_EQ(pdfImages(pdf.path).size(), static_cast<size_t>(pages));
}

// Values cairo cannot take are kept from it, as for every other call: the
// call draws nothing, and the recording and its later drawing survive.
TEST(ImageFile, GeometryCairoCannotTakeDrawsNothingAndTheRecordingGoesOn) {
    ScratchDir scratch;
    const TestImage art = pixelArt(4, 4);
    const float nan = std::nanf(""), inf = INFINITY;
    struct Case {
        const char* name;
        float x, y, w, h, sx, sy, sw, sh;
    };
    const Case cases[] = {
        {"NaN place", nan, 0, 100, 100, 0, 0, 4, 4},
        {"infinite width", 0, 0, inf, 100, 0, 0, 4, 4},
        {"zero width", 0, 0, 0, 100, 0, 0, 4, 4},
        {"zero height", 0, 0, 100, 0, 0, 0, 4, 4},
        {"empty source", 0, 0, 100, 100, 0, 0, 0, 4},
        {"negative source", 0, 0, 100, 100, 0, 0, 4, -4},
        {"NaN source", 0, 0, 100, 100, nan, 0, 4, 4},
        {"past cairo's reach", 0, 0, 1e30f, 1e30f, 0, 0, 4, 4},
        {"a far corner", -2e7f, 0, 4e7f, 100, 0, 0, 4, 4},
        {"squeezed to nothing", 10, 10, 1e-30f, 1e-30f, 0, 0, 4, 4},
        // Found by image_record_fuzz: the part's height a denormal, which
        // stretched the image's placement past 2^128 in the PDF.
        {"a source part of no height", 10, 10, 64, 32, 0, 0, 4, 2.55542e-40f},
        {"a pixel wider than the page many times", 0, 0, 1e7f, 100, 0, 0, 0.001f, 4},
        // Also found by it: shrunk past pixman's fixed point, which failed
        // a PNG's whole page.
        {"shrunk 20,000 times", 0, 0, 40, 40, 2, 2, 293.141f, 824469},
    };
    for (duoFormat format : allFormats) {
        SCOPED_TRACE(extensionOf(format));
        Page page(scratch / (std::string("bad.") + extensionOf(format)), 200, 200);
        for (const Case& c : cases)
            page.recording.image(art.view(8, false), duoImageTint(), c.x, c.y, c.w, c.h, c.sx, c.sy,
                                 c.sw, c.sh);
        // An image of no pixels, or larger than cairo takes, likewise.
        duoImage none = art.view(9);
        none.pixels = nullptr;
        page.draw(none, 0, 0, 100, 100);
        duoImage huge = art.view(10);
        huge.width = 40000;
        page.draw(huge, 0, 0, 100, 100);
        // What comes after is drawn.
        page.recording.setColor(0, 0, 255, 255);
        page.recording.rect(150, 150, 40, 40, true);
        ASSERT_TRUE(page.save());
        const Document read = readDocument(page.path, format);
        ASSERT_TRUE(read.sound()) << read.fault;
        for (const int* at : {(const int[]){5, 5}, (const int[]){50, 50}, (const int[]){120, 20}})
            EXPECT_EQ(read.pages[0].at(at[0], at[1]) & 0xffffff, 0xffffffu)
                << "drawn at " << at[0] << ", " << at[1];
        EXPECT_EQ(read.pages[0].at(170, 170) & 0xffffff, 0x0000ffu);
        if (format == duoFormat::pdf) {
            EXPECT_TRUE(pdfImages(page.path).empty());
        }
    }
}

// Pixel art through every format: each source pixel where it was put, as
// its own colour, in a part of the image (the source rectangle) drawn
// mirrored and alone.
TEST(ImageFile, EveryFormatShowsTheSourceRectangleWhereItWasPut) {
    ScratchDir scratch;
    const TestImage art = pixelArt(8, 8);
    for (duoFormat format : allFormats) {
        SCOPED_TRACE(extensionOf(format));
        Page page(scratch / (std::string("part.") + extensionOf(format)), 300, 200);
        // Source pixels 2-5 by 1-4, each 20 points, mirrored left to right.
        page.recording.image(art.view(11, false), duoImageTint(), 180, 20, -80, 80, 2, 1, 4, 4);
        ASSERT_TRUE(page.save());
        const Document read = readDocument(page.path, format);
        ASSERT_TRUE(read.sound()) << read.fault;
        const Image& shown = read.pages[0];
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const int x = 180 - 20 * i - 10, y = 20 + 20 * j + 10;
                EXPECT_LE(channelDistance(shown.at(x, y), rgbAt(art, 2 + i, 1 + j)), 8)
                    << "source pixel " << 2 + i << ", " << 1 + j;
            }
        // Nothing outside it.
        EXPECT_EQ(shown.at(90, 60) & 0xffffff, 0xffffffu);
        EXPECT_EQ(shown.at(190, 60) & 0xffffff, 0xffffffu);
        EXPECT_EQ(shown.at(140, 110) & 0xffffff, 0xffffffu);
    }
}
