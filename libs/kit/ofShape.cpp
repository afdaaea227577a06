#include "kitDevices.h"
#include "kitDraw.h"
#include "kitGeometry.h"
#include "kitState.h"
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
    const float width = state().graphics.style.lineWidth;
    // A hairline stays a GL line, drawn as it always was; GL's own wide
    // lines are measured along an axis and have no joins.
    if (!(width * deviceScale().area > 1.0f)) {
        drawVertices(mode, xy, count);
        return;
    }
    stroker.stroke(xy, count, closed, width);
    const int vertexCount = int(stroker.triangles.size() / 2);
    if (vertexCount > 0)
        drawVertices(GL_TRIANGLES, stroker.triangles.data(), vertexCount);
}

} // namespace kit

namespace {

// Index of the first point of the contour being built.
size_t contourStart(const kit::ShapeState& shape) {
    return shape.contourEnds.empty() ? 0 : 2 * size_t(shape.contourEnds.back());
}

} // namespace

void ofBeginShape() {
    kit::ShapeState& shape = kit::state().shape;
    shape.points.clear();
    shape.contourEnds.clear();
    shape.curveCount = 0;
}

void ofVertex(float x, float y) {
    kit::ShapeState& shape = kit::state().shape;
    shape.curveCount = 0;
    shape.points.push_back(x);
    shape.points.push_back(y);
}

void ofCurveVertex(float x, float y) {
    kit::ShapeState& shape = kit::state().shape;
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
    shape.curveCount = 0;
    size_t end = shapePoints.size();
    if (end == contourStart(shape)) {
        shapePoints.push_back(x3);
        shapePoints.push_back(y3);
        return;
    }
    const float control[8] = {shapePoints[end - 2], shapePoints[end - 1], x1, y1, x2, y2, x3, y3};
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
    const int contours = int(shape.contourEnds.size());
    // A shape with no contour draws nothing, on any device.
    if (contours > 0) {
        const kit::Style& style = kit::state().graphics.style;
        const float* points = shape.points.data();
        const int* ends = shape.contourEnds.data();
        const bool* closed = shape.contourClosed.get();
        kit::dispatch([&](auto& device, const float* m) {
            device.shape(style, m, points, ends, closed, contours);
        });
    }
    shape.points.clear();
    shape.contourEnds.clear();
    shape.curveCount = 0;
}

void ofFillTessellated(const ofPlacedContours* contours, int contourCount,
                       const ofPlacedTriangles* triangles, int triangleCount) {
    if (kit::hasScreen()) {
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
