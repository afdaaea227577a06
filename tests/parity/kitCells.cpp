#include "kitCells.h"

#include "clipCells.h"
#include "strokeStyleCells.h"
#include "parityImages.h"

#include "ofMain.h"

#include <cmath>
#include <functional>

namespace {

// The translucent kinds as parityCells.cpp lays them out, less the text:
// the kit's is its bitmap font, which has no stroke.
const Kind translucentKinds[] = {Kind::crossingOutline, Kind::scribble, Kind::thereAndBack,
                                 Kind::longArc, Kind::wideRect};

void setColour(Colour c, int alpha = 255) {
    ofSetColor(c.r, c.g, c.b, alpha);
}

const char* const sampleText = "Ag";
const float farAway = 1000;

// The canvas's circle with a stroke colour: filled in the colour, then
// ringed in the stroke colour at the line width; unfilled, the ring alone.
void withStrokeColour(const std::function<void()>& draw) {
    if (ofGetFill())
        draw();
    ofPushStyle();
    ofNoFill();
    setColour(strokeColour);
    draw();
    ofPopStyle();
}

// The kit's side of strokeStyleCells.h.
struct KitStrokeStyleCalls {
    void pushStyle() { ofPushStyle(); }
    void popStyle() { ofPopStyle(); }
    void cap(ofLineCap c) { ofSetLineCap(c); }
    void join(ofLineJoin j) { ofSetLineJoin(j); }
    void miterLimit(float limit) { ofSetMiterLimit(limit); }
    void dash(const std::vector<float>& pattern, float offset) { ofSetLineDash(pattern, offset); }
    void translucent() {
        ofEnableAlphaBlending();
        setColour(fillColour, translucentAlpha);
    }
    void polyline(const float (*points)[2], int count, bool closed) {
        ofBeginShape();
        for (int i = 0; i < count; ++i)
            ofVertex(points[i][0], points[i][1]);
        ofEndShape(closed);
    }
    void circle(float x, float y, float r) { ofDrawCircle(x, y, r); }
};

// The kit's side of clipCells.h.
struct KitClipCalls {
    void push() { ofPushMatrix(); }
    void pop() { ofPopMatrix(); }
    void clipRect(float x, float y, float w, float h) { ofClipRect(x, y, w, h); }
    void beginClip(bool invert) { ofBeginClip(invert); }
    void endClip() { ofEndClip(); }
    void circle(float x, float y, float r) { ofDrawCircle(x, y, r); }
    void rect(float x, float y, float w, float h) { ofDrawRectangle(x, y, w, h); }
    void line(float x1, float y1, float x2, float y2) { ofDrawLine(x1, y1, x2, y2); }
    void star(float x, float y, float r) {
        ofBeginShape();
        for (int i = 0; i < 5; ++i) {
            const double a = (-90.0 + 144.0 * i) * M_PI / 180.0;
            ofVertex(x + r * float(std::cos(a)), y + r * float(std::sin(a)));
        }
        ofEndShape(true);
    }
    void translucent() {
        ofEnableAlphaBlending();
        setColour(fillColour, translucentAlpha);
    }
    void scribble(float x, float y) {
        const Polyline line = translucentPolyline(Kind::scribble);
        ofBeginShape();
        for (int i = 0; i < line.count; ++i)
            ofVertex(x + line.points[i][0], y + line.points[i][1]);
        ofEndShape(false);
    }
};

// The kind around (x, y), about 24 pixels across, with the numbers of
// parityCells.cpp.
void drawKitKind(Kind kind, float x, float y) {
    if (isClipKind(kind)) {
        KitClipCalls calls;
        return drawClipKind(calls, kind, x, y);
    }
    if (isStrokeStyleKind(kind)) {
        KitStrokeStyleCalls calls;
        return drawStrokeStyleKind(calls, kind, x, y, ofGetStyle().lineWidth);
    }
    switch (kind) {
    case Kind::rect:
        ofDrawRectangle(x - 12, y - 9, 24, 18);
        return;
    case Kind::circle:
        ofDrawCircle(x, y, 11);
        return;
    case Kind::strokedCircle:
        withStrokeColour([&] { ofDrawCircle(x, y, 11); });
        return;
    case Kind::ellipse:
        ofDrawEllipse(x, y, 26, 14);
        return;
    case Kind::strokedEllipse:
        withStrokeColour([&] { ofDrawEllipse(x, y, 14, 26); });
        return;
    case Kind::arc: {
        // The kit has no arc: its points from 0.3 to 4.8 radians, filled
        // across the chord as the canvas's arc is.
        const int steps = 64;
        ofBeginShape();
        for (int i = 0; i <= steps; ++i) {
            const double a = 0.3 + (4.8 - 0.3) * i / steps;
            ofVertex(x + 12 * float(std::cos(a)), y + 12 * float(std::sin(a)));
        }
        ofEndShape(false);
        return;
    }
    case Kind::line:
        ofDrawLine(x - 12, y - 8, x + 12, y + 8);
        return;
    case Kind::triangle:
        ofDrawTriangle(x - 12, y + 10, x, y - 12, x + 12, y + 10);
        return;
    case Kind::bezier:
        ofDrawBezier(x - 12, y + 8, x - 6, y - 18, x + 6, y + 18, x + 12, y - 8);
        return;
    case Kind::curve:
        ofDrawCurve(x - 12, y + 100, x - 12, y + 6, x + 12, y + 6, x + 12, y + 100);
        return;
    case Kind::concaveShape: {
        const float points[][2] = {{-12, -12}, {12, -12}, {12, -4}, {-4, -4}, {-4, 12}, {-12, 12}};
        ofBeginShape();
        for (const auto& p : points)
            ofVertex(x + p[0], y + p[1]);
        ofEndShape(true);
        return;
    }
    case Kind::starShape:
        ofBeginShape();
        for (int i = 0; i < 5; ++i) {
            const double a = (-90.0 + 144.0 * i) * M_PI / 180.0;
            ofVertex(x + 12 * float(std::cos(a)), y + 12 * float(std::sin(a)));
        }
        ofEndShape(true);
        return;
    case Kind::curveVertexShape: {
        const float points[][2] = {{-12, 10}, {-12, 10}, {-6, -12}, {4, -2},
                                   {12, -10}, {10, 12},  {10, 12}};
        ofBeginShape();
        for (const auto& p : points)
            ofCurveVertex(x + p[0], y + p[1]);
        ofEndShape(true);
        return;
    }
    case Kind::bezierVertexShape:
        ofBeginShape();
        ofVertex(x - 12, y + 10);
        ofBezierVertex(x - 14, y - 16, x + 14, y - 16, x + 12, y + 10);
        ofBezierVertex(x + 4, y, x - 4, y, x - 12, y + 10);
        ofEndShape(true);
        return;
    case Kind::text:
        // The kit's text is its bitmap font, upright whatever the transform.
        ofDrawBitmapString(sampleText, x - 12, y + 6);
        return;
    case Kind::crossingOutline:
    case Kind::scribble:
    case Kind::thereAndBack: {
        const Polyline line = translucentPolyline(kind);
        ofBeginShape();
        for (int i = 0; i < line.count; ++i)
            ofVertex(x + line.points[i][0], y + line.points[i][1]);
        ofEndShape(line.closed);
        return;
    }
    case Kind::longArc: {
        // As the arc above, over more than a turn: the points overlap.
        const int steps = 160;
        ofBeginShape();
        for (int i = 0; i <= steps; ++i) {
            const double a = longArcFrom + (longArcTo - longArcFrom) * i / steps;
            ofVertex(x + 12 * float(std::cos(a)), y + 12 * float(std::sin(a)));
        }
        ofEndShape(false);
        return;
    }
    case Kind::wideRect:
        ofDrawRectangle(x - 12, y - wideRectHeight / 2, 24, wideRectHeight);
        return;
    case Kind::negativeCircle:
        ofDrawCircle(x, y, -11);
        return;
    case Kind::turtleHexagon:
        ofPushMatrix();
        ofTranslate(x, y);
        ofBeginShape();
        for (int i = 0; i < 6; ++i) {
            if (i > 0)
                ofRotate(60);
            ofVertex(12, 0);
        }
        ofEndShape(true);
        ofPopMatrix();
        return;
    case Kind::translateBetweenVertices:
        ofPushMatrix();
        ofBeginShape();
        ofVertex(x - 12, y + 10);
        ofTranslate(24, 0);
        ofVertex(x - 12, y + 10);
        ofTranslate(-12, -22);
        ofVertex(x - 12, y + 10);
        ofEndShape(true);
        ofPopMatrix();
        return;
    case Kind::bezierVertexFirst:
        ofBeginShape();
        ofBezierVertex(x + 14, y - 16, x - 14, y - 16, x - 12, y + 10);
        ofBezierVertex(x - 4, y, x + 4, y, x + 12, y + 10);
        ofEndShape(true);
        return;
    case Kind::vertexThenCurveVertices: {
        ofBeginShape();
        ofVertex(x - 12, y + 12);
        const float points[][2] = {{-12, 10}, {-10, -10}, {0, -12}, {12, -4}, {10, 12}};
        for (const auto& p : points)
            ofCurveVertex(x + p[0], y + p[1]);
        ofEndShape(true);
        return;
    }
    case Kind::curveVerticesThenVertex: {
        ofBeginShape();
        const float points[][2] = {{-12, 12}, {-12, 8}, {-6, -12}, {8, -10}, {12, 0}};
        for (const auto& p : points)
            ofCurveVertex(x + p[0], y + p[1]);
        ofVertex(x + 2, y + 12);
        ofEndShape(true);
        return;
    }
    case Kind::photoImage:
        ofSetColor(255, 255, 255);
        ofPushMatrix();
        ofTranslate(x, y);
        ofRotate(photoTurn);
        parityPhoto().draw(-24, -18, 48, 36);
        ofPopMatrix();
        return;
    case Kind::pixelArtImage:
        ofSetColor(255, 255, 255);
        parityPixelArt().draw(x - 24, y - 24, 48, 48);
        return;
    case Kind::translucentImage:
        ofEnableAlphaBlending();
        ofFill();
        ofDrawRectangle(x - 20, y - 14, 26, 28);
        ofSetColor(strokeColour.r, strokeColour.g, strokeColour.b);
        ofDrawCircle(x + 10, y, 12);
        ofSetColor(255, 255, 255);
        parityTranslucentImage().draw(x - 24, y - 18, 48, 36);
        return;
    case Kind::tintedImage:
        ofSetColor(tintColour.r, tintColour.g, tintColour.b);
        parityPhoto().draw(x - 24, y - 18, 48, 36);
        return;
    default:
        return;
    }
}

void drawSharedCell(const Cell& cell) {
    const float cx = cell.x0 + cellWidth / 2.0f;
    const float cy = cell.y0 + cellHeight / 2.0f;
    if (cell.transform == Transform::textFirst) {
        setColour(textColour);
        ofDrawBitmapString(sampleText, cell.x0 + 6.0f, cell.y0 + 22.0f);
    }
    if (isTranslucentKind(cell.kind)) {
        ofEnableAlphaBlending();
        setColour(fillColour, translucentAlpha);
    } else {
        setColour(fillColour);
    }
    switch (cell.transform) {
    case Transform::identity:
    case Transform::textFirst:
        drawKitKind(cell.kind, cx, cy);
        return;
    case Transform::nestedPushPop:
        ofPushMatrix();
        ofTranslate(cx + farAway, cy);
        ofPushMatrix();
        ofTranslate(37, -21);
        ofPopMatrix();
        drawKitKind(cell.kind, -farAway, 0);
        ofPopMatrix();
        return;
    case Transform::rotate30:
        ofPushMatrix();
        ofTranslate(cx, cy);
        ofRotate(30);
        drawKitKind(cell.kind, 0, 0);
        ofPopMatrix();
        return;
    case Transform::scale2:
        ofPushMatrix();
        ofTranslate(cx, cy);
        ofScale(2, 2);
        drawKitKind(cell.kind, 0, 0);
        ofPopMatrix();
        return;
    }
}

// Today's geometry types about the origin, within 24 pixels of it: a ring
// of two circles wound the same way, whose hole is the even-odd rule's, in
// the path's own colours, stroked at the cell's width or, unfilled, only
// stroked; an open polyline of Catmull-Rom, Bezier and arc pieces outlined
// at the cell's width; a five-pointed star in one subpath, its middle left
// out by the even-odd rule.
void drawGeometryCell(const Cell& cell) {
    switch (cell.kind) {
    case Kind::pathWithHole: {
        ofPath ring;
        ring.circle(0, 0, 22);
        ring.circle(0, 0, 11);
        ring.setFilled(cell.filled);
        ring.setFillColor(ofColor(fillColour.r, fillColour.g, fillColour.b));
        ring.setStrokeColor(ofColor(strokeColour.r, strokeColour.g, strokeColour.b));
        ring.setStrokeWidth(cell.lineWidth);
        ring.draw();
        return;
    }
    case Kind::polylineOutline: {
        ofPolyline line;
        // The run's first and last points twice, so that it reaches them.
        line.curveTo(-20, 10);
        line.curveTo(-20, 10);
        line.curveTo(-12, -8);
        line.curveTo(-4, 6);
        line.curveTo(-4, 6);
        line.bezierTo(0, -24, 14, 20, 8, -6);
        line.arc(glm::vec3(12, 4, 0), 8, 8, 200, 400);
        line.draw();
        return;
    }
    case Kind::evenOddPath: {
        ofPath star;
        for (int i = 0; i < 5; ++i) {
            const float a = float(-HALF_PI + i * 2 * (2 * PI / 5));
            star.lineTo(20 * std::cos(a), 20 * std::sin(a));
        }
        star.close();
        star.setFillColor(ofColor(fillColour.r, fillColour.g, fillColour.b));
        star.draw();
        return;
    }
    default:
        return;
    }
}

// What only the kit's calls do, each in its cell around (cx, cy).
void drawKitOnlyCell(duoCanvas& canvas, const Cell& cell) {
    const float cx = cell.x0 + cellWidth / 2.0f;
    const float cy = cell.y0 + cellHeight / 2.0f;
    setColour(fillColour);
    switch (cell.kind) {
    case Kind::kitTranslateThenCanvasRect:
        // The canvas draws on screen through the kit, under the kit's
        // transform.
        ofPushMatrix();
        ofTranslate(cx, cy);
        canvas.setColor(fillColour.r, fillColour.g, fillColour.b, 255);
        canvas.rect(-12, -9, 24, 18);
        ofPopMatrix();
        return;
    case Kind::hexagon:
        ofSetCircleResolution(6);
        ofDrawCircle(cx, cy, 30);
        ofSetCircleResolution(ofDefaultCircleResolution);
        return;
    case Kind::pushPopStyle:
        ofPushStyle();
        setColour(strokeColour);
        ofNoFill();
        ofSetLineWidth(3);
        ofDrawRectangle(cx - 40, cy - 20, 30, 40);
        ofPopStyle();
        // The colour, fill and width from before the push.
        ofDrawRectangle(cx + 10, cy - 20, 30, 40);
        return;
    case Kind::opaqueTranslucent:
        ofPushStyle();
        ofDisableAlphaBlending();
        ofDrawRectangle(cx - 30, cy - 25, 40, 40);
        // Written as it is, alpha and all: shown opaque.
        setColour(strokeColour, 90);
        ofDrawRectangle(cx - 10, cy - 15, 40, 40);
        ofPopStyle();
        return;
    case Kind::blendedOverlap:
        ofPushStyle();
        ofEnableAlphaBlending();
        setColour(fillColour, 160);
        ofDrawCircle(cx - 10, cy, 22);
        setColour(strokeColour, 160);
        ofDrawCircle(cx + 10, cy, 22);
        setColour(textColour, 120);
        ofDrawRectangle(cx - 30, cy + 8, 60, 16);
        ofPopStyle();
        return;
    case Kind::hugeAndNegative:
        // Sizes backwards, a circle of negative radius, a triangle of
        // ten-million units scaled down to the cell, and a rectangle of a
        // billion units far off the window, which nothing may show.
        ofDrawRectangle(cx - 10, cy - 20, -30, 25);
        ofDrawCircle(cx + 25, cy - 25, -12);
        ofPushMatrix();
        ofTranslate(cx, cy + 20);
        ofScale(1e-6f, 1e-6f);
        ofDrawTriangle(-2e7f, 2e7f, 0, -1.5e7f, 2e7f, 2e7f);
        ofPopMatrix();
        ofDrawRectangle(1e9f, 1e9f, 1e9f, 1e9f);
        return;
    case Kind::oddPushPop:
        // Matrix and style pushes interleaved, a push popped with nothing
        // drawn under it, and a scale after the inner pop.
        ofPushMatrix();
        ofTranslate(cx, cy);
        ofPushStyle();
        ofPushMatrix();
        ofRotate(45);
        setColour(strokeColour);
        ofPopMatrix();
        ofScale(1.5f, 1.5f);
        ofPushMatrix();
        ofRotate(20);
        ofDrawRectangle(-14, -9, 28, 18);
        ofPopMatrix();
        ofPopStyle();
        ofDrawCircle(18, 12, 5);
        ofPopMatrix();
        ofDrawTriangle(cx - 40, cy - 30, cx - 30, cy - 45, cx - 20, cy - 30);
        return;
    case Kind::clearMidFrame: {
        // What was drawn before the clear is gone from both.
        ofDrawRectangle(cx - 40, cy - 40, 80, 80);
        ofClear(backgroundColour.r, backgroundColour.g, backgroundColour.b, 0);
        ofDrawTriangle(cx - 20, cy + 20, cx, cy - 20, cx + 20, cy + 20);
        return;
    }
    case Kind::bitmapString:
        setColour(textColour);
        if (cell.transform == Transform::rotate30) {
            // Only the start moves: the glyphs stay upright.
            ofPushMatrix();
            ofTranslate(cx - 40, cy - 30);
            ofRotate(30);
            ofDrawBitmapString("turned", 40, 0);
            ofPopMatrix();
            return;
        }
        ofDrawBitmapString("Kit 8x13\nline two", cx - 40, cy);
        return;
    case Kind::roundedRect:
        ofPushMatrix();
        ofTranslate(cx, cy);
        if (cell.transform == Transform::rotate30)
            ofRotateDeg(30);
        else if (cell.transform == Transform::scale2)
            ofScale(2);
        ofDrawRectRounded(-14, -10, 28, 20, 6);
        ofDrawRectRounded(-6, -4, 12, 8, 0, 4, 0, 2);
        ofPopMatrix();
        return;
    case Kind::bitmapHighlight:
        // The box upright at the transformed start, as the text is.
        ofPushMatrix();
        ofTranslate(cx - 30, cy - 10);
        if (cell.transform == Transform::rotate30)
            ofRotateDeg(30);
        ofDrawBitmapStringHighlight("Kit\nhighlight", 0, 0,
                                    ofColor(strokeColour.r, strokeColour.g, strokeColour.b),
                                    ofColor(textColour.r, textColour.g, textColour.b));
        ofPopMatrix();
        return;
    case Kind::pathWithHole:
    case Kind::polylineOutline:
    case Kind::evenOddPath:
        ofPushMatrix();
        ofTranslate(cx, cy);
        if (cell.transform == Transform::rotate30)
            ofRotateDeg(30);
        else if (cell.transform == Transform::scale2)
            ofScale(2);
        drawGeometryCell(cell);
        ofPopMatrix();
        return;
    default:
        return;
    }
}

bool kitOnly(Kind kind) {
    return kind >= Kind::kitTranslateThenCanvasRect;
}

// The canvas's call with the cell's style, under the kit's transform.
void drawCanvasCell(duoCanvas& canvas, const Cell& cell) {
    canvas.setColor(fillColour.r, fillColour.g, fillColour.b, 255);
    if (cell.filled)
        canvas.fill();
    else
        canvas.noFill();
    canvas.setLineWidth(cell.lineWidth);
    drawKind(canvas, cell.kind, cell.x0 + cellWidth / 2.0f, cell.y0 + cellHeight / 2.0f,
             cell.lineWidth);
}

std::vector<Cell> layOut() {
    std::vector<Cell> cells;
    int place = 0;
    auto add = [&](Kind kind, bool filled, float width, Transform t) {
        const int slot = place % cellsPerFrame;
        cells.push_back({kind, filled, width, t, place / cellsPerFrame, 1 + (slot % 3) * cellWidth,
                         (slot / 3) * cellHeight});
        ++place;
    };
    // The kinds both tables draw, less the clipping group: a group is the
    // canvas's way of composing a file, and the kit has none.
    for (Kind kind : parityKinds)
        if (kind != Kind::clippingGroup)
            for (bool filled : {true, false})
                for (float width : parityLineWidths)
                    for (Transform t : parityTransforms)
                        add(kind, filled, width, t);
    for (Kind kind : translucentKinds)
        for (bool filled : {true, false})
            for (float width : translucentWidths)
                for (Transform t : translucentTransforms)
                    add(kind, filled, width, t);
    for (Kind kind : clipKinds)
        for (bool filled : {true, false})
            for (float width : parityLineWidths)
                for (Transform t : clipTransforms)
                    add(kind, filled, width, t);
    for (Kind kind : strokeStyleKinds)
        for (float width : strokeStyleWidths) {
            if (isDashKind(kind))
                for (Transform t : dashTransforms)
                    add(kind, false, width, t);
            else
                for (Transform t : strokeStyleTransforms)
                    add(kind, false, width, t);
        }
    for (Kind kind : imageKinds)
        for (Transform t : translucentTransforms)
            add(kind, true, 1, t);
    // The clear at the start of a frame of its own, the places before it
    // left empty.
    place = (place + cellsPerFrame - 1) / cellsPerFrame * cellsPerFrame;
    add(Kind::clearMidFrame, true, 1, Transform::identity);
    for (bool filled : {true, false})
        for (float width : parityLineWidths)
            add(Kind::hexagon, filled, width, Transform::identity);
    add(Kind::kitTranslateThenCanvasRect, true, 1, Transform::identity);
    add(Kind::pushPopStyle, true, 1, Transform::identity);
    add(Kind::opaqueTranslucent, true, 1, Transform::identity);
    add(Kind::blendedOverlap, true, 1, Transform::identity);
    for (bool filled : {true, false})
        add(Kind::hugeAndNegative, filled, 8, Transform::identity);
    add(Kind::oddPushPop, true, 1, Transform::identity);
    add(Kind::oddPushPop, false, 8, Transform::identity);
    add(Kind::bitmapString, true, 1, Transform::identity);
    add(Kind::bitmapString, true, 1, Transform::rotate30);
    for (bool filled : {true, false})
        for (float width : parityLineWidths)
            for (Transform t : {Transform::identity, Transform::rotate30, Transform::scale2})
                add(Kind::roundedRect, filled, width, t);
    add(Kind::bitmapHighlight, true, 1, Transform::identity);
    add(Kind::bitmapHighlight, true, 1, Transform::rotate30);
    const Transform geometryTransforms[] = {Transform::identity, Transform::rotate30,
                                            Transform::scale2};
    // The ring's stroke at 4 leaves room for its fill and its hole; the
    // polyline's at 12 makes wide joins of its pieces.
    for (bool filled : {true, false})
        for (float width : {1.0f, 4.0f})
            for (Transform t : geometryTransforms)
                add(Kind::pathWithHole, filled, width, t);
    for (float width : {1.0f, 12.0f})
        for (Transform t : geometryTransforms)
            add(Kind::polylineOutline, true, width, t);
    for (Transform t : geometryTransforms)
        add(Kind::evenOddPath, true, 1, t);
    // The canvas's round shapes across the page, drawn on screen through
    // the kit's shapes, each alone on its frame.
    for (Kind kind : spanningKinds)
        for (bool filled : {true, false})
            for (float width : parityLineWidths) {
                place = (place + cellsPerFrame - 1) / cellsPerFrame * cellsPerFrame;
                add(kind, filled, width, Transform::identity);
                place += cellsPerFrame - 1;
            }
    return cells;
}

} // namespace

const std::vector<Cell>& kitParityCells() {
    static const std::vector<Cell> cells = layOut();
    return cells;
}

int kitParityFrameCount() {
    return parityFramesOf(kitParityCells());
}

void drawKitFrame(duoCanvas& canvas, int frame) {
    for (const Cell& cell : kitParityCells()) {
        if (cell.frame != frame)
            continue;
        ofPushStyle();
        if (cell.filled)
            ofFill();
        else
            ofNoFill();
        ofSetLineWidth(cell.lineWidth);
        if (spansFrame(cell.kind))
            drawCanvasCell(canvas, cell);
        else if (kitOnly(cell.kind))
            drawKitOnlyCell(canvas, cell);
        else
            drawSharedCell(cell);
        ofPopStyle();
    }
}
