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

// The fill's working buffers, used within one fillPolygon call and read by
// no later one, so they are not part of the kit's state. Each is cleared
// rather than freed, so once a sketch has filled its largest shape the
// drawing path stops allocating. Being made before main, they outlive the
// exit handler that deletes the app, whose exit() may still fill a shape.
template <typename T> std::vector<T> reserved(size_t size) {
    std::vector<T> buffer;
    buffer.reserve(size);
    return buffer;
}

// Made on the first fill and kept for the next ones.
GLUtesselator* tess = nullptr;
// x, y, z of the finite input vertices; filled completely before the
// tessellator sees any of it, so the addresses handed to GLU hold.
std::vector<GLdouble> tessInput = reserved<GLdouble>(3 * 1024);
std::vector<float> triangles = reserved<float>(6 * 1024);
// Where each contour's vertices end in tessInput.
std::vector<size_t> tessContourEnds = reserved<size_t>(16);

// The wide outline's buffers, alike.
kit::Stroker stroker;

// Vertices made where edges cross. GLU keeps pointers to them until the
// polygon ends, so they live in fixed chunks that never move; the chunks
// are kept and reused by later polygons.
const size_t combineChunkSize = 256;
std::vector<std::unique_ptr<GLdouble[]>> combineChunks;
size_t combineUsed = 0;

void GLAPIENTRY tessVertex(void* data) {
    const GLdouble* p = static_cast<const GLdouble*>(data);
    triangles.push_back(float(p[0]));
    triangles.push_back(float(p[1]));
}

void GLAPIENTRY tessCombine(GLdouble coords[3], void* vertexData[4], GLfloat weight[4],
                            void** outData) {
    (void)vertexData;
    (void)weight;
    size_t chunk = combineUsed / combineChunkSize;
    if (chunk == combineChunks.size())
        combineChunks.push_back(std::make_unique<GLdouble[]>(3 * combineChunkSize));
    GLdouble* p = &combineChunks[chunk][3 * (combineUsed % combineChunkSize)];
    ++combineUsed;
    p[0] = coords[0];
    p[1] = coords[1];
    p[2] = 0.0;
    *outData = p;
}

// Having an edge flag callback at all is what keeps GLU from emitting fans
// and strips: it then sends independent triangles only, which one
// glDrawArrays can draw.
void GLAPIENTRY tessEdgeFlag(GLboolean flag) {
    (void)flag;
}

GLUtesselator* tesselator() {
    if (!tess) {
        tess = gluNewTess();
        if (!tess)
            return nullptr;
        gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(tessVertex));
        gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(tessCombine));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(tessEdgeFlag));
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        // Everything lies in z = 0; naming the normal spares GLU from
        // guessing it, which fails on degenerate outlines.
        gluTessNormal(tess, 0.0, 0.0, 1.0);
    }
    return tess;
}

} // namespace

namespace kit {

void fillPolygon(const float* xy, int count) {
    fillContours(xy, &count, 1);
}

void fillContours(const float* xy, const int* ends, int contours) {
    // GLU's sweep can loop or crash on NaN, and clamps infinities with an
    // error, so such vertices are left out of the fill.
    tessInput.clear();
    tessContourEnds.clear();
    int from = 0;
    for (int c = 0; c < contours; ++c) {
        for (int i = from; i < ends[c]; ++i) {
            float x = xy[2 * i], y = xy[2 * i + 1];
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            tessInput.push_back(x);
            tessInput.push_back(y);
            tessInput.push_back(0.0);
        }
        from = ends[c];
        tessContourEnds.push_back(tessInput.size() / 3);
    }
    size_t inputCount = tessInput.size() / 3;
    if (inputCount < 3)
        return;
    GLUtesselator* t = tesselator();
    if (!t)
        return;

    triangles.clear();
    combineUsed = 0;
    gluTessBeginPolygon(t, nullptr);
    size_t start = 0;
    for (size_t end : tessContourEnds) {
        if (end - start >= 2) {
            gluTessBeginContour(t);
            for (size_t i = start; i < end; ++i)
                gluTessVertex(t, &tessInput[3 * i], &tessInput[3 * i]);
            gluTessEndContour(t);
        }
        start = end;
    }
    gluTessEndPolygon(t);

    // Whole triangles only, in case GLU gave up part way.
    int vertexCount = int(triangles.size() / 2) / 3 * 3;
    if (vertexCount > 0)
        drawVertices(GL_TRIANGLES, triangles.data(), vertexCount);
}

} // namespace kit

namespace kit {

DeviceScale deviceScale() {
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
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
    shape.contourClosed.clear();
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
    shape.contourEnds.push_back(int(shape.points.size() / 2));
    shape.contourClosed.push_back(bClose);
}

void ofEndShape(bool bClose) {
    ofNextContour(bClose);
    kit::ShapeState& shape = kit::state().shape;
    const std::vector<float>& shapePoints = shape.points;
    const int contours = int(shape.contourEnds.size());
    if (kit::state().graphics.style.bFill) {
        if (contours > 0)
            kit::fillContours(shapePoints.data(), shape.contourEnds.data(), contours);
    } else {
        int from = 0;
        for (int c = 0; c < contours; ++c) {
            const int count = shape.contourEnds[c] - from;
            const bool closed = shape.contourClosed[c];
            if (count >= 2)
                kit::drawOutline(closed ? GL_LINE_LOOP : GL_LINE_STRIP,
                                 &shapePoints[2 * size_t(from)], count, closed);
            from = shape.contourEnds[c];
        }
    }
    shape.points.clear();
    shape.contourEnds.clear();
    shape.contourClosed.clear();
    shape.curveCount = 0;
}
