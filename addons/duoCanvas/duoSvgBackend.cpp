#include "duoBackend.h"

#include "duoAtomicFile.h"
#include "duoPage.h"
#include "duoSvgSize.h"

#include <cairo-svg.h>

#include <cstdio>

namespace {

// A size in a page's own unit, as an SVG's width and height give it.
std::string svgLength(double value, duoUnit unit) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6g%s", value, unit == duoUnit::inches ? "in" : "mm");
    return text;
}

// The surface owns the filter between it and the file, for as long as it
// may write.
const cairo_user_data_key_t svgSizeKey = {};

void destroySvgSize(void* size) {
    delete static_cast<duoSvgSize*>(size);
}

class SvgBackend : public duoBackend {
  public:
    SvgBackend() : duoBackend({duoCairoPageSide}) {}

    cairo_surface_t* create(duoAtomicFile& file, const duoPage& page, double width,
                            double height) const override {
        cairo_surface_t* surface;
        if (page.unit() == duoUnit::points) {
            surface =
                cairo_svg_surface_create_for_stream(duoAtomicFile::write, &file, width, height);
        } else {
            // A page in millimetres or inches says so in the root's width
            // and height.
            duoSvgSize* size = new duoSvgSize;
            size->start(file, svgLength(page.widthInUnit(), page.unit()),
                        svgLength(page.heightInUnit(), page.unit()));
            surface = cairo_svg_surface_create_for_stream(duoSvgSize::write, size, width, height);
            if (cairo_surface_set_user_data(surface, &svgSizeKey, size, destroySvgSize) !=
                CAIRO_STATUS_SUCCESS)
                delete size; // a surface in error, which writes nothing
        }
        cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
        // A drawing in user units: a viewer or cutter scales it as it
        // would any SVG, where points would fix it at 1/72 inch each.
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_USER);
        return surface;
    }

    // cairo 1.16's SVG surface loses memory for every group painted on it,
    // the group's whole recording when it outlives the document (a cycle
    // of references), whatever the order (docs/RELIABILITY.md). In SVG a
    // group's drawing therefore goes straight onto the page between a save
    // and a restore: the same picture, since a group is painted over the
    // page as its drawing would have been, and the same state after the
    // pop, but the colour after a pop is the one set before the push, not
    // the group.
    void pushGroup(cairo_t* cr) const override { cairo_save(cr); }
    void popGroup(cairo_t* cr) const override { cairo_restore(cr); }

    cairo_status_t finish(cairo_surface_t* surface, duoAtomicFile& file,
                          bool drawn) const override {
        cairo_status_t status = duoBackend::finish(surface, file, drawn);
        // What the root element held back goes on to the file.
        if (auto* size =
                static_cast<duoSvgSize*>(cairo_surface_get_user_data(surface, &svgSizeKey))) {
            const cairo_status_t held = size->finish();
            if (status == CAIRO_STATUS_SUCCESS)
                status = held;
        }
        return status;
    }
};

} // namespace

const duoBackend& duoSvgBackend() {
    static const SvgBackend backend;
    return backend;
}
