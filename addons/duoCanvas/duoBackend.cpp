#include "duoBackend.h"

#include "duoPage.h"

std::string duoBackend::sizeOnSurface(const duoPage& page, double& width, double& height,
                                      double& perPoint) const {
    width = page.widthInPoints();
    height = page.heightInPoints();
    perPoint = 1.0;
    if (width > duoCairoPageSide || height > duoCairoPageSide)
        return "a page of " + duoSizeText(width, height) + " points is larger than " +
               std::to_string(static_cast<long>(duoCairoPageSide)) + " points a side";
    return std::string();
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

cairo_status_t duoBackend::finish(cairo_surface_t* surface, duoAtomicFile& file, bool drawn) const {
    (void)file;
    (void)drawn;
    cairo_surface_finish(surface);
    return cairo_surface_status(surface);
}
