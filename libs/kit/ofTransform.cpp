#include "kitBatch.h"
#include "ofConstants.h"
#include "ofGraphics.h"

// Plain GL calls on the current matrix, which ofSetupScreen leaves as the
// modelview: a sketch mixing raw GL with these sees one and the same stack.
// Each draws what is pending first, so batched drawing never meets a matrix
// it was not made under, and has the kit read the matrix again when it next
// needs it.

void ofTranslate(float x, float y, float z) {
    kit::flushDrawing();
    glTranslatef(x, y, z);
    kit::modelviewChanged();
}

void ofRotate(float degrees) {
    kit::flushDrawing();
    glRotatef(degrees, 0.0f, 0.0f, 1.0f);
    kit::modelviewChanged();
}

void ofRotate(float degrees, float vecX, float vecY, float vecZ) {
    kit::flushDrawing();
    glRotatef(degrees, vecX, vecY, vecZ);
    kit::modelviewChanged();
}

void ofScale(float xAmnt, float yAmnt, float zAmnt) {
    kit::flushDrawing();
    glScalef(xAmnt, yAmnt, zAmnt);
    kit::modelviewChanged();
}

void ofPushMatrix() {
    glPushMatrix();
}

void ofPopMatrix() {
    kit::flushDrawing();
    glPopMatrix();
    kit::modelviewChanged();
}

void ofLoadMatrix(const float* m) {
    kit::flushDrawing();
    glLoadMatrixf(m);
    kit::modelviewChanged();
}
