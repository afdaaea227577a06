#pragma once

#include <cairo.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>

// Passes an SVG document on to next, giving each image cairo wrote the
// image-rendering its drawing asked for, which cairo's SVG surface drops:
// "optimizeSpeed" (each pixel a square, as the window's nearest filter
// shows it) or "optimizeQuality" (smoothed). An image is known by the bytes
// its data URI holds, which add() was told of before cairo wrote it; the
// same bytes told of twice get their renderings in the order cairo defines
// them, which is the order they were first drawn in. Images cairo made of
// its own (fallbacks) are passed on as they are. An unsmoothed PNG of at
// most 4,096 pixels (pixel art) becomes a group of its pixels' squares
// instead, under the image's id, since readers that ignore
// image-rendering (librsvg 2.54) would smooth it.
class duoSvgImages {
  public:
    duoSvgImages(cairo_write_func_t next, void* closure);

    void add(const unsigned char* bytes, size_t size, bool smooth);
    // For cairo_svg_surface_create_for_stream, with this object as closure.
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);
    // Passes on whatever is still held, once cairo has written all.
    cairo_status_t finish();

  private:
    cairo_status_t passOn(const char* data, size_t length);
    cairo_status_t passImage();

    cairo_write_func_t next;
    void* closure;
    std::map<uint64_t, std::deque<bool>> smoothness;
    // Bytes not yet passed on: an <image> element still coming, or the tail
    // of the text that may start one.
    std::string held;
    bool inImage;
    // How far into held an element's end has been looked for.
    size_t scanned;
    cairo_status_t status;
};
