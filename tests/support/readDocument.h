#pragma once

// Each format read as a user's program would read it, for tests: the
// format's own reader runs on the file and renders its pages. Beyond the
// checks of soundDocument.h, which start no program.

#include "duoFormat.h"
#include "pdfRender.h"
#include "soundDocument.h"

#include <string>
#include <vector>

struct Document {
    // Why the reader gave no pages or what it complained of; empty when it
    // read the whole document without a word.
    std::string fault;
    // Every page, first to last.
    std::vector<Image> pages;

    bool sound() const { return fault.empty(); }
};

// The document as its reader renders it, every page at dpi (72: a pixel a
// point): poppler for PDF; Ghostscript for PostScript and EPS (an EPS
// cropped to its bounding box, as a page placing it would); rsvg-convert
// for SVG, whose lengths in inches or millimetres come at dpi and whose
// user units are a pixel each at any dpi, as in a browser; libpng for PNG,
// whose pixels come as they are. At dpi 0 the reader goes through every page and
// renders none (Ghostscript's nullpage device), for documents too large to
// hold as pixels. A reader that prints anything fails too.
Document readDocument(const std::string& path, duoFormat format, double dpi = 72);

// The file's own check (documentFault), then its reader through every page
// at dpi 0: the verdict on any recording, the fuzzer's too. An SVG page too
// large for rsvg-convert's raster is rendered fitted into 4,096 pixels.
std::string readerFault(const std::string& path, const ExpectedDocument& expected);

// The file name's extension for a format (duoFormats).
const char* extensionOf(duoFormat format);

// Every format, in the order of duoFormats, for tables of cases.
extern const duoFormat allFormats[5];
