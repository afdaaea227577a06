#pragma once

// The clipping kinds of both parity tables, drawn through either the
// canvas's calls or the kit's (parityCells.cpp, kitCells.cpp): one
// drawing, so the two tables clip alike. Calls names each call for its
// side: push, pop, clipRect, beginClip, endClip, circle, rect, line, star,
// translucent (the colour made see-through and blended) and scribble.

#include "parityCells.h"

inline const Kind clipKinds[] = {Kind::clipRect,
                                 Kind::clipCircle,
                                 Kind::clipStar,
                                 Kind::nestedClips,
                                 Kind::inverseClip,
                                 Kind::unionClip,
                                 Kind::clippedTranslucentStroke};
inline const Transform clipTransforms[] = {Transform::identity, Transform::rotate30,
                                           Transform::scale2};

inline bool isClipKind(Kind kind) {
    return kind >= Kind::clipRect && kind <= Kind::clippedTranslucentStroke;
}

// Around (x, y), about 26 pixels across, each clip made inside a push, and
// a mark after the pop that no clip may reach.
template <class Calls> void drawClipKind(Calls& c, Kind kind, float x, float y) {
    c.push();
    switch (kind) {
    case Kind::clipRect:
        c.clipRect(x - 10, y - 7, 20, 14);
        c.circle(x, y, 13);
        c.line(x - 14, y - 12, x + 14, y + 12);
        break;
    case Kind::clipCircle:
        c.beginClip(false);
        c.circle(x, y, 10);
        c.endClip();
        c.rect(x - 13, y - 13, 26, 26);
        c.line(x - 14, y + 12, x + 14, y - 12);
        break;
    case Kind::clipStar:
        // Self-crossing: by the non-zero rule its centre is inside.
        c.beginClip(false);
        c.star(x, y, 13);
        c.endClip();
        c.rect(x - 13, y - 13, 26, 26);
        break;
    case Kind::nestedClips:
        // The inner clip ends with its push; the outer one stays.
        c.clipRect(x - 13, y - 13, 18, 27);
        c.push();
        c.beginClip(false);
        c.circle(x + 1, y - 3, 9);
        c.endClip();
        c.rect(x - 14, y - 14, 28, 28);
        c.pop();
        c.rect(x - 14, y + 8, 28, 5);
        break;
    case Kind::inverseClip:
        // Everything but a circle and a bar crossing it, taken together.
        c.beginClip(true);
        c.circle(x, y, 6);
        c.rect(x - 2, y - 13, 4, 10);
        c.endClip();
        c.rect(x - 12, y - 10, 24, 20);
        break;
    case Kind::unionClip:
        // Two circles wound the same way and one of a negative radius: the
        // clip is where any of them is.
        c.beginClip(false);
        c.circle(x - 5, y - 2, 8);
        c.circle(x + 5, y - 2, 8);
        c.rect(x + 6, y + 4, -12, 8);
        c.endClip();
        c.rect(x - 14, y - 13, 28, 26);
        break;
    case Kind::clippedTranslucentStroke:
        // A translucent stroke over its own turns, blended once inside the
        // clip as outside it.
        c.beginClip(false);
        c.circle(x, y, 11);
        c.endClip();
        c.translucent();
        c.scribble(x, y);
        break;
    default:
        break;
    }
    c.pop();
    c.rect(x + 15, y - 16, 3, 3);
}
