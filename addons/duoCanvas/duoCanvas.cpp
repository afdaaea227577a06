#include "duoCanvas.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Truncation toward zero that stays defined for values no int can hold.
int truncateToInt(float value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<float>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<float>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

duoCanvas::duoCanvas()
    : output(0), width(0.0f), height(0.0f), bOutput(false), strokeColor(255, 255, 255, 255),
      strokeSize(0.5f), bStroke(false), bFill(true), bDraw(true), lastPoint(0, 0, 0),
      bShouldClose(false), bFirstPoint(false), whichShapeMode(straightShapeMode) {}

duoCanvas::~duoCanvas() {
    if (bOutput)
        pdf.complete(filename);
}

// ---- recording ----

void duoCanvas::begin(std::string fileName, int w, int h, int outputFormat) {
    ofEnableAlphaBlending();
    if (fileName.empty()) {
        std::fprintf(stderr, "duoCanvas: begin() was given no file name; nothing is recorded\n");
        return;
    }
    // An earlier recording is completed and its handles let go, so it can
    // neither stay open beside the new one nor leak.
    if (bOutput)
        pdf.complete(filename);
    pdf.release();

    bOutput = true;
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    output = outputFormat;
    filename = ofToDataPath(fileName);

    pdf.open(filename, w, h);
    setLineWidth(strokeSize);
    pdf.paintBackground(ofBgColorPtr());
}

void duoCanvas::end() {
    ofDisableAlphaBlending();
    if (bOutput) {
        const bool saved = pdf.complete(filename);
        bOutput = false;
        if (saved) {
            std::printf("%s Saved...\n", duoFormatName(pdf.format()));
            std::fflush(stdout);
        }
    }
}

void duoCanvas::newPage() {
    if (bOutput)
        pdf.newPage(filename, ofBgColorPtr());
}

void duoCanvas::clear() {
    if (bOutput)
        pdf.flush();
}

cairo_t* duoCanvas::getCairoPtr() {
    return pdf.context();
}

// ---- style ----

void duoCanvas::enableDraw() {
    bDraw = true;
}

void duoCanvas::disableDraw() {
    bDraw = false;
}

void duoCanvas::setLineWidth(float lineWidth) {
    strokeSize = lineWidth;
    ofSetLineWidth(lineWidth);
    if (bOutput)
        pdf.setLineWidth(lineWidth);
}

void duoCanvas::setStrokeColor(float r, float g, float b, float a) {
    strokeColor = ofColor(r, g, b, a);
    bStroke = true;
}

void duoCanvas::setStrokeColor(ofColor& c) {
    setStrokeColor(static_cast<const ofColor&>(c));
}

void duoCanvas::setStrokeColor(const ofColor& c) {
    setStrokeColor(c.r, c.g, c.b, c.a);
}

void duoCanvas::noStoke() {
    bStroke = false;
}

void duoCanvas::noStroke() {
    noStoke();
}

void duoCanvas::noFill() {
    ofNoFill();
    bFill = false;
}

void duoCanvas::fill() {
    ofFill();
    bFill = true;
}

void duoCanvas::setColor(int hexColor) {
    setColor((hexColor >> 16) & 0xff, (hexColor >> 8) & 0xff, hexColor & 0xff, 255);
}

void duoCanvas::setColor(ofColor& c) {
    setColor(static_cast<const ofColor&>(c));
}

void duoCanvas::setColor(const ofColor& c) {
    setColor(truncateToInt(c.r), truncateToInt(c.g), truncateToInt(c.b), truncateToInt(c.a));
}

void duoCanvas::setColor(int r, int g, int b, int a) {
    ofSetColor(r, g, b, a);
    if (bOutput)
        pdf.setColor(r, g, b, a);
}

// ---- groups ----

// The kit has no groups: on screen their drawing shows as it comes.

void duoCanvas::pushClippingGroup() {
    if (bOutput)
        pdf.pushGroup();
}

void duoCanvas::popClippingGroup() {
    if (bOutput)
        pdf.popGroup();
}

// ---- transforms ----

void duoCanvas::translate(float x, float y) {
    glTranslatef(x, y, 0);
    if (bOutput)
        pdf.translate(x, y);
}

void duoCanvas::rotate(float angle) {
    glRotatef(angle, 0, 0, 1);
    if (bOutput)
        pdf.rotate(angle);
}

void duoCanvas::scale(float sx, float sy) {
    // Neither output scales: the screen's bitmap text and GL line widths
    // cannot follow a scale, so the two would no longer show the same.
    (void)sx;
    (void)sy;
}

void duoCanvas::pushMatrix() {
    glPushMatrix();
}

void duoCanvas::popMatrix() {
    glPopMatrix();
    // The PDF keeps no stack of transforms (pushMatrix saves nothing there),
    // so a pop returns it to the page's own; callers nest one level.
    if (bOutput)
        pdf.resetTransform();
}

// ---- text ----

void duoCanvas::setTypeFace(std::string typeFace) {
    // The bitmap font on screen has one face.
    if (bOutput)
        pdf.setTypeFace(typeFace);
}

void duoCanvas::drawString(std::string text, float x, float y, float size) {
    // The one call whose PDF step comes first: the kit takes the text by
    // value and is handed ours last, which spares a heap copy per call for
    // text too long for the string's inline buffer.
    if (bOutput)
        pdf.text(text, x, y, size, bFill);
    if (bDraw)
        ofDrawBitmapString(std::move(text), x, y);
}

// ---- primitives ----

void duoCanvas::rect(float x, float y, float w, float h) {
    // rect, line and curve never took bDraw into account, and what existing
    // drawings show on screen depends on that, so they keep drawing.
    ofRect(x, y, w, h);
    if (bOutput) {
        // cairo has no rectangle modes: the kit's centre mode becomes the
        // corner the page needs.
        if (ofGetRectMode() == OF_RECTMODE_CENTER) {
            x = w / -2.0f + x;
            y = h / -2.0f + y;
        }
        // Always filled in the PDF, whatever bFill holds.
        pdf.rect(x, y, w, h);
    }
}

void duoCanvas::circle(float x, float y, float radius) {
    // On screen a circle is a filled disc, outlined in the stroke colour
    // when one is set, the only call that uses it; the PDF follows bFill.
    if (bDraw) {
        ofFill();
        ofCircle(x, y, radius);
        if (bStroke) {
            ofNoFill();
            ofSetColor(truncateToInt(strokeColor.r), truncateToInt(strokeColor.g),
                       truncateToInt(strokeColor.b), truncateToInt(strokeColor.a));
            ofCircle(x, y, radius);
        }
    }
    if (bOutput)
        pdf.circle(x, y, radius, width, height, bFill);
}

void duoCanvas::arc(double x, double y, double radius, double angle1, double angle2) {
    // Never drawn on screen: the kit has no arc.
    if (bOutput)
        pdf.arc(x, y, radius, angle1, angle2, width, height, bFill);
}

void duoCanvas::line(float x1, float y1, float x2, float y2) {
    // Drawn on screen whatever bDraw holds, as rect is; always stroked in
    // the PDF.
    ofLine(x1, y1, x2, y2);
    if (bOutput)
        pdf.line(x1, y1, x2, y2);
}

void duoCanvas::bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                       float y4) {
    if (bDraw)
        ofBezier(x1, y1, x2, y2, x3, y3, x4, y4);
    if (bOutput)
        pdf.bezier(x1, y1, x2, y2, x3, y3, x4, y4, bFill);
}

void duoCanvas::curve(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                      float y4) {
    // Drawn on screen whatever bDraw holds, as rect is.
    ofCurve(x1, y1, x2, y2, x3, y3, x4, y4);
    if (bOutput)
        pdf.curve(x1, y1, x2, y2, x3, y3, x4, y4, bFill);
}

void duoCanvas::triangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    if (bDraw)
        ofTriangle(x1, y1, x2, y2, x3, y3);
    if (bOutput)
        pdf.triangle(x1, y1, x2, y2, x3, y3, bFill);
}

// ---- shapes ----

void duoCanvas::beginShape() {
    // The kit's shape is started whatever bDraw holds, so a shape begun
    // while drawing is off never picks up vertices left from an earlier one.
    ofBeginShape();
    if (bOutput) {
        bFirstPoint = true;
        bShouldClose = false;
        pdf.beginShape();
    }
}

void duoCanvas::vertex(float x, float y) {
    if (bDraw)
        ofVertex(x, y);
    if (bOutput) {
        if (whichShapeMode == curveShapeMode)
            pdf.clearCurvePoints();
        whichShapeMode = straightShapeMode;
        pdf.vertex(x, y, bFirstPoint);
        if (bFirstPoint) {
            bFirstPoint = false;
            bShouldClose = true;
        }
        lastPoint = ofPoint(x, y, 0);
    }
}

void duoCanvas::curveVertex(float x, float y) {
    if (bDraw)
        ofCurveVertex(x, y);
    // Collected: they become the PDF path only at endShape, when the
    // neighbours of every segment are known.
    if (bOutput) {
        whichShapeMode = curveShapeMode;
        pdf.addCurvePoint(x, y);
    }
}

void duoCanvas::bezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) {
    if (bDraw)
        ofBezierVertex(x1, y1, x2, y2, x3, y3);
    if (bOutput) {
        if (whichShapeMode == curveShapeMode)
            pdf.clearCurvePoints();
        whichShapeMode = bezierShapeMode;
        pdf.bezierVertex(x1, y1, x2, y2, x3, y3, bFirstPoint);
    }
}

void duoCanvas::endShape(bool bClose) {
    if (bDraw)
        ofEndShape(bClose);
    if (bOutput) {
        pdf.endShape(whichShapeMode == curveShapeMode, bClose, bFill);
        bShouldClose = false;
    }
}
