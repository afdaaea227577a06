#pragma once

#include <cairo.h>

// Encodes an ARGB32 image surface as a PNG through write: 8-bit RGB when
// every pixel is opaque (a recording's page is, unless its background has
// no alpha or it was drawn through getCairoPtr with another operator),
// 8-bit straight RGBA otherwise. pixelsPerInch, when positive, is written
// as the file's resolution (pHYs, in pixels a metre), which image viewers
// and print dialogs size it by.
cairo_status_t duoWritePng(cairo_surface_t* image, cairo_write_func_t write, void* closure,
                           double pixelsPerInch = 0);
