// e. A photo recorded into a PDF through the canvas's image call (the
// window's draw and the file's, its JPEG's own bytes embedded once),
// against the same recording with the image drawn in the window by the kit
// and painted into the canvas's cairo context directly, the JPEG as mime
// data: what the image call adds to a recording. The note gives both
// files' sizes against the JPEG's.

#include "measure.h"

#include "duoCanvas.h"

#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A 1600 x 1200 photo of soft gradients and detail, saved by the kit as a
// JPEG and loaded back, so that it carries the file's bytes.
ofImage photo(const TempDir& dir) {
    ofPixels pixels;
    pixels.allocate(1600, 1200, OF_IMAGE_COLOR);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x) {
            const double ripple = 40 * std::sin(x * 0.05) * std::cos(y * 0.043);
            pixels.setColor(x, y,
                            ofColor(static_cast<float>(60 + x * 0.1 + ripple),
                                    static_cast<float>(90 + y * 0.12 - ripple),
                                    static_cast<float>(128 + ripple * 1.5)));
        }
    ofImage made;
    made.setFromPixels(pixels);
    const std::string path = dir / "photo.jpg";
    ofImage loaded;
    if (!made.save(path) || !loaded.load(path))
        std::fprintf(stderr, "image_file_bench: the photo could not go through %s\n", path.c_str());
    return loaded;
}

void imageFilePdf(benchmark::State& state) {
    const int pairs = cappedPairs(int(state.range(0)));
    TempDir dir;
    const ofImage img = photo(dir);
    const ofDeviceImage& view = img.getDeviceImage();
    const std::string projectPdf = dir / "project.pdf", baselinePdf = dir / "baseline.pdf";
    QuietStdout quiet;
    duoCanvas canvas;
    const float w = benchWidth, h = benchWidth * 0.75f;

    auto project = [&] {
        canvas.begin(projectPdf, benchWidth, benchHeight, 0);
        canvas.setColor(255, 255, 255, 255);
        canvas.image(img, 0, 0, w, h);
        canvas.end();
    };
    auto baseline = [&] {
        ofSetColor(255, 255, 255);
        img.draw(0, 0, w, h);
        canvas.begin(baselinePdf, benchWidth, benchHeight, 0);
        cairo_t* cr = canvas.getCairoPtr();
        cairo_save(cr);
        cairo_surface_t* pixels =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, view.width, view.height);
        unsigned char* data = cairo_image_surface_get_data(pixels);
        const int stride = cairo_image_surface_get_stride(pixels);
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x) {
                const unsigned char* p = view.pixels + (size_t(y) * view.width + x) * 4;
                reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[x] =
                    0xff000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        cairo_surface_mark_dirty(pixels);
        cairo_surface_set_mime_data(pixels, CAIRO_MIME_TYPE_JPEG, view.encoded, view.encodedSize,
                                    nullptr, nullptr);
        cairo_scale(cr, w / view.width, h / view.height);
        cairo_set_source_surface(cr, pixels, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_restore(cr);
        // Kept until the document is written: destroyed before, cairo
        // would copy its pixels for the page it holds.
        canvas.end();
        cairo_surface_destroy(pixels);
    };
    const PairTimes t = timePairs(state, pairs, project, baseline);
    char note[200];
    std::snprintf(note, sizeof note, "JPEG %zu bytes; PDF %ld / %ld bytes", view.encodedSize,
                  fileSize(projectPdf), fileSize(baselinePdf));
    recordRow({"image-pdf",
               "e. a 1600 x 1200 JPEG recorded into a PDF, vs painted into its context",
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 1.05, pairNote(t) + "; " + note});
}
BENCHMARK(imageFilePdf)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
