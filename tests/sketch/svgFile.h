#pragma once

#include "pdfRender.h"

#include <string>

// An SVG file as an XML parser sees it: whether it is well formed, and the
// size its root element gives.
struct SvgDocument {
    bool ok = false;
    std::string error;
    std::string rootName, rootNamespace;
    // The root's attributes as written: width="1024", viewBox="0 0 1024 768".
    std::string width, height, viewBox, version;
};

SvgDocument readSvg(const std::string& path);

// The file rendered by rsvg-convert, through the PNG file png, at one pixel
// a user unit and laid on white, so that a page left unpainted shows as
// such; empty when it could not be rendered.
Image renderSvg(const std::string& path, const std::string& png);
