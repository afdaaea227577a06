/*
 * Supplies the PDF flavour of the backend: a cairo PDF surface whose bytes stream into a
 * duoAtomicFile.
 */
#include "duoBackend.h"

#include "duoAtomicFile.h"

#include <cairo-pdf.h>

namespace {

class PdfBackend : public duoBackend {
  public:
    PdfBackend() : duoBackend({duoCairoPageSide}) {}

    cairo_surface_t* create(duoAtomicFile& file, const duoPage&, double width,
                            double height) const override {
        // Cairo keeps the pointer to file and writes through it until the surface is finished, so
        // file must outlive that.
        return cairo_pdf_surface_create_for_stream(duoAtomicFile::write, &file, width, height);
    }

    void setPageSize(cairo_surface_t* surface, double width, double height) const override {
        cairo_pdf_surface_set_size(surface, width, height);
    }
};

} // namespace

const duoBackend& duoPdfBackend() {
    static const PdfBackend backend;
    return backend;
}
