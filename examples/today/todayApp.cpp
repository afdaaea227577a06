#include "todayApp.h"

#include <cstdlib>

namespace {

const int lineCount = 90;
const int stepsPerLine = 70;
const float stepLength = 6;

} // namespace

void todayApp::setup() {
    ofSetBackgroundColor(ofColor::fromHsb(160, 60, 28));
    ofSetFrameRate(60);
    ofSetWindowTitle("today: space saves today.pdf, s today.svg, n today.png");
    ofSetCircleResolution(48);
    if (const char* still = std::getenv("TODAY_STILL_TIME")) {
        bStillTime = true;
        stillTime = ofToFloat(still);
    }
    // The same seeds every run, so a frame can be drawn again.
    ofSeedRandom(2027);
    for (int i = 0; i < lineCount; ++i)
        seeds.emplace_back(ofRandomWidth(), ofRandomHeight());
}

void todayApp::keyPressed(int key) {
    if (key == ' ')
        next = "today.pdf";
    else if (key == 's')
        next = "today.svg";
    else if (key == 'n')
        next = "today.png";
}

void todayApp::update() {
    time = bStillTime ? stillTime : ofGetElapsedTimef();
}

void todayApp::draw() {
    if (!next.empty()) {
        recorder.begin(next);
        next.clear();
    }
    // Traced here rather than in update(): the mouse may move between the
    // two, and a frame is drawn from one place of it, the ring's.
    const glm::vec2 mouse(ofGetMouseX(), ofGetMouseY());
    traceFlowLines(time, mouse);
    ofEnableAlphaBlending();

    // The flow lines, each a colour along the hue wheel.
    ofSetLineWidth(2);
    for (size_t i = 0; i < flowLines.size(); ++i) {
        ofSetColor(ofColor::fromHsb(ofWrap(120 + i * 1.4f + time * 8, 0, 255), 170, 235, 200));
        flowLines[i].draw();
    }

    drawBlob(time);
    drawRing(mouse);
    drawBeads();
    drawLegend();

    ofDisableAlphaBlending();
    if (recorder.isRecording())
        recorder.end();
}

// Each line walks from its seed along the field's angle, turned towards the
// attractor the nearer it comes, then is smoothed.
void todayApp::traceFlowLines(float t, const glm::vec2& attractor) {
    flowLines.clear();
    for (const glm::vec2& seed : seeds) {
        ofPolyline line;
        glm::vec2 p = seed;
        for (int step = 0; step < stepsPerLine; ++step) {
            line.addVertex(p.x, p.y);
            const float angle = ofNoise(p.x * 0.0025f, p.y * 0.0025f, t * 0.05f) * TWO_PI * 2;
            glm::vec2 heading(std::cos(angle), std::sin(angle));
            const glm::vec2 toAttractor = attractor - p;
            const float distance = glm::length(toAttractor);
            if (distance > 1) {
                const float pull = ofClamp(1 - distance / 400, 0, 1);
                heading = glm::normalize(glm::mix(heading, toAttractor / distance, pull * 0.6f));
            }
            p += heading * stepLength;
            if (p.x < -20 || p.y < -20 || p.x > ofGetWidth() + 20 || p.y > ofGetHeight() + 20)
                break;
        }
        flowLines.push_back(line.getSmoothed(3));
    }
}

// A closed polyline round a noisy circle, resampled and smoothed, filled as
// a path with an outline.
void todayApp::drawBlob(float t) {
    const glm::vec2 centre(ofGetWidth() * 0.3f, ofGetHeight() * 0.55f);
    ofPolyline outline;
    for (int i = 0; i < 64; ++i) {
        const float a = TWO_PI * i / 64;
        const float r = 150 + 60 * ofSignedNoise(std::cos(a) * 0.9f, std::sin(a) * 0.9f, t * 0.2f);
        outline.addVertex(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    }
    outline.close();
    const ofPolyline smooth = outline.getResampledByCount(160).getSmoothed(4);

    ofPath blob;
    for (size_t i = 0; i < smooth.size(); ++i) {
        if (i == 0)
            blob.moveTo(smooth[i]);
        else
            blob.lineTo(smooth[i]);
    }
    blob.close();
    ofColor fill = ofColor::fromHsb(20, 200, 250, 150);
    blob.setFillColor(fill);
    blob.setStrokeColor(fill.getLerped(ofColor::white, 0.5f));
    blob.setStrokeWidth(3);
    blob.draw();

    // Its centre, marked.
    const glm::vec3 c = smooth.getCentroid2D();
    ofSetColor(ofColor::white, 220);
    ofDrawCircle(c.x, c.y, 5);
}

// A ring at the mouse: an outer circle and an inner one wound against it,
// so the middle is a hole, with an arc of ticks round it.
void todayApp::drawRing(const glm::vec2& at) {
    ofPath ring;
    ring.setCircleResolution(90);
    ring.circle(at.x, at.y, 60);
    ring.moveTo(at.x + 40, at.y);
    ring.arcNegative(at.x, at.y, 40, 40, 0, 360);
    ring.close();
    ring.setFillColor(ofColor::fromHsb(200, 140, 255, 170));
    ring.draw();

    ofPath ticks;
    ticks.setFilled(false);
    ticks.setStrokeColor(ofColor::white);
    ticks.setStrokeWidth(2);
    for (int i = 0; i < 12; ++i) {
        const float a = ofDegToRad(i * 30.0f);
        ticks.moveTo(at.x + 66 * std::cos(a), at.y + 66 * std::sin(a));
        ticks.lineTo(at.x + 78 * std::cos(a), at.y + 78 * std::sin(a));
    }
    ticks.draw();
}

// Beads at even steps along a Bezier, sized by where they are.
void todayApp::drawBeads() {
    ofPolyline wire;
    const float w = ofGetWidth(), h = ofGetHeight();
    wire.addVertex(w * 0.55f, h * 0.9f);
    wire.bezierTo(w * 0.65f, h * 0.45f, w * 0.85f, h * 1.05f, w * 0.95f, h * 0.5f, 40);
    ofSetColor(ofColor::fromHsb(40, 80, 255, 180));
    ofSetLineWidth(1);
    wire.draw();
    for (int i = 0; i <= 16; ++i) {
        const float f = i / 16.0f;
        const glm::vec3 p = wire.getPointAtPercent(f);
        ofSetColor(ofColor::fromHsb(ofLerp(0, 60, f), 220, 255));
        ofDrawCircle(p.x, p.y, 4 + 8 * f);
    }
}

void todayApp::drawLegend() {
    ofSetColor(ofColor::black, 150);
    ofDrawRectRounded(16, 16, 430, 54, 10);
    ofSetColor(ofColor::white);
    ofDrawBitmapString("polylines, paths, HSB colours, noise and the mouse", 30, 38);
    ofDrawBitmapString("space: PDF   s: SVG   n: PNG   mouse: the ring", 30, 58);
}
