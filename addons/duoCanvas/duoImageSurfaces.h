#pragma once

#include "duoImage.h"

#include <cairo.h>

#include <map>
#include <string>
#include <tuple>

class duoBackend;

// The image surfaces of one document, one per image and look: an image
// drawn again, on this page or another, is the same surface with the same
// unique id, which the PDF and PostScript surfaces store once and SVG's
// defines once. The window's tint is applied to the pixels here (a surface
// per tint), and so is the opacity of an image drawn without blending.
class duoImageSurfaces {
  public:
    duoImageSurfaces() = default;
    ~duoImageSurfaces();

    duoImageSurfaces(const duoImageSurfaces&) = delete;
    duoImageSurfaces& operator=(const duoImageSurfaces&) = delete;

    // The surface of img drawn with tint's colour (its alpha aside, which
    // the caller paints with), owned here until clear; null for an image
    // with no pixels or larger than cairo takes. document and backend: the
    // surface it will be drawn on, which a new image is introduced to
    // (duoBackend::imageMade). path: the file, for the line a CMYK image
    // gets once.
    cairo_surface_t* surfaceOf(const duoImage& img, const duoImageTint& tint,
                               cairo_surface_t* document, const duoBackend& backend,
                               const std::string& path);
    // A page was shown: the surfaces drawn on neither it nor the page
    // before go, so that a flip-book of ever new images holds two pages'
    // worth at most. One drawn again is made again, with the same unique
    // id, which the PDF and PostScript surfaces still store once.
    void pageShown();
    // Lets every surface go, for the next document.
    void clear();

  private:
    // The image's id, its smoothing, and the tint's colour as the window
    // applies it (0-255 each, 255s untinted) with 255 in place of the
    // pixels' alpha for an image shown opaque (256 otherwise).
    using Key = std::tuple<unsigned long long, bool, int, int, int, int>;
    struct Held {
        cairo_surface_t* surface;
        // Drawn since the last page was shown.
        bool onThisPage;
    };
    std::map<Key, Held> surfaces;
    std::map<unsigned long long, bool> hasAlpha;
};
