/*
 * Draws an animated landscape and, on a key, records the same drawing to a file. A key only stores
 * a file name in next; the following draw() begins the recorder with it, runs drawScene() and ends
 * the recording, after one frame or after the flip-book's last. Since drawScene() depends only on
 * the time passed in and the window's size, a fixed time repeats the picture.
 */
#include "recordApp.h"

#include <cmath>
#include <cstdlib>

namespace {

const int flipBookFrames = 10;

} // namespace

void recordApp::setup() {
    ofBackground(236, 232, 222);
    ofSetFrameRate(60);
    ofSetWindowTitle("record: space saves record.pdf, s record.svg, n record.png, p and b a "
                     "flip-book");
    // Merely setting the variable stops the clock: text that strtof cannot read gives 0, so the
    // scene stands at time 0.
    if (const char* still = std::getenv("RECORD_STILL_TIME")) {
        bStillTime = true;
        stillTime = std::strtof(still, nullptr);
    }
}

void recordApp::keyPressed(int key) {
    // A name stored now would make draw() begin again while the flip-book is still open.
    if (flipBookLeft > 0)
        return;
    switch (key) {
    case ' ':
        next = "record.pdf";
        break;
    case 's':
        next = "record.svg";
        break;
    case 'n':
        next = "record.png";
        break;
    case 'p':
    case 'b':
        next = key == 'p' ? "record-flipbook.pdf" : "record-flipbook.ps";
        flipBookLeft = flipBookFrames;
        break;
    default:
        break;
    }
}

void recordApp::draw() {
    const float t = bStillTime ? stillTime : ofGetElapsedTimef();
    // The recording goes round the sketch's drawing, which is left as it
    // would be without one.
    if (!next.empty()) {
        recorder.begin(next, flipBookLeft > 0 ? duoFrames::pagePerFrame : duoFrames::onePage);
        next.clear();
    }
    drawScene(t);
    // A single frame has flipBookLeft at 0 and ends at once, without the decrement; a flip-book
    // counts 10 down to 0 and ends after its tenth frame.
    if (recorder.isRecording() && (flipBookLeft == 0 || --flipBookLeft == 0))
        recorder.end();
}

void recordApp::drawScene(float t) {
    const float w = float(ofGetWidth()), h = float(ofGetHeight());

    // A sun of translucent rings, blended over each other.
    ofPushStyle();
    ofEnableAlphaBlending();
    for (int i = 0; i < 6; ++i) {
        ofSetColor(250, 160 - 15 * i, 40, 90);
        ofDrawCircle(w * 0.75f, h * 0.28f, 140 - 20 * i + 6 * std::sin(t + i));
    }
    ofPopStyle();

    // Hills: a filled shape of curve vertices.
    ofSetColor(90, 140, 90);
    ofBeginShape();
    // The end points are doubled because a curve's first and last vertices only steer it; without
    // them it would not reach the bottom corners.
    ofCurveVertex(0, h);
    ofCurveVertex(0, h);
    for (int i = 0; i <= 8; ++i)
        ofCurveVertex(w * i / 8, h * 0.7f + 40 * std::sin(i * 1.3f + t * 0.5f));
    ofCurveVertex(w, h);
    ofCurveVertex(w, h);
    ofEndShape(true);

    // A windmill: its tower a triangle, its sails turned by the transform.
    ofSetColor(120, 90, 70);
    ofDrawTriangle(220, 560, 260, 300, 300, 560);
    ofPushMatrix();
    ofTranslate(260, 300);
    ofRotate(t * 40);
    ofPushStyle();
    ofSetColor(250, 250, 245);
    for (int i = 0; i < 4; ++i) {
        // The turns add up, 90, 180, 270 and 360 degrees, until ofPopMatrix() drops them.
        ofRotate(90);
        ofDrawRectangle(8, -14, 150, 28);
    }
    ofPopStyle();
    ofSetColor(60, 50, 40);
    ofSetCircleResolution(6);
    ofDrawCircle(0, 0, 14);
    // Left at 6, the resolution would make the next frame's sun hexagonal, like this hub.
    ofSetCircleResolution(ofDefaultCircleResolution);
    ofPopMatrix();

    // Birds: outlined Beziers, wide strokes scaled by the transform.
    ofPushStyle();
    ofNoFill();
    ofSetColor(40, 40, 60);
    for (int i = 0; i < 4; ++i) {
        ofPushMatrix();
        ofTranslate(480 + 70 * i, 120 + 25 * std::sin(t * 2 + i));
        ofScale(1 + 0.2f * i, 1 + 0.2f * i);
        ofSetLineWidth(2);
        ofDrawBezier(-20, 0, -10, -12, -4, -12, 0, 0);
        ofDrawBezier(0, 0, 4, -12, 10, -12, 20, 0);
        ofPopMatrix();
    }
    ofPopStyle();

    // A fence: lines and a star-shaped flower in outline.
    ofPushStyle();
    ofSetLineWidth(6);
    ofSetColor(160, 120, 80);
    for (int i = 0; i < 12; ++i)
        ofDrawLine(560 + 36 * i, 560, 560 + 36 * i, 640);
    ofDrawLine(540, 590, 980, 590);
    ofNoFill();
    ofSetLineWidth(3);
    ofSetColor(200, 60, 120);
    ofBeginShape();
    for (int i = 0; i < 5; ++i) {
        // Steps of 144 degrees, two fifths of a turn, join every second point (-90, 54, 198 ...),
        // so the outline crosses itself into a star.
        const float a = (-90 + 144 * i) * float(M_PI) / 180;
        ofVertex(140 + 40 * std::cos(a), 680 + 40 * std::sin(a));
    }
    ofEndShape(true);
    ofPopStyle();

    // The kit's own text, upright and unscaled.
    ofSetColor(30, 30, 30);
    ofDrawBitmapString("a sketch in the kit's calls, recorded as it is", 24, 30);
    ofDrawBitmapString("space: PDF   s: SVG   n: PNG   p: PDF flip-book   b: PS flip-book", 24, 50);
}
