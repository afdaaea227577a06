#pragma once

#include "duoFormat.h"

#include <cairo.h>

#include <limits>
#include <string>

class duoAtomicFile;
class duoPage;

// cairo places every point in 24.8 fixed point, so nothing past 2^23 units
// from the origin can be drawn, and on a page larger than that a few
// ordinary calls (a triangle, then a rectangle off the page under a
// rotation) keep its analysis of the page at the end running for minutes
// through gigabytes (docs/RELIABILITY.md). 2^22 points a side (1.5 km)
// keeps a margin below it.
inline constexpr double duoCairoPageSide = 1 << 22;

// cairo's image surfaces take at most 32,767 pixels a side, and so do the
// images a vector surface makes of what its format cannot draw.
inline constexpr double duoCairoImageSide = 32767;

// The largest page a format takes, in its surface's units: points, or
// pixels for a raster.
struct duoPageLimits {
    // The most either side may measure.
    double side;
    // The most width x height may be; infinite where the sides alone bound
    // the page.
    double area = std::numeric_limits<double>::infinity();
};

// What one format's cairo surface needs of a recording, as cairo has one
// backend per surface: each row of duoFormats points at its format's. The
// recording asks its backend wherever the formats differ and holds no
// branch of its own on the format.
class duoBackend {
  public:
    explicit duoBackend(duoPageLimits limits) : pageLimits(limits) {}
    virtual ~duoBackend() = default;

    duoBackend(const duoBackend&) = delete;
    duoBackend& operator=(const duoBackend&) = delete;

    const duoPageLimits& limits() const { return pageLimits; }

    // The page's size on the surface, width x height in its units, and
    // the scale from points to them; or why the page cannot be recorded in
    // this format ("" when it can). page.problem() has been checked. A
    // page of points unless the backend says otherwise, refused past
    // cairo's reach.
    virtual std::string sizeOnSurface(const duoPage& page, double& width, double& height,
                                      double& perPoint) const;

    // A surface of width x height writing to file (or held until finish,
    // for a raster) for page.
    virtual cairo_surface_t* create(duoAtomicFile& file, const duoPage& page, double width,
                                    double height) const = 0;
    // A page's background, rgba 0-1: painted opaque, its alpha aside,
    // unless the format holds a transparent page.
    virtual void paintBackground(cairo_t* cr, const float* rgba) const;
    // What the context needs before anything is drawn on it.
    virtual void prepare(cairo_t* cr) const { (void)cr; }

    // The next page's size, called after cairo_show_page in a format whose
    // row holds pages; the others never change a page's size.
    virtual void setPageSize(cairo_surface_t* surface, double width, double height) const;

    // Why the page of width x height cannot be handed to the surface now
    // ("" when it can), asked before each page is shown and before the
    // last is finished; the recording then drops the page's drawing and
    // fails with this reason.
    virtual std::string cannotShowPage(double width, double height) const;

    // A clipping group opened and painted: cairo's own groups unless the
    // format draws them another way.
    virtual void pushGroup(cairo_t* cr) const;
    virtual void popGroup(cairo_t* cr) const;

    // An image surface the document will hold, made once for it, which is
    // drawn smoothed or not: what the format needs to know of it beyond
    // its pixels.
    virtual void imageMade(cairo_surface_t* document, cairo_surface_t* image, bool smooth) const;

    // Finishes the surface and returns the status of what was written;
    // drawn: whether the drawing itself succeeded (a raster is encoded only
    // then).
    virtual cairo_status_t finish(cairo_surface_t* surface, duoAtomicFile& file, bool drawn) const;

  private:
    const duoPageLimits pageLimits;
};
