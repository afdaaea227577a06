/*
 * Writes a plotter page by letting a duoPlotCapture collect the drawing and turning its lines into
 * text at the end. create hangs the capture on a recording surface, and finish gets it back from
 * that surface, orders the lines and sends the text through the recording's file. SVG and HPGL
 * share all of this and differ only in the writer function they pass in.
 */
#include "duoAtomicFile.h"
#include "duoBackend.h"
#include "duoPage.h"
#include "duoPlotCapture.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

using duoPlotWriter = std::string (*)(const std::vector<duoPlotPenLines>&, double, double);

class PlotBackend : public duoBackend {
  public:
    explicit PlotBackend(duoPlotWriter writer) : duoBackend({duoCairoPageSide}), write(writer) {}

    cairo_surface_t* create(duoAtomicFile& file, const duoPage& page, double width,
                            double height) const override {
        (void)file;
        // Nothing is painted on it: it holds the context's state and the
        // capture, which takes each path instead.
        const cairo_rectangle_t extents = {0, 0, width, height};
        cairo_surface_t* surface =
            cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
        // The surface owns the capture from here on, so it lives until cairo destroys the surface.
        duoPlotCapture::attach(surface,
                               std::make_unique<duoPlotCapture>(page.plot(), width, height));
        return surface;
    }

    // A group's drawing is the plot's as it comes: nothing is composed.
    void pushGroup(cairo_t* cr) const override { cairo_save(cr); }
    void popGroup(cairo_t* cr) const override { cairo_restore(cr); }

    cairo_status_t finish(cairo_surface_t* surface, duoAtomicFile& file,
                          bool drawn) const override {
        duoPlotCapture* capture = duoPlotCapture::of(surface);
        cairo_surface_finish(surface);
        if (capture == nullptr)
            return CAIRO_STATUS_NO_MEMORY;
        // Done before the drawn test, so the capture is closed and its figures are ready even when
        // no text is written.
        const std::vector<duoPlotPenLines>& pens = capture->finish();
        if (!drawn)
            return cairo_surface_status(surface);
        const std::string text = write(pens, capture->paperWidthMm(), capture->paperHeightMm());
        // In pieces a write's length can hold.
        const size_t piece = size_t(1) << 30;
        // A text of 2.5 GiB goes out as pieces of 1, 1 and 0.5 GiB; the first failed write ends
        // the loop and its status is returned.
        for (size_t at = 0; at < text.size(); at += piece) {
            const cairo_status_t status = duoAtomicFile::write(
                &file, reinterpret_cast<const unsigned char*>(text.data() + at),
                unsigned(std::min(piece, text.size() - at)));
            if (status != CAIRO_STATUS_SUCCESS)
                return status;
        }
        return cairo_surface_status(surface);
    }

  private:
    duoPlotWriter write;
};

} // namespace

const duoBackend& duoPlotSvgBackend() {
    // Made on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const PlotBackend backend(duoPlotSvg);
    return backend;
}

const duoBackend& duoPlotHpglBackend() {
    static const PlotBackend backend(duoPlotHpgl);
    return backend;
}
