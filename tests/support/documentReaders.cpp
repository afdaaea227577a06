/*
 * Puts a written document through a program or library that reads its format, and reports trouble
 * as text, with an empty string for success. readerFault starts with documentFault and goes on to
 * an outside program, for SVG, PS and EPS, only when that finds nothing. renderDocument brings the
 * formats to one Image type: PDF directly, SVG and PostScript by way of a temporary PNG, and PNG
 * by decoding the file itself. Shell commands go through runReader, which executes them from the
 * document's folder.
 */
#include "documentReaders.h"

#include "process.h"
#include "scratch.h"

#include <iterator>

namespace {

std::string quoted(const std::string& path) {
    // Inside single quotes the shell takes everything literally except a quote, so the string is
    // closed, the quote escaped and the string reopened: it's becomes 'it'\''s'.
    std::string q = "'";
    for (char c : path)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A reader's verdict: it exited with 0 and printed nothing. It runs in the
// file's folder, given the file's own name (or, rsvg-convert, which makes
// the name absolute, the bytes): neither reader takes a path near PATH_MAX,
// as the canvas does.
std::string runReader(const std::string& path, const std::string& command) {
    // The slash is kept, so /a.ps gives the folder / and not an empty name.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // Starting at -1 means a command whose status is not filled in counts as failed.
    int status = -1;
    const std::string said =
        runCommand("cd " + quoted(folder) + " && " + command + " 2>&1", &status);
    if (status != 0 || !said.empty())
        return path + ": " + command.substr(0, command.find(' ')) + " exited with " +
               std::to_string(status) + ": " + said.substr(0, 400);
    return "";
}

std::string fileName(const std::string& path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

// -q matters to the verdict: Ghostscript's startup banner would count as a complaint.
const char ghostscript[] = "gs -dSAFER -dBATCH -dNOPAUSE -q";

} // namespace

const duoFormat allFormats[5] = {duoFormats[0].format, duoFormats[1].format, duoFormats[2].format,
                                 duoFormats[3].format, duoFormats[4].format};
static_assert(std::size(allFormats) == duoFormats.size(), "every format, once");

const char* extensionOf(duoFormat format) {
    return duoFacts(format).extension;
}

std::string readerFault(const std::string& path, const ExpectedDocument& expected) {
    const std::string fault = documentFault(path, expected);
    if (!fault.empty())
        return fault;
    switch (expected.format) {
    case duoFormat::svg:
        return runReader(path, "rsvg-convert <" + quoted(fileName(path)) + " >/dev/null");
    case duoFormat::ps:
    case duoFormat::eps:
        return runReader(path,
                         std::string(ghostscript) + " -sDEVICE=nullpage " + quoted(fileName(path)));
    case duoFormat::pdf:
    case duoFormat::png:
        break;
    }
    return "";
}

Image renderDocument(const std::string& path, duoFormat format, int page, std::string* fault) {
    Image image;
    std::string why;
    std::string png = path;
    ScratchDir scratch;
    if (format == duoFormat::pdf) {
        image = renderPdfPage(path, 72, page);
        if (image.empty())
            why = path + ": poppler does not render it";
    } else {
        if (format != duoFormat::png) {
            png = scratch / "render.png";
            // Ghostscript counts pages from 1, so page 0 is asked for as first and last page 1.
            // The SVG command does not use page.
            std::string command;
            if (format == duoFormat::svg)
                command = "rsvg-convert -o " + quoted(png) + " <" + quoted(fileName(path));
            else
                // Antialiased as poppler renders, the one page, an EPS on a
                // page of its bounding box.
                command = std::string(ghostscript) +
                          " -sDEVICE=pngalpha -r72 -dTextAlphaBits=4 -dGraphicsAlphaBits=4" +
                          " -dFirstPage=" + std::to_string(page + 1) +
                          " -dLastPage=" + std::to_string(page + 1) +
                          (format == duoFormat::eps ? " -dEPSCrop" : "") + " -o " + quoted(png) +
                          " " + quoted(fileName(path));
            why = runReader(path, command);
        }
        if (why.empty())
            why = decodePng(png, image.width, image.height, image.pixels);
        if (!why.empty())
            image = Image();
    }
    // Written on success too, so text left in the caller's string is cleared.
    if (fault)
        *fault = why;
    return image;
}
