/*
 * Reduces rendered images and parsed PDF operators to values a test can compare, and reports
 * mismatches through GoogleTest. Images are examined pixel by pixel, by colour count or by the
 * bounds of what differs from the background. PDF operators are followed either as a flat list,
 * from drawnPath to signature and expectPoints, or as whole painted paths, from paintedPaths to
 * points, bounds and expectBox. Coordinates are taken through the document's pagePoint, so they
 * are page positions rather than raw operands.
 */
#include "canvasChecks.h"

#include <algorithm>
#include <cstdlib>
#include <set>

// GoogleTest allows one capture of each stream at a time, so f must not call capture or
// endRecording itself.
Captured capture(const std::function<void()>& f) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    f();
    Captured c;
    c.out = testing::internal::GetCapturedStdout();
    c.err = testing::internal::GetCapturedStderr();
    return c;
}

Captured endRecording(duoCanvas& canvas) {
    return capture([&] { canvas.end(); });
}

namespace {

// Point i of an operator on the page; re's numbers are a corner and a size,
// so its point 1 is made the far corner.
PdfPoint pointOf(const PdfDocument& doc, const PdfOp& op, size_t i) {
    if (op.name != "re" || i == 0)
        return doc.pagePoint(op, i);
    // For re with operands 10 20 30 40, point 1 becomes the pair 40 60 and goes through pagePoint
    // like any other. The copy of op keeps everything but its numbers.
    PdfOp corner = op;
    corner.numbers = {op.numbers[0] + op.numbers[2], op.numbers[1] + op.numbers[3]};
    return doc.pagePoint(corner, 0);
}

} // namespace

Image pageOf(const Document& document, size_t index) {
    EXPECT_TRUE(document.sound()) << document.fault;
    // An ASSERT cannot be used in a function that returns a value, so the test runs on after a
    // failure here and the index is checked again before use.
    EXPECT_LT(index, document.pages.size()) << "pages rendered";
    return index < document.pages.size() ? document.pages[index] : Image();
}

Image onlyPage(const Document& document) {
    EXPECT_EQ(document.pages.size(), 1u) << "pages rendered";
    return pageOf(document, 0);
}

bool looksLike(uint32_t pixel, Rgb c, int tolerance) {
    return std::abs(red(pixel) - c.r) <= tolerance && std::abs(green(pixel) - c.g) <= tolerance &&
           std::abs(blue(pixel) - c.b) <= tolerance;
}

int countPixels(const Image& image, int x0, int y0, int x1, int y1, Rgb c) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += looksLike(image.at(x, y), c, 2) ? 1 : 0;
    return count;
}

std::string describe(uint32_t pixel) {
    return "(" + std::to_string(red(pixel)) + ", " + std::to_string(green(pixel)) + ", " +
           std::to_string(blue(pixel)) + ")";
}

PixelBox litBox(const Image& image, uint32_t backgroundRgb) {
    PixelBox box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((image.at(x, y) & 0xffffff) != backgroundRgb) {
                // The box starts inverted, so the first lit pixel sets all four sides: one at (5,
                // 7) gives {5, 7, 5, 7}, which is one pixel wide and high.
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

std::vector<const PdfOp*> drawnPath(const PdfDocument& doc, double pageWidth, double pageHeight) {
    std::vector<const PdfOp*> ops = doc.pathOps();
    // The numbers are compared exactly, so a first rectangle of another size is kept as part of
    // the drawing.
    if (ops.size() >= 2 && ops[0]->name == "re" && ops[1]->name == "f" &&
        ops[0]->numbers == std::vector<double>{0, 0, pageWidth, pageHeight})
        ops.erase(ops.begin(), ops.begin() + 2);
    return ops;
}

std::string signature(const std::vector<const PdfOp*>& ops) {
    std::string out;
    for (const PdfOp* op : ops)
        out += (out.empty() ? "" : " ") + op->name;
    return out;
}

void expectPoints(const PdfDocument& doc, const std::vector<const PdfOp*>& ops,
                  const std::vector<KeyPoint>& points) {
    for (const KeyPoint& p : points) {
        // A bad index ends this function and leaves the remaining points unchecked, but the
        // calling test goes on.
        ASSERT_LT(p.op, ops.size());
        const PdfPoint at = pointOf(doc, *ops[p.op], p.point);
        EXPECT_NEAR(at.x, p.x, pdfPrecision)
            << ops[p.op]->name << " #" << p.op << " point " << p.point;
        EXPECT_NEAR(at.y, p.y, pdfPrecision)
            << ops[p.op]->name << " #" << p.op << " point " << p.point;
    }
}

std::vector<PdfPoint> Painted::points() const {
    std::vector<PdfPoint> all;
    for (const auto& s : subpaths)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

std::vector<Painted> paintedPaths(const PdfDocument& doc, LoneMove lastLoneMove) {
    static const std::set<std::string> paints = {"f", "F",  "f*", "S",  "s",
                                                 "B", "B*", "b",  "b*", "n"};
    std::vector<Painted> out;
    // current gathers subpaths until a painting operator closes it, while fill and lineWidth
    // outlive it because a PDF's colour and width stay in force for later paths. n is among the
    // painting operators, so a path ended without ink is listed too.
    Painted current;
    std::vector<double> fill;
    double lineWidth = NAN;
    for (const PdfOp& op : doc.ops) {
        if (op.name == "rg") {
            fill = op.numbers;
        } else if (op.name == "w" && !op.numbers.empty()) {
            lineWidth = op.numbers[0];
        } else if (op.name == "m" || op.name == "l" || op.name == "c") {
            if (op.name == "m" || current.subpaths.empty())
                current.subpaths.emplace_back();
            // A c adds three points, its two control points included, so bounds taken over them
            // can reach beyond the curve itself. An odd last number is ignored.
            for (size_t i = 0; 2 * i + 1 < op.numbers.size(); ++i)
                current.subpaths.back().push_back(doc.pagePoint(op, i));
        } else if (op.name == "re") {
            current.subpaths.emplace_back();
            if (op.numbers.size() != 4)
                continue;
            const double x = op.numbers[0], y = op.numbers[1];
            const double w = op.numbers[2], h = op.numbers[3];
            const double corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            for (const auto& c : corners) {
                PdfOp corner = op;
                corner.numbers = {c[0], c[1]};
                current.subpaths.back().push_back(doc.pagePoint(corner, 0));
            }
        } else if (paints.count(op.name)) {
            current.paint = op.name;
            current.fill = fill;
            current.lineWidth = lineWidth;
            // Only the last subpath is looked at; a lone move earlier in the path stays.
            if (lastLoneMove == LoneMove::dropped && !current.subpaths.empty() &&
                current.subpaths.back().size() == 1)
                current.subpaths.pop_back();
            out.push_back(current);
            current = Painted();
        }
    }
    return out;
}

Box bounds(const std::vector<PdfPoint>& points) {
    // With no points the box stays inverted, x0 at infinity and x1 at minus infinity.
    Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const PdfPoint& p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

void expectBox(const Box& got, const Box& want, double tolerance) {
    EXPECT_NEAR(got.x0, want.x0, tolerance);
    EXPECT_NEAR(got.y0, want.y0, tolerance);
    EXPECT_NEAR(got.x1, want.x1, tolerance);
    EXPECT_NEAR(got.y1, want.y1, tolerance);
}

bool sameOps(const PdfDocument& a, const PdfDocument& b, Words words) {
    if (a.ops.size() != b.ops.size())
        return false;
    for (size_t i = 0; i < a.ops.size(); ++i)
        if (a.ops[i].name != b.ops[i].name || a.ops[i].numbers != b.ops[i].numbers ||
            (words == Words::compared && a.ops[i].words != b.ops[i].words))
            return false;
    return true;
}
