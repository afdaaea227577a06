#pragma once

// The parity table's cells: every kind of drawing, filled or not, at two
// line widths, under each transform, each in a region of its own of one of
// a few window-sized frames.

#include "duoCanvas.h"

#include <string>
#include <vector>

enum class Kind {
    rect,
    circle,
    strokedCircle,
    ellipse,
    strokedEllipse,
    arc,
    line,
    triangle,
    bezier,
    curve,
    concaveShape,
    starShape,
    curveVertexShape,
    bezierVertexShape,
    text,
    clippingGroup,
    negativeCircle,
    turtleHexagon,
    translateBetweenVertices,
    bezierVertexFirst,
    vertexThenCurveVertices,
    curveVerticesThenVertex,
    // Round shapes reaching far across the page, each alone on its frame.
    hugeCircle,
    hugeEllipse,
    scaledCircle,
    scaledEllipse,
    // What only the kit's own calls draw (kitCells.h).
    kitTranslateThenCanvasRect,
    hexagon,
    pushPopStyle,
    opaqueTranslucent,
    blendedOverlap,
    hugeAndNegative,
    oddPushPop,
    clearMidFrame,
    bitmapString,
};

enum class Transform { identity, nestedPushPop, rotate30, scale2, textFirst };

struct Cell {
    Kind kind;
    bool filled;
    float lineWidth;
    Transform transform;
    // Where on its frame the cell lies: [x0, x0 + cellWidth) x [y0, ...).
    int frame, x0, y0;

    std::string name() const;
};

// 3 x 2 cells a frame: room for the widest drawing, the star's mitred
// points at twice the size with a 16 pixel stroke, inside its own cell.
const int cellWidth = 106;
const int cellHeight = 120;
const int cellsPerFrame = 6;

// Every kind x fill x width x transform, laid out frame by frame.
const std::vector<Cell>& parityCells();
int parityFrameCount();
// How many frames the cells lie on.
int parityFramesOf(const std::vector<Cell>& cells);

const char* kindName(Kind kind);

// The kinds that reach across the whole frame, so that no other cell can
// share it.
bool spansFrame(Kind kind);

// The drawing of a kind around (x, y) through the canvas, about 24 pixels
// across but for the kinds that span the frame: the same numbers whatever
// transform is in force, at the line width the canvas was given.
void drawKind(duoCanvas& canvas, Kind kind, float x, float y, float lineWidth);

// The page's and the window's background, and the drawing's colours: each
// far from the background in some channel and from each other in hue, so a
// pixel of the wrong one is no blend of the right one with the background.
struct Colour {
    int r, g, b;
};
const Colour backgroundColour{24, 24, 32};
const Colour fillColour{250, 150, 40};
const Colour strokeColour{60, 200, 250};
const Colour textColour{120, 240, 120};

// Draws the frame's cells through the canvas, on screen and, while a
// recording is open, into the file.
void drawFrame(duoCanvas& canvas, int frame);
