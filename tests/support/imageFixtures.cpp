/*
 * Encodes given samples into complete PNG or JPEG files in memory, with a choice of features such
 * as interlacing, transparency, colour transform and orientation. Options are set in an order the
 * libraries depend on, since some calls read or reset what earlier ones stored, and pixels follow
 * once the header is under way. The sample array must hold at least width times height times the
 * samples per pixel.
 */
#include "imageFixtures.h"

#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <png.h>

#include <cstdlib>
#include <stdexcept>

namespace {

int samplesPerPixel(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// libpng requires that its error callback not return; the exception carries libpng's message to
// the test.
void pngFailed(png_structp, png_const_charp message) {
    throw std::runtime_error(message);
}

void pngWrite(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// A vector has nothing to flush, but a null callback would make libpng install its own, which
// expects a FILE pointer.
void pngFlush(png_structp) {}

} // namespace

std::vector<unsigned char> pngBytes(const PngFixture& f) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, png_uint_32(f.width), png_uint_32(f.height), f.bitDepth, f.colorType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!f.palette.empty()) {
        // Three bytes make one entry, so 12 palette bytes give 4 colours; leftover bytes that do
        // not fill a triple are dropped.
        std::vector<png_color> colours(f.palette.size() / 3);
        for (size_t i = 0; i < colours.size(); ++i)
            colours[i] = {f.palette[3 * i], f.palette[3 * i + 1], f.palette[3 * i + 2]};
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
    }
    if (!f.trns.empty()) {
        if (f.colorType == PNG_COLOR_TYPE_PALETTE) {
            std::vector<png_byte> alphas(f.trns.begin(), f.trns.end());
            png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
        } else {
            png_color_16 colour{};
            // libpng reads gray or the three colours according to the colour type, so filling gray
            // for an RGB image as well does no harm.
            colour.gray = f.trns[0];
            if (f.trns.size() == 3)
                colour.red = f.trns[0], colour.green = f.trns[1], colour.blue = f.trns[2];
            png_set_tRNS(png, info, nullptr, 0, &colour);
        }
    }
    png_write_info(png, info);
    // Below 8 bits, a sample a byte, which libpng packs.
    if (f.bitDepth < 8)
        png_set_packing(png);
    const int n = samplesPerPixel(f.colorType), bytesPerSample = f.bitDepth == 16 ? 2 : 1;
    const size_t rowBytes = size_t(f.width) * n * bytesPerSample;
    std::vector<unsigned char> image(rowBytes * f.height);
    for (size_t i = 0; i < size_t(f.width) * f.height * n; ++i) {
        if (bytesPerSample == 2) {
            // PNG stores 16-bit samples high byte first: 0x1234 becomes 0x12, 0x34.
            image[2 * i] = (unsigned char)(f.samples[i] >> 8);
            image[2 * i + 1] = (unsigned char)(f.samples[i] & 0xff);
        } else {
            image[i] = (unsigned char)f.samples[i];
        }
    }
    // Adam7 goes over the picture in several passes, so libpng is given pointers to all the rows
    // at once.
    std::vector<png_bytep> rows(f.height);
    for (int y = 0; y < f.height; ++y)
        rows[y] = &image[rowBytes * y];
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<unsigned char> jpegBytes(const JpegFixture& f) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(f.width);
    cinfo.image_height = JDIMENSION(f.height);
    cinfo.input_components = f.channels;
    cinfo.in_color_space = f.channels == 1 ? JCS_GRAYSCALE : f.channels == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    // libjpeg makes YCCK from CMYK input, so ycck needs channels to be 4.
    if (f.ycck)
        jpeg_set_colorspace(&cinfo, JCS_YCCK);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // Must follow the colour space calls, which give the luma component 2x2 sampling and so would
    // bring chroma subsampling back.
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    // The scan script is built from the components and colour space, so those have to be settled
    // first.
    if (f.progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // A marker has to come after jpeg_start_compress and before the first scanline. Values outside
    // 1 to 8 write no EXIF at all.
    if (f.orientation >= 1 && f.orientation <= 8) {
        ExifData* exif = exif_data_new();
        exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_MOTOROLA);
        ExifEntry* entry = exif_entry_new();
        // The entry joins its directory before being initialised, because libexif finds the data's
        // byte order through the parent. The directory takes its own reference, so ours is
        // released below.
        exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
        exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
        exif_set_short(entry->data, EXIF_BYTE_ORDER_MOTOROLA, ExifShort(f.orientation));
        exif_entry_unref(entry);
        unsigned char* data = nullptr;
        unsigned int length = 0;
        exif_data_save_data(exif, &data, &length);
        // The saved data already begins with the Exif identifier, so it is the APP1 payload as it
        // stands.
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, data, length);
        std::free(data);
        exif_data_unref(exif);
    }
    std::vector<unsigned char> row(size_t(f.width) * f.channels);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and gives the row's
    // offset: row 2 of a 10 pixel wide RGB image starts at sample 60.
    while (cinfo.next_scanline < cinfo.image_height) {
        const size_t at = size_t(cinfo.next_scanline) * row.size();
        std::copy(f.samples.begin() + long(at), f.samples.begin() + long(at + row.size()),
                  row.begin());
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<unsigned char> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}
