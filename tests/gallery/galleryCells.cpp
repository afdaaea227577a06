#include "galleryCells.h"

#include <gtest/gtest.h>

const GalleryCell galleryCells[19] = {
    {0, 0, "arc", CellKind::Filled},
    {1, 0, "circle + outline", CellKind::Filled},
    {2, 0, "circle, noFill", CellKind::Stroked},
    {3, 0, "rect, noFill", CellKind::Stroked},
    {0, 1, "line, width 1 to 16", CellKind::Stroked},
    {1, 1, "polyline, mitre joins", CellKind::Stroked},
    {2, 1, "triangles", CellKind::Stroked},
    {3, 1, "star, non-zero fill", CellKind::Filled},
    {0, 2, "curve (Catmull-Rom)", CellKind::Stroked},
    {1, 2, "bezier", CellKind::Stroked},
    {2, 2, "clipping group", CellKind::Filled},
    {3, 2, "pushMatrix, two levels", CellKind::Filled},
    {0, 3, "rotate", CellKind::Filled},
    {1, 3, "scale(2)", CellKind::Filled},
    {2, 3, "text, then a shape", CellKind::Filled},
    {3, 3, "text, noFill", CellKind::Hairline},
    {0, 4, "clipRect, clip to a star, inverse", CellKind::Filled},
    {1, 4, "image", CellKind::Filled},
    {2, 4, "caps, joins, dashes", CellKind::Stroked},
};

namespace {

Agreement compareRows(const Image& screen, const Image& document, const GalleryCell& cell, int top,
                      int bottom) {
    const int x0 = cell.column * galleryCellWidth + galleryCellMargin;
    const int x1 = (cell.column + 1) * galleryCellWidth - galleryCellMargin;
    const int y0 = cell.row * galleryCellHeight;
    return compareRegion(screen, document, galleryBackdrop, x0, y0 + top, x1, y0 + bottom);
}

} // namespace

Agreement compareCell(const Image& screen, const Image& document, const GalleryCell& cell) {
    return compareRows(screen, document, cell, galleryLabelStrip,
                       galleryCellHeight - galleryCellMargin);
}

Agreement compareLabel(const Image& screen, const Image& document, const GalleryCell& cell) {
    return compareRows(screen, document, cell, galleryCellMargin, galleryLabelStrip);
}

double screenOverlapBar(CellKind kind) {
    switch (kind) {
    case CellKind::Filled:
        return 0.95;
    case CellKind::Stroked:
        return 0.9;
    case CellKind::Hairline:
        break;
    }
    return 0.8;
}

void expectWindowAgrees(const Agreement& cell, const Agreement& label, CellKind kind) {
    EXPECT_GT(cell.screenPixels, 0) << "nothing on screen";
    EXPECT_GE(cell.overlap(), screenOverlapBar(kind));
    EXPECT_GE(cell.withinPixel(), screenWithinPixelBar)
        << "window " << cell.screenWithinPixel() << ", document " << cell.fileWithinPixel();
    // Pixels both cover are mostly inside an area, but mostly the edges of
    // a stroke, which in a document are partly background: a stroke's colour
    // is held by its core, within a pixel of each of the window's pixels.
    if (kind == CellKind::Filled) {
        EXPECT_GE(cell.colourAgreement(), screenColourBar);
    }
    EXPECT_GE(cell.colourWithinPixel(), screenColourWithinPixelBar);
    // The label is the same text from the same outlines in both. Its
    // colour is the cells' business: a document's 13 pixel glyphs are
    // mostly antialiased edge, seldom in the label's full colour.
    EXPECT_GT(label.screenPixels, 0) << "no label on screen";
    EXPECT_GE(label.withinPixel(), screenWithinPixelBar)
        << "label: window " << label.screenWithinPixel() << ", document "
        << label.fileWithinPixel();
}

const char* kindName(CellKind kind) {
    switch (kind) {
    case CellKind::Filled:
        return "filled";
    case CellKind::Stroked:
        return "stroked";
    case CellKind::Hairline:
        break;
    }
    return "hairline";
}
