#pragma once

#include <cairo.h>

// Encodes an ARGB32 image surface as a PNG of 8-bit RGBA pixels through
// write, whatever the pixels' alpha. cairo's own encoder drops the alpha
// channel of an opaque image, and a recording's image is always opaque.
cairo_status_t duoWritePng(cairo_surface_t* image, cairo_write_func_t write, void* closure);
