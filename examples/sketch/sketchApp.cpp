#include "sketchApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const ofColor background(18, 22, 30);

// The status line runs along the top, its keys from the left and the
// frame counter at a place of its own, so that neither moves the other;
// the bars stand on barBase below it, the ring turns in the middle and the
// waves fill the bottom.
const float statusBaseline = 22;
const float statusSize = 14;
const float counterLeft = 800;
const float barBase = 168;
const int barCount = 32;
const float barPitch = 31;
const float barWidth = 23;
const float starTop = 180, starBottom = 540;
const int starCount = 90;

const int minRing = 3, maxRing = 24;

const int flipBookPages = 30;

} // namespace

void sketchApp::setup() {
    ofBackground(background);
    ofSetFrameRate(60);
    ofSetWindowTitle(
        "sketch: move the mouse; space saves sketch.pdf, v sketch.svg, a an A4 PDF, p a flip-book, "
        "k all the window shows");
    // The pointer ring drawn in draw() stands in for the cursor.
    ofHideCursor();
    // The status line in the window as the file has it; o switches to the
    // kit's bitmap font and back.
    canvas.setScreenText(duoScreenText::outlines);
    if (const char* still = std::getenv("SKETCH_STILL_TIME")) {
        bStillTime = true;
        stillTime = std::strtof(still, nullptr);
    }
}

duoPage sketchApp::plotterPage() {
    return duoPage::paper("A3").landscape().margin(15).fit(ofGetWidth(), ofGetHeight()).plotter();
}

float sketchApp::animationTime() const {
    return bStillTime ? stillTime : ofGetElapsedTimef();
}

void sketchApp::keyPressed(int key) {
    switch (key) {
    case ' ':
        request(Recording::pdfFrame);
        break;
    case 'v':
        request(Recording::svgFrame);
        break;
    case 'p':
        request(Recording::flipBook);
        break;
    case 'a':
        request(Recording::a4Frame);
        break;
    case 'k':
        bRecordKit = true;
        break;
    case 'l':
        request(Recording::plotFrame);
        break;
    case 'w':
        bPreview = !bPreview;
        if (bPreview)
            canvas.setScreenPreview(plotterPage());
        else
            canvas.setScreenPreview(false);
        break;
    case 'o':
        bOutlineText = !bOutlineText;
        canvas.setScreenText(bOutlineText ? duoScreenText::outlines : duoScreenText::bitmap);
        break;
    case 't':
        bTrails = !bTrails;
        // With trails each frame draws over the last, which fadeTrails()
        // dims; without, the loop clears every frame.
        ofSetBackgroundAuto(!bTrails);
        break;
    case 'f':
        ofToggleFullscreen();
        break;
    case 'q':
        ofExit();
        break;
    default:
        break;
    }
}

void sketchApp::mousePressed(int x, int y, int button) {
    (void)x;
    (void)y;
    if (button == 0 && ringCount < maxRing)
        ++ringCount;
    else if (button == 2 && ringCount > minRing)
        --ringCount;
}

// A key pressed twice before its turn records once, as space always did
// within a frame; a second p while the pages record would only overwrite
// them with the next 30.
void sketchApp::request(Recording wanted) {
    if (wanted == Recording::flipBook && recording == Recording::flipBook)
        return;
    if (std::find(waiting.begin(), waiting.end(), wanted) == waiting.end())
        waiting.push_back(wanted);
}

const char* sketchApp::fileName(Recording recording) {
    switch (recording) {
    case Recording::svgFrame:
        return "sketch.svg";
    case Recording::flipBook:
        return "sketch-flipbook.pdf";
    case Recording::a4Frame:
        return "sketch-a4.pdf";
    case Recording::plotFrame:
        return "sketch-plot.svg";
    default:
        return "sketch.pdf";
    }
}

// Called before the frame draws: a flip-book under way gets its next page,
// otherwise the first recording waiting begins.
void sketchApp::startRecording() {
    if (recording == Recording::flipBook) {
        canvas.newPage();
        return;
    }
    if (waiting.empty())
        return;
    recording = waiting.front();
    waiting.pop_front();
    pagesRecorded = 0;
    if (recording == Recording::a4Frame)
        // The window's drawing scaled to fill an A4 sheet, turned to the
        // window's shape, inside a 10 mm margin.
        canvas.begin(fileName(recording),
                     duoPage::paper("A4").landscape().margin(10).fit(ofGetWidth(), ofGetHeight()));
    else if (recording == Recording::plotFrame)
        canvas.begin(fileName(recording), plotterPage());
    else
        canvas.begin(fileName(recording), ofGetWidth(), ofGetHeight(), 0);
}

// Called once the frame has drawn: a frame recording ends with it, a
// flip-book with its last page.
void sketchApp::finishRecording() {
    if (recording == Recording::none)
        return;
    ++pagesRecorded;
    if (recording == Recording::flipBook && pagesRecorded < flipBookPages)
        return;
    const duoSaveResult saved = canvas.end();
    // What the plotter will do: each pen's length down and in the air.
    if (saved.bPlotted) {
        std::printf("%s", duoPlotFiguresText(saved).c_str());
        std::fflush(stdout);
    }
    recording = Recording::none;
}

void sketchApp::draw() {
    const float t = animationTime();
    // Round the whole frame: the canvas's calls reach the window through
    // the kit, so the recorder has them with the kit's own.
    const bool recordKit = bRecordKit;
    bRecordKit = false;
    if (recordKit)
        kitRecorder.begin("sketch-kit.pdf");
    if (bTrails)
        fadeTrails();
    startRecording();

    // A recording starts from cairo's defaults and the kit keeps its state
    // from the last frame, so the frame sets what it relies on, after
    // begin (a new page keeps the last one's, which this resets too).
    canvas.setTypeFace("Arial");
    canvas.setLineWidth(1);
    canvas.noStoke();
    canvas.fill();
    ofSetRectMode(OF_RECTMODE_CORNER);

    drawStars(t);
    drawBars(t);
    drawWaves(t);
    drawOrbit(t);
    drawStatus();
    // The kit's own calls after it plot a pen a colour.
    canvas.setPenByColor();

    finishRecording();
    drawPointer();
    drawSpinner(t);
    if (recordKit)
        kitRecorder.end();
}

// Screen only: a translucent veil of the background over the last frame.
void sketchApp::fadeTrails() {
    ofPushStyle();
    ofEnableAlphaBlending();
    ofFill();
    ofSetColor(background, 40);
    ofDrawRectangle(0, 0, float(ofGetWidth()), float(ofGetHeight()));
    ofPopStyle();
}

void sketchApp::drawStatus() {
    canvas.setPen(11, "text 0.3", 0.3f);
    canvas.setColor(200, 205, 215);
    const std::string keys =
        std::string("text: ") + (bOutlineText ? "outlines" : "bitmap") +
        " (o)   space: PDF   v: SVG   a: A4   p: flip-book   l: plot   w: preview   t: trails";
    canvas.drawString(keys, 16, statusBaseline, statusSize);
    const std::string counter =
        "frame " + ofToString(ofGetFrameNum()) + "   " + ofToString(ofGetFrameRate(), 1) + " fps";
    canvas.drawString(counter, counterLeft, statusBaseline, statusSize);
}

void sketchApp::drawStars(float t) {
    // The same seed every frame puts every star back in its place; noise
    // makes each one twinkle at its own pace.
    ofSeedRandom(1977);
    // A plotter draws every grey with one fine pen.
    canvas.setPen(1, "stars 0.3", 0.3f);
    for (int i = 0; i < starCount; ++i) {
        const float x = ofRandom(float(ofGetWidth()));
        const float y = ofRandom(starTop, starBottom);
        const int glow = int(ofMap(ofNoise(i * 0.71f, t * 0.8f), 0, 1, 70, 255));
        canvas.setColor(glow, glow, glow);
        canvas.circle(x, y, 2);
    }
}

void sketchApp::drawBars(float t) {
    // Bars rise towards the pointer's column and sway with the noise.
    for (int i = 0; i < barCount; ++i) {
        const float x = 16 + barPitch * i;
        const float nearness = 1 - ofClamp(std::fabs(x + barWidth / 2 - mouseX) / 320, 0, 1);
        const float sway = ofNoise(i * 0.3f, t * 0.7f);
        const float height = 12 + 108 * nearness * ofLerp(0.6f, 1.0f, sway);
        const float warm = float(i) / (barCount - 1);
        // Four pens from cool to warm, each drawing a quarter of the row.
        const int quarter = i * 4 / barCount;
        canvas.setPen(2 + quarter, "bars " + ofToString(quarter + 1), 0.5f);
        canvas.setColor(int(ofLerp(60, 250, warm)), int(ofLerp(170, 120, warm)),
                        int(ofLerp(240, 80, warm)));
        canvas.rect(x, barBase - height, barWidth, height);
    }
}

void sketchApp::drawOrbit(float t) {
    // The ring grows as the pointer goes down the window; each circle's
    // size drifts on noise.
    const float ringRadius = ofMap(float(mouseY), 0, float(ofGetHeight()), 60, 200, true);
    const float step = 360.0f / ringCount;
    canvas.pushMatrix();
    canvas.translate(float(mouseX), float(mouseY));
    canvas.rotate(t * 20);
    canvas.setLineWidth(2);
    for (int i = 0; i < ringCount; ++i) {
        const float size = 10 + 20 * ofNoise(i * 0.4f, t * 0.5f);
        canvas.setPen(8, "spokes 0.5", 0.5f);
        canvas.setColor(120, 130, 150);
        canvas.line(14, 0, ringRadius - size, 0);
        canvas.setPen(9 + 2 * i / ringCount, i < ringCount / 2 ? "ring warm" : "ring cool", 0.5f);
        canvas.setColor(int(ofMap(float(i), 0, float(ringCount), 255, 120)), 90,
                        int(ofMap(float(i), 0, float(ringCount), 120, 255)));
        canvas.circle(ringRadius, 0, size);
        canvas.rotate(step);
    }
    canvas.popMatrix();
}

void sketchApp::drawWaves(float t) {
    // Two layers of hills, the nearer one brighter and faster; the
    // pointer's column shifts where their noise is read.
    const float drift = mouseX * 0.002f;
    const float bases[2] = {612, 672};
    const float heights[2] = {48, 64};
    const ofColor colours[2] = {ofColor(40, 70, 110), ofColor(70, 120, 170)};
    for (int layer = 0; layer < 2; ++layer) {
        canvas.setPen(6 + layer, layer == 0 ? "far hills" : "near hills", 0.5f);
        canvas.setColor(colours[layer]);
        canvas.beginShape();
        canvas.vertex(0, float(ofGetHeight()));
        for (int x = 0; x <= ofGetWidth(); x += 8) {
            const float n = ofSignedNoise(x * 0.004f + drift, t * (0.2f + 0.15f * layer), layer);
            canvas.vertex(float(x), bases[layer] + heights[layer] * n);
        }
        canvas.vertex(float(ofGetWidth()), float(ofGetHeight()));
        canvas.endShape(true);
    }
}

// Screen only, after the recording: the kit's own style and shape calls.
void sketchApp::drawPointer() {
    ofPushStyle();
    ofNoFill();
    ofSetLineWidth(1);
    // A grey as an ofColor: ofSetColor(255) would be the hex colour 0x0000ff.
    ofSetColor(ofColor(255));
    ofSetCircleResolution(24);
    ofDrawCircle(float(mouseX), float(mouseY), 8);
    ofPopStyle();
}

// Screen only: the kit's transform calls turn a bar in the top-right
// corner; none of it reaches the PDF.
void sketchApp::drawSpinner(float t) {
    ofPushMatrix();
    ofTranslate(float(ofGetWidth() - 24), 16);
    ofRotate(t * 180);
    ofPushStyle();
    ofSetRectMode(OF_RECTMODE_CENTER);
    ofFill();
    ofSetColor(ofColor(255, 200, 80));
    ofDrawRectangle(0, 0, 18, 4);
    ofPopStyle();
    ofPopMatrix();
}
