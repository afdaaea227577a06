#pragma once

#include "workload.h"

#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

// The baseline: what a program without the kit or the canvas does to put
// the same pixels on screen (plain GL vertex arrays, GLU for concave fills,
// GLUT's bitmap font) and the same page in a PDF (cairo called directly).
namespace direct {

void setColor(int r, int g, int b, int a);
void circle(float x, float y, float radius, bool fill);
void rect(float x, float y, float w, float h, bool fill);
void line(float x1, float y1, float x2, float y2);
void triangle(const float* v, bool fill);
void curve(const float* v, bool fill);
void bezier(const float* v, bool fill);
// A multi-vertex outline: filled by the odd rule, or a line loop or strip.
void polygon(const float* xy, int count, bool fill, bool close);
// Catmull-Rom points of a run of curve vertices, as a shape draws them.
void curveRun(const float* xy, int count, std::vector<float>& out);
void text(const std::string& s, float x, float y);

// Screen side of the screen-only frames.
void drawScreen(const std::vector<Item>& items);
// The same outlined items stroked width wide: the kit's stroke geometry
// (its GL-free stroker) drawn as one triangle array per outline; with
// once, each under the stencil test with a value of its own, so that a
// translucent outline blends once where its triangles overlap, the
// stencil cleared first.
void drawScreenWide(const std::vector<Item>& items, float width, bool once = false);

// begin() and end() switch blending on and off on screen; the direct
// frames do the same so the GL work matches.
void blendAsRecording(bool on);

// A page set up as a recording starts: line width, background paint and
// font family. The first constructor makes a PDF surface writing to path;
// the second takes over a surface made elsewhere.
struct Page {
    Page(const std::string& path, int w, int h);
    explicit Page(cairo_surface_t* made);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Ends the page and starts the next, painted with the kit's background
// without changing the source or anything else the drawing had set.
void nextPage(cairo_t* cr);

// A file cairo writes through its stream interface, every write checked,
// as any careful program writing a stream does.
class StreamFile {
  public:
    explicit StreamFile(const std::string& path);
    ~StreamFile();
    StreamFile(const StreamFile&) = delete;
    StreamFile& operator=(const StreamFile&) = delete;
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);

  private:
    std::FILE* file;
};

// An SVG page as the canvas makes one: SVG 1.1 in user units, streamed to
// a file. The file outlives the page, which writes its last bytes as it
// finishes.
struct SvgPage {
    SvgPage(const std::string& path, int w, int h);
    StreamFile file;
    Page page;
};

// Both sides of a mixed frame, onto an open page; with screen false, the
// page alone, as a program with no window makes it.
void drawMixed(cairo_t* cr, const std::vector<Item>& items, bool screen = true);

void finishFill(cairo_t* cr, bool fill);

} // namespace direct
