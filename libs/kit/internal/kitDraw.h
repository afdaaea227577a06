#pragma once

#include "kitBatch.h"
#include "kitStroke.h"
#include "ofDevice.h"

#include <GL/gl.h>

// The GL end of the primitives and the multi-call shapes; not part of the
// public interface.
namespace kit {

// The members of a style a stroke's shape depends on.
inline StrokeStyle strokeStyleOf(const ofDeviceStyle& s) {
    StrokeStyle style;
    style.cap = s.lineCap;
    style.join = s.lineJoin;
    style.miterLimit = s.miterLimit;
    style.dash = s.dash;
    style.dashCount = s.dash != nullptr ? s.dashCount : 0;
    style.dashOffset = s.dashOffset;
    return style;
}

// Called once the GL context exists: client state the drawing functions
// rely on being on.
void initDrawing();

// Adds the primitive to the pending batch: GL_TRIANGLES, GL_TRIANGLE_FAN
// (of a convex ring), GL_LINES, GL_LINE_STRIP or GL_LINE_LOOP.
inline void drawVertices(GLenum mode, const float* xy, int count) {
    if (mode == GL_TRIANGLES)
        addTriangles(xy, count);
    else if (mode == GL_TRIANGLE_FAN)
        addFan(xy, count);
    else
        addLines(mode, xy, count);
}

// Fills the polygon through xy (count x, y pairs, closed implicitly) by the
// non-zero winding rule, so concave and self-crossing outlines come out as
// cairo fills them.
void fillPolygon(const float* xy, int count);
// The same for several contours filled together: contour i holds the points
// from ends[i - 1] (0 for the first) up to ends[i].
void fillContours(const float* xy, const int* ends, int contours);

// The modelview's scale, from the modelview the kit holds (see
// currentModelview): the kit's transforms and raw GL calls share its
// matrix stack. The projection the kit sets up maps one
// unit to one window pixel, so this is the scale to device pixels.
DeviceScale deviceScale();

// Outlines the count points at xy in the current line width: as GL lines
// drawn with mode (GL_LINES, GL_LINE_STRIP or GL_LINE_LOOP) while the width
// under the transform is at most a device pixel, and as a stroke of
// triangles, with cairo's width, caps and joins, when it is wider. closed
// says whether the wide stroke joins the last point back to the first.
// A translucent stroke with blending on blends once over what it covers,
// wherever its triangles overlap.
void drawOutline(GLenum mode, const float* xy, int count, bool closed);
// The outlines of several contours, laid out as fillContours has them and
// closed where closed says: a translucent wide stroke of them blends once
// over what they cover together, as one.
void drawOutlines(const float* xy, const int* ends, const bool* closed, int contours);

} // namespace kit
