#include "readDocument.h"

#include "pngFile.h"
#include "process.h"
#include "scratch.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <sstream>

namespace {

// The program's file as execve needs it, found along PATH.
std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

// Where a reader runs and how it names the file: in the file's folder, by
// the file's own name, so that no reader meets a path near PATH_MAX, as the
// canvas writes them; "./" keeps a name from being taken for an option.
struct Place {
    std::string folder, name;
};

Place placeOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", "./" + path};
    return {slash == 0 ? "/" : path.substr(0, slash), "./" + path.substr(slash + 1)};
}

// Runs a reader to completion, given the file on its standard input or
// not: "" when it exited with 0 and printed nothing, as every reader does
// when all is well, else its complaint.
enum class Input { none, file };

std::string runReader(const std::string& path, std::vector<std::string> argv,
                      Input input = Input::none) {
    const std::string program = findProgram(argv[0]);
    if (program.empty())
        return argv[0] + " is not on the PATH";
    argv[0] = program;
    const Place place = placeOf(path);
    ChildProcess child;
    if (!child.start(argv, place.folder, {}, input == Input::file ? place.name : ""))
        return "could not start " + program;
    const int status = child.waitForExit(hangCeilingMs);
    const std::string said = (child.out() + child.err()).substr(0, 400);
    if (status < 0)
        return path + ": " + program + " did not exit normally within " +
               std::to_string(hangCeilingMs) + " ms";
    if (status != 0)
        return path + ": " + program + " exited with status " + std::to_string(status) + ": " +
               said;
    if (!said.empty())
        return path + ": " + program + " said: " + said;
    return std::string();
}

// Appends the PNG at png to the document's pages, or says why it could not.
bool addPage(Document& document, const std::string& png) {
    PngFile page = readPngFile(png);
    if (!page.ok()) {
        document.fault = "the rendered page " + png + " did not read back: " + page.error;
        return false;
    }
    document.pages.push_back(std::move(page.image));
    return true;
}

// Every page at dpi with poppler, antialiased as a viewer shows it; at dpi
// 0 every page made and none rendered.
void readPdf(const std::string& path, double dpi, Document& document) {
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
    if (!doc || doc->pages() < 1) {
        document.fault = path + ": poppler does not read it";
        return;
    }
    poppler::page_renderer renderer;
    renderer.set_render_hints(poppler::page_renderer::antialiasing |
                              poppler::page_renderer::text_antialiasing);
    renderer.set_image_format(poppler::image::format_argb32);
    for (int n = 0; n < doc->pages(); ++n) {
        const std::unique_ptr<poppler::page> page(doc->create_page(n));
        if (!page) {
            document.fault = path + ": poppler does not read page " + std::to_string(n + 1);
            return;
        }
        if (dpi <= 0)
            continue;
        const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
        if (!image.is_valid()) {
            document.fault = path + ": poppler does not render page " + std::to_string(n + 1);
            return;
        }
        Image out;
        out.width = image.width();
        out.height = image.height();
        out.pixels.resize(static_cast<size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(
                image.const_data() + static_cast<size_t>(y) * image.bytes_per_row());
            std::copy(row, row + out.width,
                      out.pixels.begin() + static_cast<size_t>(y) * out.width);
        }
        document.pages.push_back(std::move(out));
    }
}

// rsvg-convert takes no page past 32,767 pixels a side, a limit of that
// tool's raster, not of the file's.
const int svgRasterSide = 32767;

// From the file on standard input: rsvg-convert makes a name it is given
// absolute, which would take it past PATH_MAX. With no pixels asked for, a
// page of width x height past the raster's limit is rendered fitted into
// 4,096 pixels.
void readSvg(const std::string& path, double dpi, Document& document, int width = 0,
             int height = 0) {
    ScratchDir scratch;
    // Rendered even when no pixels are asked for: rsvg-convert writes to
    // regular files only.
    const std::string png = scratch / "page.png";
    std::vector<std::string> argv = {"rsvg-convert", "--format=png", "--output=" + png};
    if (dpi > 0) {
        std::ostringstream x, y;
        x << "--dpi-x=" << dpi;
        y << "--dpi-y=" << dpi;
        argv.insert(argv.end(), {x.str(), y.str()});
    }
    const int largest = std::max(width, height);
    if (dpi <= 0 && largest > svgRasterSide) {
        const double k = 4096.0 / largest;
        argv.push_back("--width=" + std::to_string(std::max(1, int(width * k))));
        argv.push_back("--height=" + std::to_string(std::max(1, int(height * k))));
    }
    document.fault = runReader(path, argv, Input::file);
    if (document.sound() && dpi > 0)
        addPage(document, png);
}

void readPostScript(const std::string& path, bool eps, double dpi, Document& document) {
    ScratchDir scratch;
    std::vector<std::string> argv = {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"};
    if (dpi <= 0) {
        argv.push_back("-sDEVICE=nullpage");
    } else {
        // Antialiased as a viewer shows the page and as poppler renders a
        // PDF: drawn at four times the size and scaled down, for finer
        // coverage than Ghostscript's own antialiasing gives. Ghostscript
        // also widens every fill by a fraction of a pixel so thin lines
        // never drop out; the file holds no such widening (a 6 pixel ring
        // came out 5 % wider than poppler's), so it is turned off and the
        // render shows the file's own geometry.
        std::ostringstream resolution;
        resolution << "-r" << 4 * dpi;
        argv.insert(argv.end(), {"-sDEVICE=png16m", resolution.str(), "-dDownScaleFactor=4",
                                 "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
                                 "-sOutputFile=" + (scratch / "page-%d.png")});
        if (eps)
            argv.push_back("-dEPSCrop");
        argv.insert(argv.end(), {"-c", "0 0 .setfilladjust2", "-f"});
    }
    argv.push_back(placeOf(path).name);
    document.fault = runReader(path, argv);
    if (!document.sound() || dpi <= 0)
        return;
    for (int n = 1; fileExists(scratch / ("page-" + std::to_string(n) + ".png")); ++n)
        if (!addPage(document, scratch / ("page-" + std::to_string(n) + ".png")))
            return;
    if (document.pages.empty())
        document.fault = path + ": Ghostscript rendered no page";
}

void readPng(const std::string& path, double dpi, Document& document) {
    PngFile png = readPngFile(path);
    if (!png.ok())
        document.fault = path + ": " + png.error;
    else if (dpi > 0)
        document.pages.push_back(std::move(png.image));
}

} // namespace

const duoFormat allFormats[5] = {duoFormats[0].format, duoFormats[1].format, duoFormats[2].format,
                                 duoFormats[3].format, duoFormats[4].format};
static_assert(std::size(allFormats) == duoFormats.size(), "every format, once");

const char* extensionOf(duoFormat format) {
    return duoFacts(format).extension;
}

Document readDocument(const std::string& path, duoFormat format, double dpi) {
    Document document;
    switch (format) {
    case duoFormat::svg:
        readSvg(path, dpi, document);
        break;
    case duoFormat::ps:
    case duoFormat::eps:
        readPostScript(path, format == duoFormat::eps, dpi, document);
        break;
    case duoFormat::png:
        readPng(path, dpi, document);
        break;
    case duoFormat::pdf:
        readPdf(path, dpi, document);
        break;
    }
    if (!document.sound())
        document.pages.clear();
    return document;
}

std::string readerFault(const std::string& path, const ExpectedDocument& expected) {
    const std::string fault = documentFault(path, expected);
    if (!fault.empty())
        return fault;
    if (expected.format != duoFormat::svg)
        return readDocument(path, expected.format, 0).fault;
    Document document;
    readSvg(path, 0, document, expected.width, expected.height);
    return document.fault;
}
