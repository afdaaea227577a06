#pragma once

// The gallery's grid as its tests compare it: which cells mean the same
// drawing on screen and in a document, and how closely they must agree.

#include "agreement.h"
#include "pdfRender.h"

// 4 x 4 cells of 256 x 192, a label strip along the top of each. The strip
// holds text, bitmap on screen and outlines in the documents, so it is left
// out, and so is a 2 pixel margin round the cell.
const int galleryCellWidth = 256;
const int galleryCellHeight = 192;
const int galleryLabelStrip = 24;
const int galleryCellMargin = 2;

// A pixel is covered when some channel is 64 from the background: about
// half coverage for the gallery's colours, so antialiased edges count as the
// screen's hard edges do.
const Backdrop galleryBackdrop{40, 40, 40, 64};

// How a cell's drawing shows on screen next to a document's: Filled and
// Stroked cells mean the same drawing in both, ByDesign ones do not.
enum class CellKind { Filled, Stroked, ByDesign };

struct GalleryCell {
    int column, row;
    const char* name;
    CellKind kind;
    const char* why; // for the cells that differ by design
};

extern const GalleryCell galleryCells[16];

// The cell's shapes, below its label strip.
Agreement compareCell(const Image& screen, const Image& document, const GalleryCell& cell);

// The least overlap a cell of the kind needs between the window and a
// document: the window's hard edges and the documents' antialiased ones
// differ most along thin strokes.
double screenOverlapBar(CellKind kind);

// Where the window and a document both cover a pixel, this share or more
// of those pixels are in the same colour.
const double screenColourBar = 0.9;

const char* kindName(CellKind kind);
