#pragma once

#include <cairo.h>

// Encodes an ARGB32 image surface as a PNG through write: 8-bit RGB when
// every pixel is opaque (a recording's page is, unless drawn through
// getCairoPtr with another operator), 8-bit straight RGBA otherwise.
cairo_status_t duoWritePng(cairo_surface_t* image, cairo_write_func_t write, void* closure);
