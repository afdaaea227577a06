#include "duoBackend.h"

#include "duoAtomicFile.h"
#include "duoPage.h"
#include "kitMath.h"

#include <cairo-ps.h>

#include <algorithm>
#include <cmath>

namespace {

// Ghostscript refuses a PostScript page past about 2^19 points a side
// ("/configurationerror in --setpagedevice--", docs/RELIABILITY.md), so no
// reader would open the file. An EPS sets no page device and is read at
// any size cairo takes.
const double maxPostScriptSide = 1 << 19;

// What PostScript cannot draw (any colour with alpha) cairo draws as an
// image of the area it covers, with all that is drawn there, at 300 pixels
// an inch: its time grows with its pixels, and one wider than cairo's
// images fails the recording. On larger pages the resolution is lowered so
// that such an image has at most 2^22 pixels (a US letter page at 210 ppi,
// A5 at 295) and at most duoCairoImageSide a side; the times are in
// docs/RELIABILITY.md.
const double fallbackPixelsPerInch = 300.0;
const double maxFallbackPixels = 4194304.0;

// The resolution of PostScript's images for alpha on a page of this size.
void setFallbackResolution(cairo_surface_t* surface, double width, double height) {
    const double dots = fallbackPixelsPerInch / kit::pointsPerInch;
    double scale = std::sqrt(maxFallbackPixels / (width * height)) / dots;
    scale = std::min({1.0, scale, duoCairoImageSide / (std::max(width, height) * dots)});
    if (scale < 1.0)
        cairo_surface_set_fallback_resolution(surface, fallbackPixelsPerInch * scale,
                                              fallbackPixelsPerInch * scale);
}

// PostScript and EPS: the same surface, an EPS with no page device.
class PostScriptBackend : public duoBackend {
  public:
    explicit PostScriptBackend(bool encapsulated)
        : duoBackend({encapsulated ? duoCairoPageSide : maxPostScriptSide}),
          encapsulated(encapsulated) {}

    std::string sizeOnSurface(const duoPage& page, double& width, double& height,
                              double& perPoint) const override {
        const std::string refused = duoBackend::sizeOnSurface(page, width, height, perPoint);
        if (!refused.empty())
            return refused;
        if (width > limits().side || height > limits().side)
            return "a PostScript page of " + duoSizeText(width, height) +
                   " points is larger than " + std::to_string(static_cast<long>(limits().side)) +
                   " points a side, the most Ghostscript takes";
        return std::string();
    }

    cairo_surface_t* create(duoAtomicFile& file, const duoPage&, double width,
                            double height) const override {
        cairo_surface_t* surface =
            cairo_ps_surface_create_for_stream(duoAtomicFile::write, &file, width, height);
        cairo_ps_surface_restrict_to_level(surface, CAIRO_PS_LEVEL_3);
        cairo_ps_surface_set_eps(surface, encapsulated);
        setFallbackResolution(surface, width, height);
        return surface;
    }

    void setPageSize(cairo_surface_t* surface, double width, double height) const override {
        cairo_ps_surface_set_size(surface, width, height);
    }

  private:
    const bool encapsulated;
};

} // namespace

const duoBackend& duoPostScriptBackend() {
    static const PostScriptBackend backend(false);
    return backend;
}

const duoBackend& duoEncapsulatedPostScriptBackend() {
    static const PostScriptBackend backend(true);
    return backend;
}
