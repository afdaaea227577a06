/*
 * Saves an image by writing a binary PPM beside the target, which ImageMagick's convert then turns
 * into the PNG.
 */
#include "pdfRender.h"

#include <cstdio>
#include <cstdlib>

bool Image::save(const std::string& pngPath) const {
    const std::string ppm = pngPath + ".ppm";
    std::FILE* f = std::fopen(ppm.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (uint32_t p : pixels) {
        // PPM has no alpha, so 0xFFFF4000 is written as 255, 64, 0 and the top byte is dropped.
        const unsigned char rgb[3] = {static_cast<unsigned char>(red(p)),
                                      static_cast<unsigned char>(green(p)),
                                      static_cast<unsigned char>(blue(p))};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
    const std::string command = "convert '" + ppm + "' '" + pngPath + "' && rm -f '" + ppm + "'";
    return std::system(command.c_str()) == 0;
}
