#include "duoBackend.h"

#include "duoAtomicFile.h"
#include "duoPage.h"
#include "kitMath.h"

#include <cairo-ps.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Ghostscript refuses a PostScript page past about 2^19 points a side
// ("/configurationerror in --setpagedevice--", docs/RELIABILITY.md), so no
// reader would open the file. An EPS sets no page device and is read at
// any size cairo takes.
const double maxPostScriptSide = 1 << 19;

// What PostScript cannot draw (any colour with alpha) cairo draws as an
// image of the area it covers, with all that is drawn there, at 300 pixels
// an inch: its time grows with its pixels, and one wider than cairo's
// images fails the recording. On larger pages the resolution is lowered so
// that such an image has at most 2^22 pixels (a US letter page at 210 ppi,
// A5 at 295) and at most duoCairoImageSide a side; the times are in
// docs/RELIABILITY.md.
const double fallbackPixelsPerInch = 300.0;
const double maxFallbackPixels = 4194304.0;

// The part of fallbackPixelsPerInch that PostScript's images for alpha
// take on a page of this size.
double fallbackScale(double width, double height) {
    const double dots = fallbackPixelsPerInch / kit::pointsPerInch;
    const double scale = std::sqrt(maxFallbackPixels / (width * height)) / dots;
    return std::min({1.0, scale, duoCairoImageSide / (std::max(width, height) * dots)});
}

// The resolution of PostScript's images for alpha on a page of this size:
// set for every page, as the surface keeps the last page's for the next.
void setFallbackResolution(cairo_surface_t* surface, double width, double height) {
    const double pixelsPerInch = fallbackPixelsPerInch * fallbackScale(width, height);
    cairo_surface_set_fallback_resolution(surface, pixelsPerInch, pixelsPerInch);
}

// cairo writes each page to a scratch file of its own (tmpfile(), in the
// system's temporary folder whatever TMPDIR says) and copies it into the
// document at the end. When that file system fills up, cairo 1.16 reports
// nothing as long as the page fitted its stdio buffer (the document then
// lacks the page) and, when the first refused write falls inside the
// compressed data of an image for alpha, frees that image's stream twice
// and aborts the process (docs/RELIABILITY.md). A failure that comes
// before any image is reported cleanly, so a page is handed over only when
// the scratch file's file system has room for every image a page of its
// size may hold: its pixels at the fallback resolution, three bytes each,
// in ASCII85's five for four, and a margin for the rest.
const double scratchMarginBytes = 1 << 16;

double scratchBytesForPage(double width, double height) {
    const double pixelsPerPoint =
        fallbackPixelsPerInch / kit::pointsPerInch * fallbackScale(width, height);
    return width * height * pixelsPerPoint * pixelsPerPoint * 3 * 5 / 4 + scratchMarginBytes;
}

// Why the scratch file cannot take a page of width x height, or "".
std::string scratchRoomProblem(double width, double height) {
    std::FILE* scratch = std::tmpfile();
    if (scratch == nullptr)
        return std::string("cairo's scratch file cannot be made in the temporary folder: ") +
               std::strerror(errno);
    struct statvfs room;
    const bool measured = fstatvfs(fileno(scratch), &room) == 0;
    const int error = errno;
    std::fclose(scratch);
    if (!measured)
        return std::string("the room for cairo's scratch file cannot be measured: ") +
               std::strerror(error);
    const double free = double(room.f_bavail) * double(room.f_frsize);
    const double needed = scratchBytesForPage(width, height);
    if (free >= needed)
        return std::string();
    char text[200];
    std::snprintf(text, sizeof text,
                  "the temporary folder has %.0f bytes free for cairo's scratch file, and a "
                  "page of this size may need %.0f",
                  free, needed);
    return text;
}

// Passes the document through to its file, counting its pages: a page
// cairo lost in its scratch file is missing from the file with no error
// said, while the header gives the number shown. It also mends the
// header's %%BoundingBox, which should enclose every page: on pages of
// more than one size cairo 1.16 writes one of the smallest page's width and
// the first page's height (pages of 200 x 150 then 120 x 240 gave "0 0 120
// 150"). Every page is painted whole with the background, so the
// document's box is the widest width and tallest height of its pages.
class PageCount {
  public:
    explicit PageCount(duoAtomicFile& file) : file(file) {}

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
        auto* self = static_cast<PageCount*>(closure);
        std::string out;
        out.reserve(length);
        for (unsigned int i = 0; i < length; ++i)
            self->take(static_cast<char>(data[i]), out);
        return duoAtomicFile::write(&self->file, reinterpret_cast<const unsigned char*>(out.data()),
                                    static_cast<unsigned int>(out.size()));
    }

    // A page of width x height points, the first or a later one.
    void sized(double width, double height) {
        if (widest > 0 && (width != widest || height != tallest))
            bMixedSizes = true;
        widest = std::max(widest, width);
        tallest = std::max(tallest, height);
    }

    // Whether every page the header counts is in the document.
    bool whole() const { return declared >= 0 && found == declared; }

  private:
    // Only the start of each line is kept: the comments counted are short.
    // A line that may be the header's box is held back until it ends.
    void take(char c, std::string& out) {
        if (c == '\n') {
            if (!held.empty()) {
                const bool box = held.size() >= boxLength;
                out += box && bMixedSizes ? mendedBox() : held;
                bBoxSeen = bBoxSeen || box;
                held.clear();
            }
            out += c;
            if (line.compare(0, 9, "%%Pages: ") == 0)
                declared = std::atoi(line.c_str() + 9);
            else if (line.compare(0, 8, "%%Page: ") == 0)
                ++found;
            line.clear();
            return;
        }
        if (line.size() < 24)
            line += c;
        const bool wholeLineHeld = held.size() + 1 == line.size();
        if (!bBoxSeen &&
            (held.size() >= boxLength || (wholeLineHeld && c == boxComment[held.size()]))) {
            held += c;
            return;
        }
        out += held;
        held.clear();
        out += c;
    }

    std::string mendedBox() const {
        char box[96];
        std::snprintf(box, sizeof box, "%s0 0 %.0f %.0f", boxComment, std::ceil(widest),
                      std::ceil(tallest));
        return box;
    }

    static constexpr const char* boxComment = "%%BoundingBox: ";
    static constexpr size_t boxLength = 15;

    duoAtomicFile& file;
    std::string line, held;
    int declared = -1, found = 0;
    double widest = 0, tallest = 0;
    bool bMixedSizes = false, bBoxSeen = false;
};

const cairo_user_data_key_t pageCountKey = {};

void destroyPageCount(void* count) {
    delete static_cast<PageCount*>(count);
}

// PostScript and EPS: the same surface, an EPS with no page device.
class PostScriptBackend : public duoBackend {
  public:
    explicit PostScriptBackend(bool encapsulated)
        : duoBackend({encapsulated ? duoCairoPageSide : maxPostScriptSide}),
          encapsulated(encapsulated) {}

    std::string sizeOnSurface(const duoPage& page, double& width, double& height,
                              double& perPoint) const override {
        const std::string refused = duoBackend::sizeOnSurface(page, width, height, perPoint);
        if (!refused.empty())
            return refused;
        if (width > limits().side || height > limits().side)
            return "a PostScript page of " + duoSizeText(width, height) +
                   " points is larger than " + std::to_string(static_cast<long>(limits().side)) +
                   " points a side, the most Ghostscript takes";
        return std::string();
    }

    cairo_surface_t* create(duoAtomicFile& file, const duoPage&, double width,
                            double height) const override {
        PageCount* count = new PageCount(file);
        cairo_surface_t* surface =
            cairo_ps_surface_create_for_stream(PageCount::write, count, width, height);
        if (cairo_surface_set_user_data(surface, &pageCountKey, count, destroyPageCount) !=
            CAIRO_STATUS_SUCCESS)
            delete count; // a surface in error, which writes nothing
        else
            count->sized(width, height);
        cairo_ps_surface_restrict_to_level(surface, CAIRO_PS_LEVEL_3);
        cairo_ps_surface_set_eps(surface, encapsulated);
        setFallbackResolution(surface, width, height);
        return surface;
    }

    void setPageSize(cairo_surface_t* surface, double width, double height) const override {
        cairo_ps_surface_set_size(surface, width, height);
        setFallbackResolution(surface, width, height);
        if (auto* count =
                static_cast<PageCount*>(cairo_surface_get_user_data(surface, &pageCountKey)))
            count->sized(width, height);
    }

    std::string cannotShowPage(double width, double height) const override {
        return scratchRoomProblem(width, height);
    }

    cairo_status_t finish(cairo_surface_t* surface, duoAtomicFile& file,
                          bool drawn) const override {
        const cairo_status_t status = duoBackend::finish(surface, file, drawn);
        const auto* count =
            static_cast<const PageCount*>(cairo_surface_get_user_data(surface, &pageCountKey));
        if (status == CAIRO_STATUS_SUCCESS && count != nullptr && !count->whole())
            return CAIRO_STATUS_TEMP_FILE_ERROR;
        return status;
    }

  private:
    const bool encapsulated;
};

} // namespace

const duoBackend& duoPostScriptBackend() {
    static const PostScriptBackend backend(false);
    return backend;
}

const duoBackend& duoEncapsulatedPostScriptBackend() {
    static const PostScriptBackend backend(true);
    return backend;
}
