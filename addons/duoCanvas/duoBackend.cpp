#include "duoBackend.h"

#include "duoPage.h"

#include <cmath>

std::string duoBackend::sizeOnSurface(const duoPage& page, double& width, double& height,
                                      double& perPoint) const {
    width = page.widthInPoints();
    height = page.heightInPoints();
    perPoint = 1.0;
    // The formats write sizes rounded to whole units at most: a smaller
    // page becomes one of no size (a PDF's MediaBox [0 0 0 0], which readers
    // replace with a paper of their own), or an SVG none opens.
    if (!(std::round(width) >= 1 && std::round(height) >= 1))
        return "a page of " + duoSizeText(width, height) + " points is smaller than a point a side";
    if (width > duoCairoPageSide || height > duoCairoPageSide)
        return "a page of " + duoSizeText(width, height) + " points is larger than " +
               std::to_string(static_cast<long>(duoCairoPageSide)) + " points a side";
    return std::string();
}

void duoBackend::paintBackground(cairo_t* cr, const float* rgba) const {
    cairo_set_source_rgb(cr, rgba[0], rgba[1], rgba[2]);
    cairo_paint(cr);
}

void duoBackend::setPageSize(cairo_surface_t* surface, double width, double height) const {
    (void)surface;
    (void)width;
    (void)height;
}

std::string duoBackend::cannotShowPage(double width, double height) const {
    (void)width;
    (void)height;
    return std::string();
}

void duoBackend::pushGroup(cairo_t* cr) const {
    cairo_push_group(cr);
}

void duoBackend::popGroup(cairo_t* cr) const {
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void duoBackend::imageMade(cairo_surface_t* document, cairo_surface_t* image, bool smooth) const {
    (void)document;
    (void)image;
    (void)smooth;
}

cairo_status_t duoBackend::finish(cairo_surface_t* surface, duoAtomicFile& file, bool drawn) const {
    (void)file;
    (void)drawn;
    cairo_surface_finish(surface);
    return cairo_surface_status(surface);
}
