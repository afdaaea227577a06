/*
 * Builds JPEG and PNG test images in memory and pairs the file's bytes with the pixels they decode
 * to. JPEGs are drawn from a computed scene, encoded, then decoded again, because lossy
 * compression makes the drawn pixels differ from what a reader gets. PNG is lossless, so the
 * pixels passed in are kept as the decoded ones. A finished image lends its buffers to a view and
 * so has to outlive it.
 */
#include "imageFixture.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// Ramps from 0 at v = 0 to 255 at v = of - 1, rounding down: v = 16 of 33 gives 16 * 255 / 32 =
// 127. A size of 1 divides by 1 instead of 0.
unsigned char gradient(int v, int of) {
    return static_cast<unsigned char>(v * 255 / (of > 1 ? of - 1 : 1));
}

// The photo's pixel at (x, y), RGB.
void scene(int x, int y, int w, int h, unsigned char* rgb) {
    rgb[0] = gradient(x, w);
    rgb[1] = gradient(y, h);
    // Squares of eight pixels alternate: at (8, 0) the indices 1 and 0 differ in the low bit,
    // giving 200; at (8, 8) they cancel, giving 40.
    rgb[2] = static_cast<unsigned char>(((x / 8) ^ (y / 8)) & 1 ? 200 : 40);
}

void decodeJpeg(TestImage& image) {
    jpeg_decompress_struct d;
    jpeg_error_mgr e;
    d.err = jpeg_std_error(&e);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(image.encoded.data()),
                 image.encoded.size());
    jpeg_read_header(&d, TRUE);
    const bool cmyk = d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK;
    // libjpeg converts YCCK to CMYK but not to RGB, so four-channel files are requested as CMYK
    // and brought to RGB in the loop below.
    d.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&d);
    image.width = static_cast<int>(d.output_width);
    image.height = static_cast<int>(d.output_height);
    // Filling with 255 makes the image opaque, as the loops below write just the three colour
    // bytes.
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
    std::vector<unsigned char> row(static_cast<size_t>(image.width) * d.output_components);
    for (int y = 0; y < image.height; ++y) {
        unsigned char* r = row.data();
        jpeg_read_scanlines(&d, &r, 1);
        for (int x = 0; x < image.width; ++x) {
            unsigned char* out = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            if (cmyk) {
                // Adobe's inverted CMYK: each stored value is 255 - ink.
                const unsigned char* p = &row[static_cast<size_t>(x) * 4];
                // With inverted ink, colour times black over 255 is the RGB value: a stored 200
                // with black at 128 gives 100, and with black at 255 (no black ink) stays 200.
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<unsigned char>(p[c] * p[3] / 255);
            } else {
                for (int c = 0; c < 3; ++c)
                    out[c] = row[static_cast<size_t>(x) * 3 + c];
            }
        }
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    image.cmyk = cmyk;
}

std::string encodeJpeg(int w, int h, int quality, bool cmyk) {
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and may replace it as it grows, so out and size are final after
    // jpeg_finish_compress; freeing it is left to the caller.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = cmyk ? 4 : 3;
    c.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults are chosen from in_color_space, which must be set by now, and they would
    // overwrite a quality or marker flag set earlier.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (cmyk)
        c.write_Adobe_marker = TRUE;
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * c.input_components);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char rgb[3];
            scene(x, y, w, h, rgb);
            if (cmyk) {
                // Inverted as Adobe writes it: 255 - ink, black left out.
                for (int k = 0; k < 3; ++k)
                    row[static_cast<size_t>(x) * 4 + k] = rgb[k];
                row[static_cast<size_t>(x) * 4 + 3] = 255;
            } else {
                for (int k = 0; k < 3; ++k)
                    row[static_cast<size_t>(x) * 3 + k] = rgb[k];
            }
        }
        unsigned char* r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    jpeg_destroy_compress(&c);
    return bytes;
}

void appendPng(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

} // namespace

// The view borrows the pixels, bytes and MIME string, so this TestImage must stay alive and
// unchanged while the view is in use. Without the bytes, the three fields for them keep duoImage's
// own defaults.
duoImage TestImage::view(unsigned long long id, bool smooth, bool withBytes) const {
    duoImage img;
    img.pixels = rgba.data();
    img.width = width;
    img.height = height;
    if (withBytes) {
        img.encoded = reinterpret_cast<const unsigned char*>(encoded.data());
        img.encodedSize = encoded.size();
        img.mimeType = mimeType.c_str();
    }
    img.id = id;
    img.smooth = smooth;
    img.cmyk = cmyk;
    return img;
}

TestImage jpegImage(int w, int h, int quality) {
    TestImage image;
    image.encoded = encodeJpeg(w, h, quality, false);
    image.mimeType = "image/jpeg";
    decodeJpeg(image);
    return image;
}

TestImage cmykJpegImage(int w, int h) {
    TestImage image;
    image.encoded = encodeJpeg(w, h, 90, true);
    image.mimeType = "image/jpeg";
    decodeJpeg(image);
    return image;
}

TestImage pngImage(int w, int h, const std::vector<unsigned char>& rgba) {
    TestImage image;
    image.width = w;
    image.height = h;
    image.rgba = rgba;
    image.mimeType = "image/png";
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error in the libpng calls below jumps back here, so the structs are freed before the
    // exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the test's PNG");
    }
    png_set_write_fn(png, &image.encoded, appendPng, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, &image.rgba[static_cast<size_t>(y) * w * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return image;
}

TestImage pixelArt(int w, int h) {
    static const unsigned char colours[4][3] = {
        {220, 40, 40}, {40, 180, 60}, {40, 60, 220}, {240, 220, 40}};
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Row 0 runs 0, 1, 2, 3 and row 1 runs 2, 3, 0, 1, so pixels that touch along an edge
            // differ in colour and smoothing between them would show.
            const unsigned char* c = colours[(x + 2 * y) % 4];
            unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
        }
    return pngImage(w, h, rgba);
}
