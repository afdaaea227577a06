#include "kitImageCodec.h"

#include <jpeglib.h>
#include <jerror.h>
#include <libexif/exif-data.h>

#include <csetjmp>
#include <cstring>
#include <vector>

// libjpeg reports errors by longjmp back to the setjmp of the call that
// started the work, as libpng does; what must outlive an error is made
// before it.

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    jmp_buf back;
    std::string* reason;
};

void failed(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    *errors->reason = message;
    longjmp(errors->back, 1);
}

// libjpeg carries on past the end of the data with grey, and past corrupt
// data as well as it can, each time with a warning. An image whose data
// ends early, or holds what decodes to no pixels (a bad code, a lost
// restart, a broken progression), is refused: its pixels would be made
// up, and a few such bytes can stand for a picture of millions of them.
// Warnings that leave the pixels as the file meant them (bytes between
// markers, a JFIF or ICC header of another version) are passed over
// unprinted.
void warned(j_common_ptr cinfo, int level) {
    if (level != -1)
        return;
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
        *errors->reason = "the file ends early";
        break;
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION: {
        char message[JMSG_LENGTH_MAX];
        (*cinfo->err->format_message)(cinfo, message);
        *errors->reason = message;
        break;
    }
    default:
        return;
    }
    longjmp(errors->back, 1);
}

// The EXIF orientation in the APP1 marker, 1 (as stored) when there is none.
int orientationOf(jpeg_decompress_struct& cinfo) {
    static const unsigned char exifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < sizeof exifHeader ||
            std::memcmp(m->data, exifHeader, sizeof exifHeader) != 0)
            continue;
        ExifData* exif = exif_data_new_from_data(m->data, m->data_length);
        if (exif == nullptr)
            return 1;
        int orientation = 1;
        ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION);
        if (entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 &&
            entry->data != nullptr && entry->size >= 2)
            orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
        exif_data_unref(exif);
        return orientation >= 1 && orientation <= 8 ? orientation : 1;
    }
    return 1;
}

// CMYK as Adobe's files hold it, inverted (255 no ink), or as it is; to
// RGB by the plain complement, as no profile is read.
void cmykToRgb(const unsigned char* cmyk, unsigned char* rgb, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const int ink = inverted ? cmyk[c] : 255 - cmyk[c];
            rgb[c] = (unsigned char)((ink * k + 127) / 255);
        }
    }
}

bool readImage(jpeg_decompress_struct& cinfo, JpegErrors& errors, const unsigned char* bytes,
               size_t size, ofPixels& out, std::vector<unsigned char>& row, kit::JpegFacts& facts) {
    if (setjmp(errors.back))
        return false;
    jpeg_mem_src(&cinfo, bytes, (unsigned long)size);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xffff);
    jpeg_read_header(&cinfo, TRUE);
    *errors.reason = kit::sizeRefusal(cinfo.image_width, cinfo.image_height);
    if (!errors.reason->empty())
        return false;
    facts.orientation = orientationOf(cinfo);
    facts.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    cinfo.out_color_space = facts.cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int width = int(cinfo.output_width), channels = grey ? 1 : 3;
    out.allocate(width, int(cinfo.output_height), channels);
    if (facts.cmyk)
        row.resize(size_t(width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char* to = out.getData() + out.getPixelIndex(0, int(cinfo.output_scanline));
        JSAMPROW line = facts.cmyk ? row.data() : to;
        jpeg_read_scanlines(&cinfo, &line, 1);
        if (facts.cmyk)
            cmykToRgb(row.data(), to, width, cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

// Where the pixel shown at (x, y) of an image shown w x h lies in the
// stored one, of sw x sh, for each EXIF orientation.
void storedPixel(int orientation, int x, int y, int sw, int sh, int& sx, int& sy) {
    switch (orientation) {
    case 2:
        sx = sw - 1 - x, sy = y;
        break;
    case 3:
        sx = sw - 1 - x, sy = sh - 1 - y;
        break;
    case 4:
        sx = x, sy = sh - 1 - y;
        break;
    case 5:
        sx = y, sy = x;
        break;
    case 6:
        sx = y, sy = sh - 1 - x;
        break;
    case 7:
        sx = sw - 1 - y, sy = sh - 1 - x;
        break;
    case 8:
        sx = sw - 1 - y, sy = x;
        break;
    default:
        sx = x, sy = y;
        break;
    }
}

void orient(ofPixels& pixels, int orientation) {
    if (orientation == 1)
        return;
    const int sw = pixels.getWidth(), sh = pixels.getHeight(), n = pixels.getNumChannels();
    const bool turned = orientation >= 5;
    const int w = turned ? sh : sw, h = turned ? sw : sh;
    ofPixels shown;
    shown.allocate(w, h, n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx, sy;
            storedPixel(orientation, x, y, sw, sh, sx, sy);
            std::memcpy(&shown[shown.getPixelIndex(x, y)], &pixels[pixels.getPixelIndex(sx, sy)],
                        size_t(n));
        }
    pixels = std::move(shown);
}

bool writeImage(jpeg_compress_struct& cinfo, JpegErrors& errors, const ofPixels& pixels, FILE* file,
                int quality, std::vector<unsigned char>& row) {
    if (setjmp(errors.back))
        return false;
    jpeg_stdio_dest(&cinfo, file);
    const int channels = pixels.getNumChannels(), width = pixels.getWidth();
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(pixels.getHeight());
    cinfo.input_components = channels == 1 ? 1 : 3;
    cinfo.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // JPEG holds no alpha: RGBA rows go through row without it.
    if (channels == 4)
        row.resize(size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const unsigned char* from =
            pixels.getData() + pixels.getPixelIndex(0, int(cinfo.next_scanline));
        JSAMPROW line = const_cast<JSAMPROW>(from);
        if (channels == 4) {
            for (int x = 0; x < width; ++x)
                std::memcpy(&row[3 * size_t(x)], from + 4 * size_t(x), 3);
            line = row.data();
        }
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

namespace kit {

bool decodeJpeg(const unsigned char* bytes, size_t size, ofPixels& out, JpegFacts& facts,
                std::string& reason) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failed;
    errors.manager.emit_message = warned;
    errors.reason = &reason;
    jpeg_create_decompress(&cinfo);
    ofPixels decoded;
    std::vector<unsigned char> row;
    JpegFacts read;
    const bool ok = readImage(cinfo, errors, bytes, size, decoded, row, read);
    jpeg_destroy_decompress(&cinfo);
    if (!ok)
        return false;
    orient(decoded, read.orientation);
    out = std::move(decoded);
    facts = read;
    return true;
}

bool encodeJpeg(const ofPixels& pixels, FILE* file, int quality, std::string& reason) {
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failed;
    errors.reason = &reason;
    jpeg_create_compress(&cinfo);
    std::vector<unsigned char> row;
    const bool ok = writeImage(cinfo, errors, pixels, file, quality, row);
    jpeg_destroy_compress(&cinfo);
    return ok;
}

} // namespace kit
