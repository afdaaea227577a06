#pragma once

// Each format read as a user's program would read it, for tests: beyond
// the checks of soundDocument.h, the formats' own readers run on the file.

#include "duoFormat.h"
#include "pdfRender.h"
#include "soundDocument.h"

#include <string>

// The file's own check (soundDocument.h), then its reader: Ghostscript
// runs a PostScript or EPS file through every page (the nullpage device),
// rsvg-convert renders an SVG. PDF and PNG are read in-process by the
// check already (qpdf and poppler, libpng).
std::string readerFault(const std::string& path, const ExpectedDocument& expected);

// A page (from 0) as its reader renders it at 72 dpi, one pixel a point:
// poppler for PDF, rsvg-convert for SVG, Ghostscript for PostScript and
// EPS, libpng's pixels for PNG. Empty when it cannot be rendered, and then
// fault, if given, says why (a reader that printed anything fails too).
Image renderDocument(const std::string& path, duoFormat format, int page = 0,
                     std::string* fault = nullptr);

// The file name's extension for a format (duoFormats).
const char* extensionOf(duoFormat format);

// Every format, in the order of duoFormats, for tables of cases.
extern const duoFormat allFormats[5];
