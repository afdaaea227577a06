#include "galleryCells.h"

const GalleryCell galleryCells[16] = {
    {0, 0, "arc", CellKind::ByDesign, "arc never reaches the screen"},
    {1, 0, "circle + outline", CellKind::Filled, nullptr},
    {2, 0, "rect, corner mode", CellKind::Filled, nullptr},
    {3, 0, "rect, centre mode", CellKind::Filled, nullptr},
    {0, 1, "line, 1 to 4", CellKind::Stroked, nullptr},
    {1, 1, "line, 6 to 16", CellKind::Stroked, nullptr},
    {2, 1, "triangle, filled", CellKind::Filled, nullptr},
    {3, 1, "triangle, outline", CellKind::ByDesign, "the PDF strokes two edges, the screen three"},
    {0, 2, "curve (Catmull-Rom)", CellKind::Stroked, nullptr},
    {1, 2, "bezier", CellKind::Stroked, nullptr},
    {2, 2, "curveVertex shape", CellKind::Filled, nullptr},
    {3, 2, "bezierVertex shape", CellKind::Filled, nullptr},
    {0, 3, "concave shape", CellKind::Filled, nullptr},
    {1, 3, "clipping group", CellKind::Filled, nullptr},
    {2, 3, "circle, noFill", CellKind::ByDesign, "the screen always fills a circle"},
    {3, 3, "rect, noFill", CellKind::ByDesign, "the PDF always fills a rect"},
};

Agreement compareCell(const Image& screen, const Image& document, const GalleryCell& cell) {
    const int x0 = cell.column * galleryCellWidth + galleryCellMargin;
    const int x1 = (cell.column + 1) * galleryCellWidth - galleryCellMargin;
    const int y0 = cell.row * galleryCellHeight + galleryLabelStrip;
    const int y1 = (cell.row + 1) * galleryCellHeight - galleryCellMargin;
    return compareRegion(screen, document, galleryBackdrop, x0, y0, x1, y1);
}

double screenOverlapBar(CellKind kind) {
    return kind == CellKind::Filled ? 0.9 : 0.7;
}

const char* kindName(CellKind kind) {
    switch (kind) {
    case CellKind::Filled:
        return "filled";
    case CellKind::Stroked:
        return "stroked";
    case CellKind::ByDesign:
        break;
    }
    return "-";
}
