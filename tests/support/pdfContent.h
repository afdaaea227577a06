#pragma once

#include <string>
#include <vector>

// One operator of a page's content stream with its operands, and the
// transform in force when it ran.
struct PdfOp {
    std::string name;                        // "m", "l", "c", "re", "f", "S", "rg", "cm", ...
    std::vector<double> numbers;             // its numeric operands, in order
    std::vector<std::string> words;          // its name and string operands, in order
    std::vector<std::vector<double>> arrays; // the numbers of its array operands (d's dashes)
    double ctm[6];                           // a b c d e f, PDF's user-to-page matrix
    int formDepth;                           // 0 on the page, 1 inside a form it paints, ...
};

struct PdfPoint {
    double x, y;
};

struct PdfDocument {
    bool ok = false;
    std::string error;
    int pageCount = 0;
    double pageWidth = 0, pageHeight = 0; // the page's media box
    std::vector<PdfOp> ops;               // the page's, with painted forms inlined
    bool passesCheck = false;             // sound, as soundPdf.h defines it, at pageCount

    // Where an operator's point i (numbers 2i, 2i+1) lies on the page, in
    // top-down coordinates: origin top-left, y down, as the drawing had it.
    PdfPoint pagePoint(const PdfOp& op, size_t i) const;

    // Operators with this name, in order.
    std::vector<const PdfOp*> find(const std::string& name) const;
    // The path-building and painting operators only (m l c v y h re f f* S B b n ...).
    std::vector<const PdfOp*> pathOps() const;
    // The names of pathOps(), space separated: "m l l f".
    std::string pathSignature() const;
};

// The document, with page (from 0; the first unless asked) read in full.
PdfDocument readPdf(const std::string& path, int page = 0);
