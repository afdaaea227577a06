/*
 * Has import write the cropped screen as bare RGB bytes, then packs them into an Image.
 */
#include "screenCapture.h"

#include "process.h"
#include "scratch.h"

Image captureScreen(int x, int y, int w, int h, const std::string& rawFile) {
    // For x 10, y 20, w 300, h 200 this is "300x200+10+20".
    const std::string geometry = std::to_string(w) + "x" + std::to_string(h) + "+" +
                                 std::to_string(x) + "+" + std::to_string(y);
    int status = 0;
    runCommand("import -window root -crop " + geometry + " +repage -depth 8 rgb:" + rawFile,
               &status);
    Image image;
    const std::string bytes = readFile(rawFile);
    // Raw RGB carries no size, so the byte count shows a short crop: 2 x 2 pixels need 12 bytes.
    if (status != 0 || bytes.size() != static_cast<size_t>(w) * h * 3)
        return image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&bytes[3 * i]);
        // Bytes 12 34 56 (hex) become 0xff123456, opaque.
        image.pixels[i] = 0xff000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    return image;
}
