#include "pdfRender.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

Image renderPdfPage(const std::string& path, double dpi, int pageIndex) {
    Image out;
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
    if (!doc || pageIndex < 0 || pageIndex >= doc->pages())
        return out;
    std::unique_ptr<poppler::page> page(doc->create_page(pageIndex));
    poppler::page_renderer renderer;
    renderer.set_render_hints(poppler::page_renderer::antialiasing |
                              poppler::page_renderer::text_antialiasing);
    renderer.set_image_format(poppler::image::format_argb32);
    poppler::image image = renderer.render_page(page.get(), dpi, dpi);
    if (!image.is_valid())
        return out;
    out.width = image.width();
    out.height = image.height();
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            image.const_data() + static_cast<size_t>(y) * image.bytes_per_row());
        for (int x = 0; x < out.width; ++x)
            out.pixels[static_cast<size_t>(y) * out.width + x] = row[x];
    }
    return out;
}

bool Image::save(const std::string& pngPath) const {
    const std::string ppm = pngPath + ".ppm";
    std::FILE* f = std::fopen(ppm.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (uint32_t p : pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(red(p)),
                                      static_cast<unsigned char>(green(p)),
                                      static_cast<unsigned char>(blue(p))};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
    const std::string command = "convert '" + ppm + "' '" + pngPath + "' && rm -f '" + ppm + "'";
    return std::system(command.c_str()) == 0;
}
