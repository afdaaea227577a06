#pragma once

#include "pdfRender.h"

#include <string>

// A PNG file as libpng reads it: what its header says and its pixels.
struct PngFile {
    int width = 0, height = 0;
    int bitDepth = 0;
    // The header's colour type: 6 is RGBA, 2 RGB, 3 a palette.
    int colourType = -1;
    // Its pHYs: pixels a metre each way (0 when it has none), and whether
    // the unit is the metre (else the two only give the pixels' shape).
    unsigned pixelsPerMetreX = 0, pixelsPerMetreY = 0;
    bool resolutionInMetres = false;
    // Whatever the file holds, as 0xAARRGGBB, not premultiplied.
    Image image;
    // libpng's complaint; empty when it read the file to its end.
    std::string error;

    bool ok() const { return error.empty(); }
};

PngFile readPngFile(const std::string& path);
