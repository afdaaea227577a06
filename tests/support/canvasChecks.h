#pragma once

// Checks shared by the tests that draw: pixels of a frame or a rendered
// page, and paths read back from a written PDF.

#include "duoCanvas.h"
#include "pdfContent.h"
#include "pdfRender.h"
#include "readDocument.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// ---- a document's pages ----

// A page (from 0) of the document (readDocument.h), failing the test unless
// its reader read the document without a word and gave that page; an empty
// image then.
Image pageOf(const Document& document, size_t index);
// The document's one page, failing the test unless it has only the one.
Image onlyPage(const Document& document);

// ---- what the canvas prints ----

struct Captured {
    std::string out, err;
};

// Standard output and error of f, with nothing between capture and release
// that could return early.
Captured capture(const std::function<void()>& f);

// Ends the canvas's recording; what it printed ("PDF Saved..." or the reason
// it could not save) is returned instead of reaching the test's output.
Captured endRecording(duoCanvas& canvas);

// ---- pixels ----

struct Rgb {
    int r, g, b;
};
const Rgb redColour{255, 0, 0};
const Rgb greenColour{0, 255, 0};
const Rgb blueColour{0, 0, 255};

// Each channel within tolerance of c's.
bool looksLike(uint32_t pixel, Rgb c, int tolerance = 8);

// Pixels of colour c, each channel within 2, in the box [x0, x1) x [y0, y1).
int countPixels(const Image& image, int x0, int y0, int x1, int y1, Rgb c);

// "(r, g, b)", for failure messages.
std::string describe(uint32_t pixel);

#define EXPECT_PIXEL(image, x, y, colour)                                                          \
    EXPECT_TRUE(looksLike((image).at(x, y), colour))                                               \
        << "at (" << (x) << ", " << (y) << ") found " << describe((image).at(x, y))

// Bounds of the pixels that are not background, inclusive; empty when there
// are none.
struct PixelBox {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

inline bool operator==(const PixelBox& a, const PixelBox& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// How GoogleTest shows a box in a failed comparison.
inline void PrintTo(const PixelBox& box, std::ostream* out) {
    *out << "{" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom << "}";
}

// backgroundRgb is 0xRRGGBB; alpha plays no part.
PixelBox litBox(const Image& image, uint32_t backgroundRgb);

// ---- PDF paths ----

// cairo keeps path points in 24.8 fixed point and writes them with three
// decimals, so a coordinate is only ever this close to what was asked for.
const double pdfPrecision = 1.0 / 512 + 0.0005 + 1e-9;

// The path operators drawn after the background that begin() paints over
// the whole page ("re f").
std::vector<const PdfOp*> drawnPath(const PdfDocument& doc, double pageWidth, double pageHeight);

// The names of ops, space separated, as PdfDocument::pathSignature() gives
// them for the whole page.
std::string signature(const std::vector<const PdfOp*>& ops);

struct KeyPoint {
    size_t op;    // index among the operators checked
    size_t point; // which coordinate pair of it; a rectangle's point 1 is its far corner
    double x, y;  // on the page, top-down
};

// Each point within pdfPrecision of where it should be.
void expectPoints(const PdfDocument& doc, const std::vector<const PdfOp*>& ops,
                  const std::vector<KeyPoint>& points);

// One painted path: its subpaths' points on the page (top-down) and the
// state it was painted with.
struct Painted {
    std::string paint; // "f", "S", ...
    std::vector<std::vector<PdfPoint>> subpaths;
    std::vector<double> fill; // the rg operands in force
    double lineWidth = NAN;   // the w operand in force

    std::vector<PdfPoint> points() const;
};

// cairo leaves the current point at the end of a text's advance: a lone
// move that outlines nothing. Checks on glyph outlines drop it; checks on
// everything a path holds keep it.
enum class LoneMove { kept, dropped };

std::vector<Painted> paintedPaths(const PdfDocument& doc, LoneMove lastLoneMove = LoneMove::kept);

struct Box {
    double x0, y0, x1, y1;
};

Box bounds(const std::vector<PdfPoint>& points);

void expectBox(const Box& got, const Box& want, double tolerance = 1e-3);

// Whether two pages hold the same operators with the same numbers, and with
// the same names and strings too unless those are ignored.
enum class Words { compared, ignored };

bool sameOps(const PdfDocument& a, const PdfDocument& b, Words words);
