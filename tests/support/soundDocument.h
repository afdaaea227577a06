#pragma once

#include "duoFormat.h"

#include <cstdint>
#include <string>
#include <vector>

// What a saved recording must be, in each format, for the tests and the
// fuzzer alike. Each check returns "" for a sound file, otherwise what is
// wrong, naming the file. None starts another program, so the fuzzer can
// check every recording it makes; tests add the formats' own readers
// (readDocument.h).

// The recording as it was made: begin's page size, and how many pages its
// newPage calls made (PDF and PostScript; the other formats hold one).
struct ExpectedDocument {
    duoFormat format = duoFormat::pdf;
    int width = 0, height = 0;
    int pages = 1;
};

// The file's bytes ("" when it cannot be read), through the system's calls
// alone: the inline parts of a stream's reading took a different number of
// branches from one run of the fuzzer to the next for the same file, which
// is coverage two runs of its gate would not share.
std::string fileBytes(const std::string& path);

// The check of the document's format, below (pdfFault in soundPdf.h).
std::string documentFault(const std::string& path, const ExpectedDocument& expected);

// Well-formed XML (libxml2, no recovery, nothing fetched) whose root is an
// SVG 1.1 <svg> of the page's width and height, every reference to an id
// within the file ("#id", "url(#id)") naming an element that has it.
std::string svgFault(const std::string& path, int width, int height);

// The structure a PostScript reader relies on: the header line (EPSF for
// EPS), "%%Pages:" saying as many pages as there are "%%Page:" sections,
// that many, the trailer, and "%%EOF" as the last line; the bounding box
// "0 0 width height" where cairo can write the size (1 to 2^23 - 1).
std::string postScriptFault(const std::string& path, bool eps, int width, int height, int pages);

// A PNG that libpng decodes whole: 8-bit RGB or RGBA, width x height
// pixels.
// pixels, if given, receive them as 0xAARRGGBB, rows top to bottom.
std::string pngFault(const std::string& path, int width, int height,
                     std::vector<uint32_t>* pixels = nullptr);

// Any PNG's pixels, as pngFault gives them, and its size.
std::string decodePng(const std::string& path, int& width, int& height,
                      std::vector<uint32_t>& pixels);
