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
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
        // Everything lies in z = 0; naming the normal spares GLU from
        // guessing it, which fails on degenerate outlines.
        gluTessNormal(tess, 0.0, 0.0, 1.0);
    }
    return tess;
}

} // namespace

namespace kit {

void fillPolygon(const float* xy, int count) {
    // GLU's sweep can loop or crash on NaN, and clamps infinities with an
    // error, so such vertices are left out of the fill.
    tessInput.clear();
    for (int i = 0; i < count; ++i) {
        float x = xy[2 * i], y = xy[2 * i + 1];
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        tessInput.push_back(x);
        tessInput.push_back(y);
        tessInput.push_back(0.0);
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
    gluTessBeginContour(t);
    for (size_t i = 0; i < inputCount; ++i)
        gluTessVertex(t, &tessInput[3 * i], &tessInput[3 * i]);
    gluTessEndContour(t);
    gluTessEndPolygon(t);

    // Whole triangles only, in case GLU gave up part way.
    int vertexCount = int(triangles.size() / 2) / 3 * 3;
    if (vertexCount > 0)
        drawVertices(GL_TRIANGLES, triangles.data(), vertexCount);
}

} // namespace kit

void ofBeginShape() {
    kit::ShapeState& shape = kit::state().shape;
    shape.points.clear();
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
    const int steps = kit::catmullRomSteps(curveWindow);
    shapePoints.resize(end + 2 * (steps + 1 - first));
    kit::catmullRomPoints(curveWindow, steps, first, &shapePoints[end]);
}

void ofBezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) {
    kit::ShapeState& shape = kit::state().shape;
    std::vector<float>& shapePoints = shape.points;
    shape.curveCount = 0;
    size_t end = shapePoints.size();
    if (end == 0) {
        shapePoints.push_back(x3);
        shapePoints.push_back(y3);
        return;
    }
    const float control[8] = {shapePoints[end - 2], shapePoints[end - 1], x1, y1, x2, y2, x3, y3};
    const int steps = kit::bezierSteps(control);
    shapePoints.resize(end + 2 * steps);
    kit::bezierPoints(control, steps, 1, &shapePoints[end]);
}

void ofEndShape(bool bClose) {
    kit::ShapeState& shape = kit::state().shape;
    std::vector<float>& shapePoints = shape.points;
    int count = int(shapePoints.size() / 2);
    if (kit::state().graphics.style.bFill) {
        if (count >= 3)
            kit::fillPolygon(shapePoints.data(), count);
    } else if (count >= 2) {
        kit::drawVertices(bClose ? GL_LINE_LOOP : GL_LINE_STRIP, shapePoints.data(), count);
    }
    shapePoints.clear();
    shape.curveCount = 0;
}
