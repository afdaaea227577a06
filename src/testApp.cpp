/*
 * Draws the same words twice each frame, first filled and then unfilled, and records that frame as
 * well when space was pressed before it. keyPressed only raises bOutput; draw reads it to open the
 * recording ahead of the first shape and again to close it after the last.
 */
#include "testApp.h"

void testApp::setup() {
    ofSetWindowTitle("vorlin");
    ofSetVerticalSync(true);
    ofBackground(90, 90, 90);
    bOutput = false;
}

void testApp::update() {}

void testApp::draw() {
    if (bOutput)
        cairo.begin("type.pdf", ofGetWidth(), ofGetHeight(), 0);

    cairo.setColor(0, 255, 255, 255);
    cairo.setTypeFace("Arial");
    cairo.fill();
    cairo.drawString("HELLO WORLD", 50, ofGetHeight() / 2, 125);
    cairo.noFill();
    cairo.drawString("HELLO WORLD", 50, ofGetHeight() / 2 + 130, 125);

    if (bOutput) {
        // Cleared so that the next draw opens no recording.
        bOutput = false;
        cairo.end();
    }
}

void testApp::windowResized(int w, int h) {
    (void)w;
    (void)h;
}

void testApp::keyPressed(int key) {
    if (key == ' ')
        bOutput = true;
}

void testApp::keyReleased(int key) {
    (void)key;
}

void testApp::mouseMoved(int x, int y) {
    (void)x;
    (void)y;
}

void testApp::mouseDragged(int x, int y, int button) {
    (void)x;
    (void)y;
    (void)button;
}

void testApp::mousePressed(int x, int y, int button) {
    (void)x;
    (void)y;
    (void)button;
}

void testApp::mouseReleased(int x, int y, int button) {
    (void)x;
    (void)y;
    (void)button;
}
