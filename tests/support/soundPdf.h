#pragma once

#include <string>

// What a saved recording must be, for the tests and the fuzzer alike: a
// PDF of exactly `pages` pages that qpdf reads without recovery and without
// warnings (every stream decodes, every page's content parses) and whose
// every page poppler renders without an error. Returns "" for such a file,
// otherwise what is wrong, naming the file.
std::string pdfFault(const std::string& path, int pages = 1);
