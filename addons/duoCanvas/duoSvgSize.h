#pragma once

#include <cairo.h>

#include <string>

class duoAtomicFile;

// Passes an SVG document through to its file, giving its root element the
// width and height it is given ("297mm", "8.5in") in place of cairo's, which
// are the viewBox's numbers with one unit for both: the viewBox stays in
// points, the drawing's units, while plotters and drawing programs read the
// page's true size.
class duoSvgSize {
  public:
    duoSvgSize();

    void start(duoAtomicFile& file, const std::string& width, const std::string& height);
    // For cairo_svg_surface_create_for_stream, with this object as closure.
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);
    // Passes on whatever is still held, once cairo has written all.
    cairo_status_t finish();

  private:
    cairo_status_t passOn(const std::string& bytes);

    duoAtomicFile* file;
    std::string width, height;
    std::string head; // the document up to its root element's end
    bool passing;
};
