#include "kitDevices.h"
#include "kitDraw.h"
#include "kitGeometry.h"
#include "kitMath.h"
#include "kitState.h"
#include "kitStrokeCut.h"
#include "kitWinding.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The wide outline's buffers, used within one drawOutline call and read by
// no later one. Made before main, they outlive the exit handler that
// deletes the app, whose exit() may still draw.
kit::Stroker stroker;
// The triangles of a shape's outlines together, when they are to blend
// once as one.
std::vector<float> outlineTriangles = [] {
    std::vector<float> buffer;
    buffer.reserve(6 * 1024);
    return buffer;
}();

// Whether a wide stroke's overlaps must be kept from blending twice: where
// it is translucent and blended, as cairo fills a stroke's outline once.
// An opaque one covers its pixels alike however often it reaches them.
bool blendsOnce() {
    const kit::Style& style = kit::state().graphics.style;
    return style.bBlending && style.color[3] < 1.0f;
}

// A dashed hairline's dashes as GL lines: each dash's segments; a dash of
// no length, with caps that draw it, is a square a device pixel wide
// turned along the outline: a line that short may light no pixel at all.
std::vector<float> hairlineDashes;
std::vector<float> hairlineDots;
void drawDashedHairline(const float* xy, int count, bool closed, const kit::StrokeStyle& style) {
    const kit::DashWalker& dashes = stroker.walkDashes(xy, count, closed, style);
    hairlineDashes.clear();
    hairlineDots.clear();
    if (dashes.bWholeClosed) {
        kit::drawVertices(GL_LINE_LOOP, xy, count);
        return;
    }
    const float pixel = kit::deviceScale().largest;
    const float h = pixel > 0.0f ? 0.5f / pixel : 0.5f;
    int from = 0;
    for (size_t d = 0; d < dashes.ends.size(); ++d) {
        const int to = dashes.ends[d];
        const float* p = &dashes.points[2 * size_t(from)];
        if (to - from == 1 && style.cap != 0) {
            const float ux = dashes.directions[2 * d] * h, uy = dashes.directions[2 * d + 1] * h;
            const float ax = p[0] - ux + uy, ay = p[1] - uy - ux, bx = p[0] + ux + uy,
                        by = p[1] + uy - ux, cx = p[0] + ux - uy, cy = p[1] + uy + ux,
                        dx = p[0] - ux - uy, dy = p[1] - uy + ux;
            hairlineDots.insert(hairlineDots.end(),
                                {ax, ay, bx, by, cx, cy, ax, ay, cx, cy, dx, dy});
        }
        for (int i = 0; i + 1 < to - from; ++i)
            hairlineDashes.insert(hairlineDashes.end(), p + 2 * i, p + 2 * i + 4);
        from = to;
    }
    if (!hairlineDashes.empty())
        kit::drawVertices(GL_LINES, hairlineDashes.data(), int(hairlineDashes.size() / 2));
    if (!hairlineDots.empty())
        kit::drawVertices(GL_TRIANGLES, hairlineDots.data(), int(hairlineDots.size() / 2));
}

bool isHairline() {
    return !(kit::state().graphics.style.lineWidth * kit::deviceScale().area > 1.0f);
}

// ofFillTessellated's placed triangles and contours, and the closing flags
// of the latter; cleared, not freed, so a frame of text stops allocating.
std::vector<float> placedTriangles;
std::vector<unsigned> placedIndices;
std::vector<float> placedPoints;
std::vector<int> placedEnds;
std::unique_ptr<bool[]> allClosed;
size_t allClosedRoom = 0;

} // namespace

namespace kit {

DeviceScale deviceScale() {
    const float* m = currentModelview();
    return deviceScaleOf(m[0], m[1], m[4], m[5]);
}

void drawOutline(GLenum mode, const float* xy, int count, bool closed) {
    const Style& style = state().graphics.style;
    const StrokeStyle strokeStyle = strokeStyleOf(style);
    // A hairline stays a GL line, drawn as it always was; GL's own wide
    // lines are measured along an axis and have no joins.
    if (isHairline()) {
        if (strokeStyle.dashed())
            drawDashedHairline(xy, count, closed, strokeStyle);
        else
            drawVertices(mode, xy, count);
        return;
    }
    stroker.pixelsPerUnit = deviceScale().largest;
    stroker.stroke(xy, count, closed, style.lineWidth, strokeStyle);
    cutStrokeToWindow(stroker.triangles);
    const int vertexCount = int(stroker.triangles.size() / 2);
    if (vertexCount == 0)
        return;
    if (blendsOnce() && !stroker.tilesItself())
        addTrianglesOnce(stroker.triangles.data(), vertexCount);
    else
        drawVertices(GL_TRIANGLES, stroker.triangles.data(), vertexCount);
}

void drawOutlines(const float* xy, const int* ends, const bool* closed, int contours) {
    // cairo strokes a path of many contours as one outline, so where they
    // meet each other they blend once too.
    const bool together = contours > 1 && blendsOnce() && !isHairline();
    outlineTriangles.clear();
    int from = 0;
    for (int c = 0; c < contours; ++c) {
        const int count = ends[c] - from;
        const float* points = &xy[2 * size_t(from)];
        from = ends[c];
        if (count < 2)
            continue;
        if (!together) {
            drawOutline(closed[c] ? GL_LINE_LOOP : GL_LINE_STRIP, points, count, closed[c]);
            continue;
        }
        stroker.pixelsPerUnit = deviceScale().largest;
        stroker.stroke(points, count, closed[c], state().graphics.style.lineWidth,
                       strokeStyleOf(state().graphics.style));
        cutStrokeToWindow(stroker.triangles);
        outlineTriangles.insert(outlineTriangles.end(), stroker.triangles.begin(),
                                stroker.triangles.end());
    }
    if (together)
        addTrianglesOnce(outlineTriangles.data(), int(outlineTriangles.size() / 2));
}

} // namespace kit

namespace {

// Index of the first point of the contour being built.
size_t contourStart(const kit::ShapeState& shape) {
    return shape.contourEnds.empty() ? 0 : 2 * size_t(shape.contourEnds.back());
}

// Brings count points given under the current modelview into the shape's
// frame (ShapeState::frame), which the first vertex sets.
void intoFrame(kit::ShapeState& shape, float* xy, int count) {
    const float* m = kit::currentModelview();
    const unsigned long read = kit::state().transform.reads;
    if (!shape.bFramed) {
        std::copy(m, m + 16, shape.frame);
        shape.bFramed = true;
        shape.frameRead = read;
        return;
    }
    if (read == shape.frameRead)
        return;
    if (std::equal(m, m + 16, shape.frame)) {
        shape.frameRead = read;
        return;
    }
    kit::Planar map;
    if (!kit::planarBetween(m, shape.frame, map))
        return;
    for (int i = 0; i < count; ++i)
        map.apply(xy[2 * i], xy[2 * i + 1]);
}

// The points from the shape's frame into the current modelview's, which
// the devices draw them under; left as they are where it cannot be
// inverted (the shape has no area under it then).
void intoCurrent(kit::ShapeState& shape) {
    if (!shape.bFramed)
        return;
    const float* m = kit::currentModelview();
    if (kit::state().transform.reads == shape.frameRead || std::equal(m, m + 16, shape.frame))
        return;
    kit::Planar map;
    if (!kit::planarBetween(shape.frame, m, map))
        return;
    std::vector<float>& p = shape.points;
    for (size_t i = 0; i + 1 < p.size(); i += 2)
        map.apply(p[i], p[i + 1]);
}

void restart(kit::ShapeState& shape) {
    shape.points.clear();
    shape.contourEnds.clear();
    shape.curveCount = 0;
    shape.bFramed = false;
}

} // namespace

namespace {

// The fill of a shape under a rule other than non-zero, as the contours
// that fill the same by non-zero, which is what devices take.
std::vector<float> ruleXY;
std::vector<int> ruleEnds;
std::unique_ptr<bool[]> ruleClosed;
size_t ruleClosedRoom = 0;

void fillByRule(const kit::ShapeState& shape, const kit::Style& style) {
    kit::nonZeroFill(shape.points.data(), shape.contourEnds.data(), int(shape.contourEnds.size()),
                     style.polyMode, ruleXY, ruleEnds);
    const int count = int(ruleEnds.size());
    if (count == 0)
        return;
    if (size_t(count) > ruleClosedRoom) {
        ruleClosedRoom = std::max<size_t>(size_t(count), 2 * ruleClosedRoom);
        ruleClosed.reset(new bool[ruleClosedRoom]);
        std::fill(ruleClosed.get(), ruleClosed.get() + ruleClosedRoom, true);
    }
    const bool* closed = ruleClosed.get();
    kit::dispatch([&](auto& device, const float* m) {
        device.shape(style, m, ruleXY.data(), ruleEnds.data(), closed, count);
    });
}

} // namespace

void ofBeginShape() {
    restart(kit::state().shape);
}

void ofVertex(float x, float y) {
    kit::ShapeState& shape = kit::state().shape;
    float xy[2] = {x, y};
    intoFrame(shape, xy, 1);
    x = xy[0];
    y = xy[1];
    shape.curveCount = 0;
    shape.points.push_back(x);
    shape.points.push_back(y);
}

void ofCurveVertex(float x, float y) {
    kit::ShapeState& shape = kit::state().shape;
    float xy[2] = {x, y};
    intoFrame(shape, xy, 1);
    x = xy[0];
    y = xy[1];
    float* curveWindow = shape.curveWindow;
    int& curveCount = shape.curveCount;
    if (curveCount >= 4)
        std::copy(curveWindow + 2, curveWindow + 8, curveWindow);
    int slot = std::min(curveCount, 3);
    curveWindow[2 * slot] = x;
    curveWindow[2 * slot + 1] = y;
    ++curveCount;
    if (curveCount < 4)
        return;

    // The spline passes through every curve vertex but the first and the
    // last, which only steer it.
    int first = curveCount == 4 ? 0 : 1;
    std::vector<float>& shapePoints = shape.points;
    size_t end = shapePoints.size();
    const int steps = kit::catmullRomSteps(curveWindow, kit::deviceScale().largest);
    shapePoints.resize(end + 2 * (steps + 1 - first));
    kit::catmullRomPoints(curveWindow, steps, first, &shapePoints[end]);
}

void ofBezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) {
    kit::ShapeState& shape = kit::state().shape;
    std::vector<float>& shapePoints = shape.points;
    float xy[6] = {x1, y1, x2, y2, x3, y3};
    intoFrame(shape, xy, 3);
    shape.curveCount = 0;
    size_t end = shapePoints.size();
    if (end == contourStart(shape)) {
        shapePoints.push_back(xy[4]);
        shapePoints.push_back(xy[5]);
        return;
    }
    const float control[8] = {
        shapePoints[end - 2], shapePoints[end - 1], xy[0], xy[1], xy[2], xy[3], xy[4], xy[5]};
    const int steps = kit::bezierSteps(control, kit::deviceScale().largest);
    shapePoints.resize(end + 2 * steps);
    kit::bezierPoints(control, steps, 1, &shapePoints[end]);
}

void ofNextContour(bool bClose) {
    kit::ShapeState& shape = kit::state().shape;
    shape.curveCount = 0;
    // An empty contour adds nothing.
    if (shape.points.size() == contourStart(shape))
        return;
    const size_t contour = shape.contourEnds.size();
    if (contour == shape.closedRoom) {
        const size_t room = std::max<size_t>(16, 2 * contour);
        std::unique_ptr<bool[]> grown(new bool[room]);
        std::copy(shape.contourClosed.get(), shape.contourClosed.get() + contour, grown.get());
        shape.contourClosed = std::move(grown);
        shape.closedRoom = room;
    }
    shape.contourClosed[contour] = bClose;
    shape.contourEnds.push_back(int(shape.points.size() / 2));
}

void ofEndShape(bool bClose) {
    ofNextContour(bClose);
    kit::ShapeState& shape = kit::state().shape;
    intoCurrent(shape);
    const int contours = int(shape.contourEnds.size());
    // A shape with no contour draws nothing, on any device.
    if (contours > 0) {
        const kit::Style& style = kit::state().graphics.style;
        if (style.bFill && style.polyMode != OF_POLY_WINDING_NONZERO)
            fillByRule(shape, style);
        else {
            const float* points = shape.points.data();
            const int* ends = shape.contourEnds.data();
            const bool* closed = shape.contourClosed.get();
            kit::dispatch([&](auto& device, const float* m) {
                device.shape(style, m, points, ends, closed, contours);
            });
        }
    }
    restart(shape);
}

void ofSetPolyMode(ofPolyWindingMode mode) {
    kit::state().graphics.style.polyMode = mode;
}

void ofFillTessellated(const ofPlacedContours* contours, int contourCount,
                       const ofPlacedTriangles* triangles, int triangleCount) {
    ofFillTessellated(contours, contourCount, triangles, triangleCount, nullptr, 0, 0);
}

void ofFillTessellated(const ofPlacedContours* contours, int contourCount,
                       const ofPlacedTriangles* triangles, int triangleCount,
                       const ofPlacedCoverage* coverage, int coverageCount,
                       unsigned int coverageTexture) {
    if (kit::hasScreen()) {
        // Drawn as the bitmap font's glyphs are: the texels that are not
        // 0 take the colour, the others leave their pixels as they were.
        for (int q = 0; q < coverageCount; ++q) {
            const float quad[4] = {coverage[q].x0, coverage[q].y0, coverage[q].x1, coverage[q].y1};
            const float st[4] = {coverage[q].s0, coverage[q].t0, coverage[q].s1, coverage[q].t1};
            kit::addGlyph(quad, st, coverageTexture);
        }
        placedTriangles.clear();
        placedIndices.clear();
        for (int p = 0; p < triangleCount; ++p) {
            const ofPlacedTriangles& part = triangles[p];
            const unsigned first = unsigned(placedTriangles.size() / 2);
            for (int i = 0; i < part.pointCount; ++i) {
                placedTriangles.push_back(float(part.x + part.points[2 * i]));
                placedTriangles.push_back(float(part.y + part.points[2 * i + 1]));
            }
            for (int i = 0; i < part.indexCount; ++i)
                placedIndices.push_back(first + part.indices[i]);
        }
        kit::addIndexedTriangles(placedTriangles.data(), int(placedTriangles.size() / 2),
                                 placedIndices.data(), int(placedIndices.size()));
    }
    if (kit::state().devices.attached.empty())
        return;
    placedPoints.clear();
    placedEnds.clear();
    for (int p = 0; p < contourCount; ++p) {
        const ofPlacedContours& part = contours[p];
        const int first = int(placedPoints.size() / 2);
        const int count = part.contours > 0 ? part.ends[part.contours - 1] : 0;
        for (int i = 0; i < count; ++i) {
            placedPoints.push_back(float(part.x + part.xy[2 * i]));
            placedPoints.push_back(float(part.y + part.xy[2 * i + 1]));
        }
        for (int c = 0; c < part.contours; ++c)
            placedEnds.push_back(first + part.ends[c]);
    }
    const int count = int(placedEnds.size());
    if (count == 0)
        return;
    if (size_t(count) > allClosedRoom) {
        allClosedRoom = std::max<size_t>(size_t(count), 2 * allClosedRoom);
        allClosed.reset(new bool[allClosedRoom]);
        std::fill(allClosed.get(), allClosed.get() + allClosedRoom, true);
    }
    ofDeviceStyle style = kit::state().graphics.style;
    style.bFill = true;
    const bool* closed = allClosed.get();
    kit::dispatchToAttached([&](auto& device, const float* m) {
        device.shape(style, m, placedPoints.data(), placedEnds.data(), closed, count);
    });
}
