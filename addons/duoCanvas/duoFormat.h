#pragma once

#include <string>

// The kinds of document a recording can be, chosen by the file name.
enum class duoFormat { pdf, svg, ps, eps, png };

// By the name's extension, in any case: .svg, .ps, .eps and .png; any other
// name is a PDF, so names that recorded PDFs still do.
duoFormat duoFormatForName(const std::string& fileName);

// What the format is called in messages: "PDF", "SVG", "PS", "EPS", "PNG".
const char* duoFormatName(duoFormat format);

// Whether a document of the format can hold more than one page.
bool duoFormatHasPages(duoFormat format);
