#pragma once

// What SVG and PostScript files say of themselves before any drawing, read
// as the checks of soundDocument.h read them (soundSvg.cpp,
// soundPostScript.cpp).

#include <string>

// The root element of an SVG file, as libxml2 parses the whole file.
struct SvgRoot {
    // The parser's complaint; empty when the file is well-formed XML.
    std::string error;
    std::string name, nameSpace;
    // The root's attributes as written, "" when absent.
    std::string version, width, height, viewBox;

    bool ok() const { return error.empty(); }
};

SvgRoot readSvgRoot(const std::string& path);

// The header comments of a PostScript file, by the Document Structuring
// Conventions: the first line and the comments before %%EndComments.
struct DscHeader {
    std::string error;
    // "%!PS-Adobe-3.0", followed by " EPSF-3.0" in an EPS.
    std::string firstLine;
    // The values after "%%BoundingBox: " and "%%Pages: ", "" when absent.
    std::string boundingBox, pages;

    bool ok() const { return error.empty(); }
};

DscHeader readDscHeader(const std::string& path);
