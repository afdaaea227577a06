#pragma once

// The stroke-style kinds of both parity tables, drawn through either the
// canvas's calls or the kit's (parityCells.cpp, kitCells.cpp): one drawing,
// so the two tables style alike. Calls names each call for its side:
// pushStyle, popStyle, cap, join, miterLimit, dash, translucent, polyline
// and circle.

#include "parityCells.h"

#include <algorithm>
#include <vector>

inline const Kind strokeStyleKinds[] = {
    Kind::capButt,      Kind::capRound,    Kind::capSquare,        Kind::joinMiter,
    Kind::joinRound,    Kind::joinBevel,   Kind::miterLimit,       Kind::dashedZigzag,
    Kind::dashedCircle, Kind::dottedRound, Kind::dashedTranslucent};
// Every cap and join thin and wide; the wide ones reach 12 past their
// points, so the mitres and caps stay inside the cell unscaled.
inline const float strokeStyleWidths[] = {1, 12};
inline const Transform strokeStyleTransforms[] = {Transform::identity, Transform::rotate30};
// Dashes are in drawing units, so they are scaled too.
inline const Transform dashTransforms[] = {Transform::identity, Transform::rotate30,
                                           Transform::scale2};

inline bool isStrokeStyleKind(Kind kind) {
    return kind >= Kind::capButt && kind <= Kind::dashedTranslucent;
}
inline bool isDashKind(Kind kind) {
    return kind >= Kind::dashedZigzag && kind <= Kind::dashedTranslucent;
}

// Around (x, y), about 24 pixels across, outlined at lineWidth, each style
// set inside a pushed style.
template <class Calls>
void drawStrokeStyleKind(Calls& c, Kind kind, float x, float y, float lineWidth) {
    const float line[][2] = {{x - 10, y - 6}, {x + 10, y + 6}};
    // A turn of about 80 degrees: mitred well within the limit of 10.
    const float corner[][2] = {{x - 11, y + 8}, {x, y - 6}, {x + 11, y + 8}};
    // Two turns of 28 degrees: 1 / sin(14 degrees) = 4.13 half-widths to
    // the tip, so the left one, limited to 3.5, is bevelled and the right
    // one, limited to 5, mitred.
    const float sharpLeft[][2] = {{x - 9, y + 14}, {x - 6, y + 2}, {x - 3, y + 14}};
    const float sharpRight[][2] = {{x + 3, y + 14}, {x + 6, y + 2}, {x + 9, y + 14}};
    const float zigzag[][2] = {
        {x - 12, y + 6}, {x - 6, y - 6}, {x, y + 6}, {x + 6, y - 6}, {x + 12, y + 6}};
    c.pushStyle();
    switch (kind) {
    case Kind::capButt:
    case Kind::capRound:
    case Kind::capSquare:
        c.cap(kind == Kind::capButt    ? OF_LINE_CAP_BUTT
              : kind == Kind::capRound ? OF_LINE_CAP_ROUND
                                       : OF_LINE_CAP_SQUARE);
        c.polyline(line, 2, false);
        break;
    case Kind::joinMiter:
    case Kind::joinRound:
    case Kind::joinBevel:
        c.join(kind == Kind::joinMiter   ? OF_LINE_JOIN_MITER
               : kind == Kind::joinRound ? OF_LINE_JOIN_ROUND
                                         : OF_LINE_JOIN_BEVEL);
        c.polyline(corner, 3, false);
        break;
    case Kind::miterLimit:
        c.miterLimit(3.5f);
        c.polyline(sharpLeft, 3, false);
        c.miterLimit(5);
        c.polyline(sharpRight, 3, false);
        break;
    case Kind::dashedZigzag:
        // Through the corners, started a little into the pattern.
        c.dash({6, 3}, 1);
        c.polyline(zigzag, 5, false);
        break;
    case Kind::dashedCircle:
        c.dash({5, 3}, 0);
        c.circle(x, y, 10);
        break;
    case Kind::dottedRound:
        // Dots a width and a half apart, centre to centre.
        c.cap(OF_LINE_CAP_ROUND);
        c.dash({0, std::max(4.0f, 1.5f * lineWidth)}, 0);
        c.polyline(zigzag, 5, false);
        break;
    case Kind::dashedTranslucent:
        // Round caps over the gaps, overlapping the next dash's: the
        // stroke still blends once.
        c.translucent();
        c.cap(OF_LINE_CAP_ROUND);
        c.join(OF_LINE_JOIN_ROUND);
        c.dash({6, 2}, 0);
        c.polyline(zigzag, 5, false);
        break;
    default:
        break;
    }
    c.popStyle();
}
