#include "duoBackend.h"

#include "duoAtomicFile.h"
#include "duoPage.h"
#include "duoPng.h"
#include "kitMath.h"

#include <cmath>

namespace {

// An image is painted at begin and encoded whole at end (duoPng.cpp): a
// page as large as A4 at 600 dpi (34.8 million pixels) or an 8K frame (33.2
// million) fits, within the bound on a call measured in docs/RELIABILITY.md.
const double maxPngPixels = 37748736.0; // 6,144 x 6,144

// The page's resolution, for the file's pHYs, held by its surface.
const cairo_user_data_key_t resolutionKey = {};

void destroyResolution(void* ppi) {
    delete static_cast<double*>(ppi);
}

double resolutionOf(cairo_surface_t* surface) {
    const auto* ppi =
        static_cast<const double*>(cairo_surface_get_user_data(surface, &resolutionKey));
    return ppi != nullptr ? *ppi : 0.0;
}

class PngBackend : public duoBackend {
  public:
    PngBackend() : duoBackend({duoCairoImageSide, maxPngPixels}) {}

    // In pixels, at the page's resolution.
    std::string sizeOnSurface(const duoPage& page, double& width, double& height,
                              double& perPoint) const override {
        perPoint = page.pixelsPerInch() / kit::pointsPerInch;
        width = std::round(page.widthInPoints() * perPoint);
        height = std::round(page.heightInPoints() * perPoint);
        if (!(width >= 1 && height >= 1))
            return "a PNG of " + duoSizeText(width, height) + " pixels has no pixels";
        const duoPageLimits& most = limits();
        if (width > most.side || height > most.side || width * height > most.area)
            return "a PNG of " + duoSizeText(width, height) + " pixels is larger than the " +
                   std::to_string(static_cast<long>(most.area)) + "-pixel limit" +
                   (width * height > most.area
                        ? ""
                        : " (or " + std::to_string(static_cast<long>(most.side)) + " a side)");
        return std::string();
    }

    cairo_surface_t* create(duoAtomicFile&, const duoPage& page, double width,
                            double height) const override {
        cairo_surface_t* surface = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
        double* ppi = new double(page.pixelsPerInch());
        if (cairo_surface_set_user_data(surface, &resolutionKey, ppi, destroyResolution) !=
            CAIRO_STATUS_SUCCESS)
            delete ppi; // a surface in error, which writes nothing
        return surface;
    }

    // A background of no alpha leaves the page transparent, which the PNG
    // then holds as RGBA.
    void paintBackground(cairo_t* cr, const float* rgba) const override {
        if (rgba[3] > 0) {
            duoBackend::paintBackground(cr, rgba);
            return;
        }
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    void prepare(cairo_t* cr) const override {
        // On an image cairo fits glyph outlines and advances to whole
        // pixels, so text would be placed apart from every other format's,
        // and differently again once a vector surface in the process had
        // made the same glyphs. Unhinted, an image's text is the PDF's.
        cairo_font_options_t* unhinted = cairo_font_options_create();
        cairo_font_options_set_hint_style(unhinted, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(unhinted, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, unhinted);
        cairo_font_options_destroy(unhinted);
    }

    // The image is encoded whole, and the encoder's status is the file's.
    cairo_status_t finish(cairo_surface_t* surface, duoAtomicFile& file,
                          bool drawn) const override {
        cairo_status_t status = CAIRO_STATUS_SUCCESS;
        if (drawn)
            status = cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS
                         ? cairo_surface_status(surface)
                         : duoWritePng(surface, duoAtomicFile::write, &file, resolutionOf(surface));
        cairo_surface_finish(surface);
        return status != CAIRO_STATUS_SUCCESS ? status : cairo_surface_status(surface);
    }
};

} // namespace

const duoBackend& duoPngBackend() {
    static const PngBackend backend;
    return backend;
}
