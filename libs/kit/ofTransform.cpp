#include "kitBatch.h"
#include "kitClip.h"
#include "kitState.h"
#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <cmath>
#include <cstring>

// With a screen: plain GL calls on the current matrix, which ofSetupScreen
// leaves as the modelview, so a sketch mixing raw GL with these sees one
// and the same stack. Each draws what is pending first, so batched drawing
// never meets a matrix it was not made under, and has the kit read the
// matrix again when it next needs it.
//
// With no screen there is no GL to ask: the kit keeps the matrix and its
// stack itself (TransformState), multiplied as GL multiplies its own, so
// the devices are handed the same matrices either way.

namespace {

kit::TransformState& transform() {
    return kit::state().transform;
}

// A new matrix is held: what was worked out from the last one is stale.
void changed(kit::TransformState& t) {
    ++t.reads;
}

// The kit's own matrix times by, on the right, as GL's calls multiply.
void multiplyOwn(const float* by) {
    kit::TransformState& t = transform();
    float product[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += t.modelview[4 * k + r] * by[4 * c + k];
            product[4 * c + r] = sum;
        }
    std::memcpy(t.modelview, product, sizeof product);
    changed(t);
}

// glRotate's matrix: degrees about the axis (x, y, z), turning
// anticlockwise as seen looking down the axis; no axis, no turn.
void rotateOwn(float degrees, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0f))
        return;
    x /= length, y /= length, z /= length;
    const double radians = degrees * DEG_TO_RAD;
    const float c = float(std::cos(radians)), s = float(std::sin(radians)), d = 1.0f - c;
    const float m[16] = {x * x * d + c,
                         y * x * d + z * s,
                         x * z * d - y * s,
                         0.0f,
                         x * y * d - z * s,
                         y * y * d + c,
                         y * z * d + x * s,
                         0.0f,
                         x * z * d + y * s,
                         y * z * d - x * s,
                         z * z * d + c,
                         0.0f,
                         0.0f,
                         0.0f,
                         0.0f,
                         1.0f};
    multiplyOwn(m);
}

} // namespace

void ofTranslate(float x, float y, float z) {
    if (!kit::hasScreen()) {
        const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
        return multiplyOwn(m);
    }
    kit::flushDrawing();
    glTranslatef(x, y, z);
    kit::modelviewChanged();
}

void ofRotate(float degrees) {
    ofRotate(degrees, 0.0f, 0.0f, 1.0f);
}

void ofRotate(float degrees, float vecX, float vecY, float vecZ) {
    if (!kit::hasScreen())
        return rotateOwn(degrees, vecX, vecY, vecZ);
    kit::flushDrawing();
    glRotatef(degrees, vecX, vecY, vecZ);
    kit::modelviewChanged();
}

void ofScale(float xAmnt, float yAmnt, float zAmnt) {
    if (!kit::hasScreen()) {
        const float m[16] = {xAmnt, 0, 0, 0, 0, yAmnt, 0, 0, 0, 0, zAmnt, 0, 0, 0, 0, 1};
        return multiplyOwn(m);
    }
    kit::flushDrawing();
    glScalef(xAmnt, yAmnt, zAmnt);
    kit::modelviewChanged();
}

namespace {

void pushMatrixOnly() {
    if (kit::hasScreen()) {
        glPushMatrix();
        return;
    }
    kit::TransformState& t = transform();
    if (t.depth < kit::maxMatrixDepth)
        std::memcpy(t.saved[t.depth], t.modelview, sizeof t.modelview);
    ++t.depth;
}

void popMatrixOnly() {
    if (!kit::hasScreen()) {
        kit::TransformState& t = transform();
        if (t.depth == 0 || --t.depth >= kit::maxMatrixDepth)
            return;
        std::memcpy(t.modelview, t.saved[t.depth], sizeof t.modelview);
        return changed(t);
    }
    kit::flushDrawing();
    glPopMatrix();
    kit::modelviewChanged();
}

} // namespace

// The clip is saved and brought back with the matrix (kitClip.h).
void ofPushMatrix() {
    pushMatrixOnly();
    kit::pushClip();
}

void ofPopMatrix() {
    popMatrixOnly();
    kit::popClip();
}

void ofLoadMatrix(const float* m) {
    if (!kit::hasScreen()) {
        kit::TransformState& t = transform();
        std::memcpy(t.modelview, m, sizeof t.modelview);
        return changed(t);
    }
    kit::flushDrawing();
    glLoadMatrixf(m);
    kit::modelviewChanged();
}

const float* ofGetCurrentModelview() {
    return kit::currentModelview();
}

bool ofGetWindowPosition(double x, double y, double& wx, double& wy) {
    return kit::windowPosition(x, y, wx, wy) > 0.0 && std::isfinite(wx) && std::isfinite(wy);
}
