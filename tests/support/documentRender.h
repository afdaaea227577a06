#pragma once

// SVG, PostScript and EPS files rendered by their own formats' readers, at
// one pixel a unit, into the images the PDF's render gives.

#include "pdfRender.h"

#include <string>
#include <vector>

struct Rendering {
    std::vector<Image> pages;
    // Why the reader gave no pages or what it complained of; empty when it
    // rendered the document without a word.
    std::string failure;

    bool ok() const { return failure.empty(); }
};

// With rsvg-convert: one page, a user unit to a pixel.
Rendering renderSvg(const std::string& path);

enum class PostScriptKind { document, encapsulated };

// With Ghostscript at 72 dpi, every page; an encapsulated file is cropped
// to its bounding box, as a page placing it would.
Rendering renderPostScript(const std::string& path, PostScriptKind kind = PostScriptKind::document);
