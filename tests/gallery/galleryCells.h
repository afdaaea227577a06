#pragma once

// The gallery's grid as its tests compare it: what each cell draws, and how
// closely the window and a document must agree over it.

#include "agreement.h"
#include "pdfRender.h"

// 4 x 5 cells of 256 x 192, a label strip along the top of each. The strip
// and the cell's shapes are compared apart, so that a label drawn wrong is
// not lost in a large shape, and a 2 pixel margin round the cell is left
// out.
const int galleryCellWidth = 256;
const int galleryCellHeight = 192;
const int galleryLabelStrip = 24;
const int galleryCellMargin = 2;
// The gallery's window, its five rows of cells.
const int galleryWindowHeight = 5 * galleryCellHeight;

// A pixel is covered when some channel is 64 from the background: about
// half coverage for the gallery's colours, so antialiased edges count as the
// screen's hard edges do.
const Backdrop galleryBackdrop{40, 40, 40, 64};

// What a cell is mostly made of, which sets how closely its pixels can
// agree: every edge of a shape is antialiased in a document and hard on
// screen, and the thinner the drawing, the more of it is edge.
enum class CellKind {
    Filled,  // areas
    Stroked, // strokes 4 pixels wide or more
    Hairline // outlines of text, 2 pixels wide
};

struct GalleryCell {
    int column, row;
    const char* name;
    CellKind kind;
};

extern const GalleryCell galleryCells[19];

// The cell's shapes, below its label strip.
Agreement compareCell(const Image& screen, const Image& document, const GalleryCell& cell);
// The cell's label strip.
Agreement compareLabel(const Image& screen, const Image& document, const GalleryCell& cell);

// The least overlap (intersection over union) a cell of the kind needs
// between the window and a document.
double screenOverlapBar(CellKind kind);

// The least share of each side's covered pixels that the other covers
// within a pixel, in every cell and every label strip.
const double screenWithinPixelBar = 0.98;

// In a filled cell, where the window and a document both cover a pixel,
// this share or more of those pixels are in the same colour (and in any
// cell but a hairline's, where two documents both cover one).
const double screenColourBar = 0.9;
// The least share of the window's covered pixels in a cell with a pixel of
// their colour in the document within a pixel.
const double screenColourWithinPixelBar = 0.98;

// Holds a cell's shapes and its label, as the window shows them, to the
// bars above against a document's.
void expectWindowAgrees(const Agreement& cell, const Agreement& label, CellKind kind);

const char* kindName(CellKind kind);
