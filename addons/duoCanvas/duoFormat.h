#pragma once

#include <array>
#include <cstddef>
#include <string>

// Declared in duoBackend.h, which a reader of limits includes; this header
// names no cairo type, so readers of the table alone need no cairo.
class duoBackend;

// Each format's backend, defined in its own file.
const duoBackend& duoPdfBackend();
const duoBackend& duoSvgBackend();
const duoBackend& duoPostScriptBackend();
const duoBackend& duoEncapsulatedPostScriptBackend();
const duoBackend& duoPngBackend();

// The kinds of document a recording can be, chosen by the file name.
enum class duoFormat { pdf, svg, ps, eps, png };

// What a recording does differently in each format, in one row a format.
struct duoFormatFacts {
    duoFormat format;
    // What a file name ends in, after its dot, in any case.
    const char* extension;
    // What the format is called in messages: "PDF Saved...".
    const char* name;
    // Whether newPage starts a page; in the others it draws on.
    bool holdsPages;
    // How deep clipping groups nest; a push past them is refused.
    int groupDepth;
    // How cairo makes the format's surface, and all else that differs
    // between formats (duoBackend.h): its page limits among them. Every
    // vector surface streams its bytes to the file as cairo makes them, and
    // its file is whole once the surface is finished; an image is painted
    // in memory and encoded whole once the recording is complete (duoPng),
    // and the encoder's status is the file's.
    const duoBackend& (*backend)();
};

// Each group is a form drawn inside the one around it. cairo finishes them
// by recursion, on the stack, and poppler silently draws no form nested
// more than 100 deep: 64 keeps a margin below both. cairo's PostScript
// surface goes through a group's drawing again for each group around it,
// so each level about doubles the time a page takes to write: two keep a
// page within a few times its drawing. The measures are in
// docs/RELIABILITY.md.
inline constexpr int duoGroupDepth = 64;
inline constexpr int duoPostScriptGroupDepth = 2;

// In the enum's order; PDF first, the format of every name no other row
// claims, so names that recorded PDFs still do.
inline constexpr std::array<duoFormatFacts, 5> duoFormats = {{
    {duoFormat::pdf, "pdf", "PDF", true, duoGroupDepth, duoPdfBackend},
    {duoFormat::svg, "svg", "SVG", false, duoGroupDepth, duoSvgBackend},
    {duoFormat::ps, "ps", "PS", true, duoPostScriptGroupDepth, duoPostScriptBackend},
    {duoFormat::eps, "eps", "EPS", false, duoPostScriptGroupDepth,
     duoEncapsulatedPostScriptBackend},
    {duoFormat::png, "png", "PNG", false, duoGroupDepth, duoPngBackend},
}};

constexpr const duoFormatFacts& duoFacts(duoFormat format) {
    return duoFormats[static_cast<std::size_t>(format)];
}

// By the name's extension, in any case; any other name is a PDF.
duoFormat duoFormatForName(const std::string& fileName);
// Whether the name ends in "." and extension (given in lower case), in any
// case.
bool duoNameHasExtension(const std::string& fileName, const char* extension);

inline const char* duoFormatName(duoFormat format) {
    return duoFacts(format).name;
}

inline bool duoFormatHasPages(duoFormat format) {
    return duoFacts(format).holdsPages;
}

inline const duoBackend& duoBackendOf(duoFormat format) {
    return duoFacts(format).backend();
}
