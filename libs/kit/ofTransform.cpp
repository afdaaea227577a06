#include "ofConstants.h"
#include "ofGraphics.h"

// Plain GL calls on the current matrix, which ofSetupScreen leaves as the
// modelview: a sketch mixing raw GL with these sees one and the same stack.

void ofTranslate(float x, float y, float z) {
    glTranslatef(x, y, z);
}

void ofRotate(float degrees) {
    glRotatef(degrees, 0.0f, 0.0f, 1.0f);
}

void ofRotate(float degrees, float vecX, float vecY, float vecZ) {
    glRotatef(degrees, vecX, vecY, vecZ);
}

void ofScale(float xAmnt, float yAmnt, float zAmnt) {
    glScalef(xAmnt, yAmnt, zAmnt);
}

void ofPushMatrix() {
    glPushMatrix();
}

void ofPopMatrix() {
    glPopMatrix();
}
