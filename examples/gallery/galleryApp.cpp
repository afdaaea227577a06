#include "galleryApp.h"

#include <cmath>

namespace {

const int cellWidth = 256;
const int cellHeight = 192;

// The label strip is the top 24 pixels of a cell; shapes stay below it and
// 16 pixels clear of the cell's other edges.
const int labelBaseline = 17;
const float labelSize = 13;

} // namespace

void galleryApp::setup() {
    ofSetVerticalSync(true);
    ofBackground(40, 40, 40);
    bOutput = false;
}

void galleryApp::keyPressed(int key) {
    // The file's extension picks the document the canvas writes.
    const char* name = nullptr;
    switch (key) {
    case ' ':
        name = "gallery.pdf";
        break;
    case 'v':
        name = "gallery.svg";
        break;
    case 'p':
        name = "gallery.ps";
        break;
    case 'e':
        name = "gallery.eps";
        break;
    case 'i':
        name = "gallery.png";
        break;
    default:
        return;
    }
    pendingRecordings.push_back(name);
}

void galleryApp::draw() {
    bOutput = !pendingRecordings.empty();
    if (bOutput) {
        canvas.begin(pendingRecordings.front(), ofGetWidth(), ofGetHeight(), 0);
        pendingRecordings.pop_front();
    }

    // The kit keeps fill mode, colour, line width and rectangle mode from
    // one frame to the next while every recording starts from cairo's
    // defaults, so each frame sets all of them itself.
    canvas.setTypeFace("Arial");
    canvas.setLineWidth(1);
    canvas.noStoke();
    canvas.fill();
    ofSetRectMode(OF_RECTMODE_CORNER);

    drawArcs();
    drawCirclesWithOutlines();
    drawCornerRects();
    drawCentreRects();
    drawThinLines();
    drawThickLines();
    drawFilledTriangles();
    drawTriangleOutline();
    drawCatmullRomCurves();
    drawBezierCurves();
    drawCurveVertexShape();
    drawBezierShape();
    drawConcaveShape();
    drawClippingGroup();
    drawUnfilledCircle();
    drawUnfilledRect();

    if (bOutput) {
        bOutput = false;
        canvas.end();
    }
}

void galleryApp::beginCell(int column, int row, const std::string& label) {
    const float x = column * cellWidth;
    const float y = row * cellHeight;
    canvas.fill();
    canvas.setLineWidth(1);
    canvas.setColor(0xdcdcdc);
    // drawString ends by resetting the PDF transform, so labels are placed
    // in page coordinates before the cell's translation, never inside it.
    canvas.drawString(label, x + 8, y + labelBaseline, labelSize);
    canvas.pushMatrix();
    canvas.translate(x, y);
}

void galleryApp::endCell() {
    // Back to page coordinates on both sides: the screen pops to the
    // frame's transform, the PDF resets to the identity.
    canvas.popMatrix();
}

void galleryApp::drawArcs() {
    beginCell(0, 0, "arc (PDF only)");
    // arc has no screen counterpart: this cell is empty in the window.
    canvas.setColor(0xffb000);
    canvas.arc(88, 108, 56, 0.25 * PI, 1.75 * PI);
    canvas.noFill();
    canvas.setLineWidth(6);
    canvas.setColor(0x40c0ff);
    canvas.arc(184, 108, 40, -HALF_PI, PI);
    canvas.arc(184, 108, 24, 0, 1.5 * PI);
    endCell();
}

void galleryApp::drawCirclesWithOutlines() {
    beginCell(1, 0, "circle + outline");
    canvas.setLineWidth(3);
    canvas.setStrokeColor(255, 255, 255, 255);
    canvas.setColor(0xe04040);
    canvas.circle(80, 108, 52);
    // The outlined circle leaves the screen unfilled and in the outline's
    // colour; the next disc needs its colour set again.
    canvas.setColor(0x40a0ff);
    canvas.circle(180, 84, 36);
    canvas.setColor(0x50d060);
    canvas.circle(184, 148, 24);
    canvas.noStoke();
    canvas.fill();
    endCell();
}

void galleryApp::drawCornerRects() {
    beginCell(2, 0, "rect, corner mode");
    canvas.setColor(0xf0c020);
    canvas.rect(24, 40, 120, 80);
    canvas.setColor(0x30b0a0);
    canvas.rect(120, 96, 112, 80);
    endCell();
}

void galleryApp::drawCentreRects() {
    beginCell(3, 0, "rect, centre mode");
    // The canvas reads the kit's rectangle mode for the PDF as well.
    ofSetRectMode(OF_RECTMODE_CENTER);
    canvas.setColor(0xc060f0);
    canvas.rect(128, 108, 192, 112);
    canvas.setColor(0xf08040);
    canvas.rect(128, 108, 64, 64);
    ofSetRectMode(OF_RECTMODE_CORNER);
    endCell();
}

void galleryApp::drawThinLines() {
    beginCell(0, 1, "line, 1 to 4");
    canvas.setColor(0xffffff);
    // Odd widths on half-pixel rows, even widths on whole ones, so a line
    // covers whole pixel rows in both outputs.
    const float widths[] = {1, 2, 3, 4};
    const float rows[] = {48.5f, 80, 112.5f, 144};
    for (int i = 0; i < 4; ++i) {
        canvas.setLineWidth(widths[i]);
        canvas.line(24, rows[i], 232, rows[i]);
    }
    endCell();
}

void galleryApp::drawThickLines() {
    beginCell(1, 1, "line, 6 to 16");
    canvas.setColor(0xffe060);
    const float widths[] = {6, 10, 16};
    const float rows[] = {44, 80, 128};
    for (int i = 0; i < 3; ++i) {
        canvas.setLineWidth(widths[i]);
        canvas.line(24, rows[i], 232, rows[i]);
    }
    canvas.setLineWidth(8);
    canvas.line(24, 172, 232, 156);
    endCell();
}

void galleryApp::drawFilledTriangles() {
    beginCell(2, 1, "triangle, filled");
    canvas.setColor(0x60e0ff);
    canvas.triangle(24, 176, 104, 40, 184, 176);
    canvas.setColor(0xff6090);
    canvas.triangle(136, 48, 232, 64, 184, 136);
    endCell();
}

void galleryApp::drawTriangleOutline() {
    beginCell(3, 1, "triangle, outline");
    // On screen three edges; in the PDF the path is left open, so two.
    canvas.noFill();
    canvas.setLineWidth(6);
    canvas.setColor(0x80ff80);
    canvas.triangle(40, 168, 128, 48, 216, 168);
    endCell();
}

void galleryApp::drawCatmullRomCurves() {
    beginCell(0, 2, "curve (Catmull-Rom)");
    canvas.noFill();
    canvas.setLineWidth(8);
    canvas.setColor(0xff9040);
    // Consecutive segments share three of their four points, so they join
    // smoothly; the outer two points only steer.
    const float xs[] = {0, 24, 80, 136, 192, 232, 256};
    const float ys[] = {140, 140, 60, 150, 70, 120, 120};
    for (int i = 0; i + 3 < 7; ++i)
        canvas.curve(xs[i], ys[i], xs[i + 1], ys[i + 1], xs[i + 2], ys[i + 2], xs[i + 3],
                     ys[i + 3]);
    endCell();
}

void galleryApp::drawBezierCurves() {
    beginCell(1, 2, "bezier");
    canvas.noFill();
    canvas.setLineWidth(8);
    canvas.setColor(0x40d0ff);
    canvas.bezier(24, 160, 64, 16, 160, 200, 232, 56);
    canvas.setColor(0xff60c0);
    canvas.bezier(24, 56, 96, 56, 136, 168, 232, 168);
    endCell();
}

void galleryApp::drawCurveVertexShape() {
    beginCell(2, 2, "curveVertex shape");
    canvas.setColor(0x90e050);
    // A closed blob: the last point leads in and the first two come again
    // at the end, so the spline runs all the way round.
    const float xs[] = {128, 200, 212, 140, 60, 44};
    const float ys[] = {44, 68, 140, 172, 150, 80};
    canvas.beginShape();
    canvas.curveVertex(xs[5], ys[5]);
    for (int i = 0; i < 6; ++i)
        canvas.curveVertex(xs[i], ys[i]);
    canvas.curveVertex(xs[0], ys[0]);
    canvas.curveVertex(xs[1], ys[1]);
    canvas.endShape(true);
    endCell();
}

void galleryApp::drawBezierShape() {
    beginCell(3, 2, "bezierVertex shape");
    canvas.setColor(0xff5050);
    // A heart: a straight vertex starts the path, two Beziers close it.
    canvas.beginShape();
    canvas.vertex(128, 72);
    canvas.bezierVertex(152, 24, 240, 56, 128, 176);
    canvas.bezierVertex(16, 56, 104, 24, 128, 72);
    canvas.endShape(true);
    endCell();
}

void galleryApp::drawConcaveShape() {
    beginCell(0, 3, "concave shape");
    canvas.setColor(0xffd040);
    // A ten-point star: concave but not self-crossing, so the screen's odd
    // rule and the PDF's non-zero rule fill it alike.
    canvas.beginShape();
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 == 0 ? 76 : 32;
        const float angle = -HALF_PI + i * PI / 5;
        canvas.vertex(128 + radius * std::cos(angle), 112 + radius * std::sin(angle));
    }
    canvas.endShape(true);
    endCell();
}

void galleryApp::drawClippingGroup() {
    beginCell(1, 3, "clipping group");
    // In the PDF the shapes are composed in a group of their own and then
    // painted; the screen draws them as they come.
    canvas.pushClippingGroup();
    canvas.setColor(0x4080ff);
    canvas.rect(32, 44, 128, 112);
    canvas.setColor(0xffa040);
    canvas.circle(168, 112, 56);
    canvas.popClippingGroup();
    // The group is now the PDF's source colour; set a colour before drawing
    // anything else.
    canvas.setColor(0xffffff);
    endCell();
}

void galleryApp::drawUnfilledCircle() {
    beginCell(2, 3, "circle, noFill");
    // The screen always fills a circle; the PDF strokes it.
    canvas.noFill();
    canvas.setLineWidth(6);
    canvas.setColor(0x60ffd0);
    canvas.circle(128, 108, 60);
    endCell();
}

void galleryApp::drawUnfilledRect() {
    beginCell(3, 3, "rect, noFill");
    // The screen outlines the rectangle; the PDF always fills it.
    canvas.noFill();
    canvas.setLineWidth(6);
    canvas.setColor(0xd080ff);
    canvas.rect(48, 48, 160, 120);
    endCell();
}
