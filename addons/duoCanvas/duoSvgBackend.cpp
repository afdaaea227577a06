#include "duoBackend.h"

#include "duoAtomicFile.h"
#include "duoPage.h"
#include "duoSvgImages.h"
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

// The surface owns the filters between it and the file, for as long as it
// may write: the images' rendering, then the root's size.
const cairo_user_data_key_t svgSizeKey = {};
const cairo_user_data_key_t svgImagesKey = {};

void destroySvgSize(void* size) {
    delete static_cast<duoSvgSize*>(size);
}

void destroySvgImages(void* images) {
    delete static_cast<duoSvgImages*>(images);
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

class SvgBackend : public duoBackend {
  public:
    SvgBackend() : duoBackend({duoCairoPageSide}) {}

    cairo_surface_t* create(duoAtomicFile& file, const duoPage& page, double width,
                            double height) const override {
        duoSvgImages* images;
        duoSvgSize* size = nullptr;
        if (page.unit() == duoUnit::points) {
            images = new duoSvgImages(duoAtomicFile::write, &file);
        } else {
            // A page in millimetres or inches says so in the root's width
            // and height.
            size = new duoSvgSize;
            size->start(file, svgLength(page.widthInUnit(), page.unit()),
                        svgLength(page.heightInUnit(), page.unit()));
            images = new duoSvgImages(duoSvgSize::write, size);
        }
        cairo_surface_t* surface =
            cairo_svg_surface_create_for_stream(duoSvgImages::write, images, width, height);
        // A surface in error writes nothing, and keeps no user data.
        if (cairo_surface_set_user_data(surface, &svgImagesKey, images, destroySvgImages) !=
            CAIRO_STATUS_SUCCESS)
            delete images;
        if (size != nullptr && cairo_surface_set_user_data(surface, &svgSizeKey, size,
                                                           destroySvgSize) != CAIRO_STATUS_SUCCESS)
            delete size;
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

    // The bytes cairo will write for the image, which the filter knows it
    // by: its JPEG's or PNG's own, or a PNG made here and given to cairo to
    // write, as it would make one itself.
    void imageMade(cairo_surface_t* document, cairo_surface_t* image, bool smooth) const override {
        auto* images =
            static_cast<duoSvgImages*>(cairo_surface_get_user_data(document, &svgImagesKey));
        if (images == nullptr)
            return;
        const unsigned char* bytes = nullptr;
        unsigned long size = 0;
        cairo_surface_get_mime_data(image, CAIRO_MIME_TYPE_JPEG, &bytes, &size);
        if (bytes == nullptr)
            cairo_surface_get_mime_data(image, CAIRO_MIME_TYPE_PNG, &bytes, &size);
        if (bytes == nullptr) {
            auto* png = new std::string;
            if (cairo_surface_write_to_png_stream(image, appendTo, png) != CAIRO_STATUS_SUCCESS ||
                cairo_surface_set_mime_data(
                    image, CAIRO_MIME_TYPE_PNG, reinterpret_cast<const unsigned char*>(png->data()),
                    png->size(), [](void* made) { delete static_cast<std::string*>(made); },
                    png) != CAIRO_STATUS_SUCCESS) {
                delete png;
                return;
            }
            bytes = reinterpret_cast<const unsigned char*>(png->data());
            size = png->size();
        }
        images->add(bytes, size, smooth);
    }

    cairo_status_t finish(cairo_surface_t* surface, duoAtomicFile& file,
                          bool drawn) const override {
        cairo_status_t status = duoBackend::finish(surface, file, drawn);
        // What the filters held back goes on to the file.
        if (auto* images =
                static_cast<duoSvgImages*>(cairo_surface_get_user_data(surface, &svgImagesKey))) {
            const cairo_status_t held = images->finish();
            if (status == CAIRO_STATUS_SUCCESS)
                status = held;
        }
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
