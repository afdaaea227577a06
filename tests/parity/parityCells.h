#pragma once

// The parity table's cells: every kind of drawing, filled or not, at two
// line widths, under each transform, each in a region of its own of one of
// a few window-sized frames.

#include "duoCanvas.h"

#include <cmath>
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
    // Translucent, blended: drawings whose own stroke overlaps itself,
    // which must blend once there as the file's do.
    crossingOutline,
    scribble,
    thereAndBack,
    longArc,
    wideRect,
    translucentText,
    negativeCircle,
    turtleHexagon,
    translateBetweenVertices,
    bezierVertexFirst,
    vertexThenCurveVertices,
    curveVerticesThenVertex,
    // Clipping, through the canvas and the kit alike (clipCells.h).
    clipRect,
    clipCircle,
    clipStar,
    nestedClips,
    inverseClip,
    unionClip,
    clippedTranslucentStroke,
    // Stroke styles, through the canvas and the kit alike
    // (strokeStyleCells.h).
    capButt,
    capRound,
    capSquare,
    joinMiter,
    joinRound,
    joinBevel,
    miterLimit,
    dashedZigzag,
    dashedCircle,
    dottedRound,
    dashedTranslucent,
    // Images (parityImages.h): a photo scaled and turned, pixel art drawn
    // unsmoothed, a translucent image over shapes, a tinted photo.
    photoImage,
    pixelArtImage,
    translucentImage,
    tintedImage,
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
    // Today's spellings of the kit's (kitCells.h).
    roundedRect,
    bitmapHighlight,
    // Today's geometry types, drawn through the kit's devices (kitCells.h).
    pathWithHole,
    polylineOutline,
    evenOddPath,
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

// The kinds drawn under every transform, filled or not, at each line
// width; the kit's table draws all but the clipping group.
inline const Kind parityKinds[] = {Kind::rect,
                                   Kind::circle,
                                   Kind::strokedCircle,
                                   Kind::ellipse,
                                   Kind::strokedEllipse,
                                   Kind::arc,
                                   Kind::line,
                                   Kind::triangle,
                                   Kind::bezier,
                                   Kind::curve,
                                   Kind::concaveShape,
                                   Kind::starShape,
                                   Kind::curveVertexShape,
                                   Kind::bezierVertexShape,
                                   Kind::text,
                                   Kind::clippingGroup,
                                   Kind::negativeCircle,
                                   Kind::turtleHexagon,
                                   Kind::translateBetweenVertices,
                                   Kind::bezierVertexFirst,
                                   Kind::vertexThenCurveVertices,
                                   Kind::curveVerticesThenVertex};

// The axes both tables lay each kind out on (kitCells.cpp too): the
// transforms and line widths, those of the translucent kinds, which change
// a stroke's width on the device and turn its joins at a width that
// overlaps their sharp turns and one that overlaps their whole, and the
// round shapes that span the page.
inline const Transform parityTransforms[] = {Transform::identity, Transform::nestedPushPop,
                                             Transform::rotate30, Transform::scale2,
                                             Transform::textFirst};
inline const float parityLineWidths[] = {1, 8};
inline const Transform translucentTransforms[] = {Transform::identity, Transform::rotate30,
                                                  Transform::scale2};
inline const float translucentWidths[] = {3, 8};
inline const Kind imageKinds[] = {Kind::photoImage, Kind::pixelArtImage, Kind::translucentImage,
                                  Kind::tintedImage};
inline const Kind spanningKinds[] = {Kind::hugeCircle, Kind::hugeEllipse, Kind::scaledCircle,
                                     Kind::scaledEllipse};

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

// The translucent kinds' alpha, and what they are drawn with: their
// points, around (0, 0) and about 24 pixels across, for the polylines;
// the long arc's angles in radians, more than a turn apart; the rect's
// height, under each line width.
const int translucentAlpha = 128;
struct Polyline {
    const float (*points)[2];
    int count;
    bool closed;
};
Polyline translucentPolyline(Kind kind);
const double longArcFrom = 0.3, longArcTo = 0.3 + 2 * M_PI + 1.5;
const float wideRectHeight = 2;

// The tinted image's colour.
const Colour tintColour{250, 170, 90};

// Whether the kind is drawn translucent and blended.
bool isTranslucentKind(Kind kind);

// Draws the frame's cells through the canvas, on screen and, while a
// recording is open, into the file.
void drawFrame(duoCanvas& canvas, int frame);
