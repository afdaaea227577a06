/*
 * Builds one fixed table of test cells and draws it on a canvas a frame at a time. layOut()
 * crosses kinds of shape with fill, line width and transform and gives each cell a frame and a
 * place in it; parityCells() keeps the result. drawFrame() picks the cells of one frame,
 * drawCell() sets fill, width, colour and transform for each, and drawKind() draws the shape
 * around a point. The clip and stroke style kinds go on through two small adaptors to routines
 * shared by way of the included headers. A shape may leave the colour changed, so drawCell() sets
 * it afresh for every cell.
 */
#include "parityCells.h"

#include "clipCells.h"
#include "strokeStyleCells.h"
#include "parityImages.h"

#include <algorithm>
#include <cmath>

namespace {

// layOut() takes these in this order, so the order decides which slot and frame each cell gets.
// isTranslucentKind() does not read this list; it tests a range of the enum, and the two have to
// agree for a kind listed here to be drawn translucent.
const Kind translucentKinds[] = {Kind::crossingOutline, Kind::scribble, Kind::thereAndBack,
                                 Kind::longArc,         Kind::wideRect, Kind::translucentText};

const char* transformName(Transform t) {
    switch (t) {
    case Transform::identity:
        return "identity";
    case Transform::nestedPushPop:
        return "nested push/pop";
    case Transform::rotate30:
        return "rotate(30)";
    case Transform::scale2:
        return "scale(2)";
    case Transform::textFirst:
        return "text first";
    }
    return "?";
}

// Alpha goes back to 255 on each call, so the alpha of a translucent cell does not carry over into
// the next opaque one.
void setColour(duoCanvas& canvas, Colour c) {
    canvas.setColor(c.r, c.g, c.b, 255);
}

const char* const sampleText = "Ag";
// Used twice in drawCell(), once added by the outer translate and once taken off in the position
// drawn at, so the two cancel only while the outer level is in force.
const float farAway = 1000;
const float sampleTextSize = 18;

// How far the round shapes that span the frame reach: their edge passes
// through the cell, a little right of its centre, nearly straight.
const float hugeRadius = 3000;
// With hugeRadius at 3000 the scaled kinds draw a radius of 3000 / 300 = 10 in their own units,
// which comes out at 3000 again under the scale.
const float hugeScale = 300;

// The canvas's side of strokeStyleCells.h.
struct CanvasStrokeStyleCalls {
    // Only borrowed: drawKind() makes the adaptor on the stack for one call, and it must not be
    // kept longer than the canvas.
    duoCanvas& canvas;
    void pushStyle() { canvas.pushStyle(); }
    void popStyle() { canvas.popStyle(); }
    void cap(ofLineCap c) { canvas.setLineCap(c); }
    void join(ofLineJoin j) { canvas.setLineJoin(j); }
    void miterLimit(float limit) { canvas.setMiterLimit(limit); }
    void dash(const std::vector<float>& pattern, float offset) {
        canvas.setLineDash(pattern, offset);
    }
    // The same colour and alpha that drawCell() gives the translucent kinds. A kind outside that
    // range has to ask for it here, since drawCell() has set it opaque.
    void translucent() {
        canvas.setColor(fillColour.r, fillColour.g, fillColour.b, translucentAlpha);
    }
    // Points are taken as they are, with no offset added, so the caller passes them already placed
    // around the cell's centre. A count of 0 gives an empty shape.
    void polyline(const float (*points)[2], int count, bool closed) {
        canvas.beginShape();
        for (int i = 0; i < count; ++i)
            canvas.vertex(points[i][0], points[i][1]);
        canvas.endShape(closed);
    }
    void circle(float x, float y, float r) { canvas.circle(x, y, r); }
};

// The canvas's side of clipCells.h.
struct CanvasClipCalls {
    duoCanvas& canvas;
    void push() { canvas.pushMatrix(); }
    void pop() { canvas.popMatrix(); }
    void clipRect(float x, float y, float w, float h) { canvas.clipRect(x, y, w, h); }
    void beginClip(bool invert) { canvas.beginClip(invert); }
    void endClip() { canvas.endClip(); }
    void circle(float x, float y, float r) { canvas.circle(x, y, r); }
    void rect(float x, float y, float w, float h) { canvas.rect(x, y, w, h); }
    void line(float x1, float y1, float x2, float y2) { canvas.line(x1, y1, x2, y2); }
    // The same five-pointed outline as Kind::starShape, with the radius and centre left to the
    // caller. Its edges cross, so its middle is wound twice here too.
    void star(float x, float y, float r) {
        canvas.beginShape();
        for (int i = 0; i < 5; ++i) {
            const double a = (-90.0 + 144.0 * i) * M_PI / 180.0;
            canvas.vertex(x + r * float(std::cos(a)), y + r * float(std::sin(a)));
        }
        canvas.endShape(true);
    }
    void translucent() {
        canvas.setColor(fillColour.r, fillColour.g, fillColour.b, translucentAlpha);
    }
    // Borrows the points of Kind::scribble and moves them to (x, y), so a change to that table
    // changes this drawing as well. The line stays open, and the colour is whatever was set
    // before, so translucent() has to be called first for a see-through stroke.
    void scribble(float x, float y) {
        const Polyline line = translucentPolyline(Kind::scribble);
        canvas.beginShape();
        for (int i = 0; i < line.count; ++i)
            canvas.vertex(x + line.points[i][0], y + line.points[i][1]);
        canvas.endShape(false);
    }
};

} // namespace

// Draws around (x, y) with the fill, line width and colour that are already set; the caller must
// set all three first. lineWidth has to repeat the width set on the canvas: only the stroke style
// kinds and the scaled kinds read it. The switch has no default, so a compiler that warns about
// unhandled enumerators will name a new Kind that lacks a case.
void drawKind(duoCanvas& canvas, Kind kind, float x, float y, float lineWidth) {
    switch (kind) {
    case Kind::rect:
        canvas.rect(x - 12, y - 9, 24, 18);
        return;
    case Kind::circle:
        canvas.circle(x, y, 11);
        return;
    case Kind::strokedCircle:
        canvas.setStrokeColor(strokeColour.r, strokeColour.g, strokeColour.b, 255);
        canvas.circle(x, y, 11);
        // drawCell() resets fill, width and colour but not the stroke colour, so without this the
        // second colour would stay on for the cells that follow.
        canvas.noStroke();
        return;
    case Kind::ellipse:
        canvas.ellipse(x, y, 26, 14);
        return;
    case Kind::strokedEllipse:
        canvas.setStrokeColor(strokeColour.r, strokeColour.g, strokeColour.b, 255);
        canvas.ellipse(x, y, 14, 26);
        canvas.noStroke();
        return;
    case Kind::arc:
        // Radians, as cairo takes them: most of a turn, so a fill and a
        // stroke of it differ.
        canvas.arc(x, y, 12, 0.3, 4.8);
        return;
    case Kind::line:
        canvas.line(x - 12, y - 8, x + 12, y + 8);
        return;
    case Kind::triangle:
        canvas.triangle(x - 12, y + 10, x, y - 12, x + 12, y + 10);
        return;
    case Kind::bezier:
        canvas.bezier(x - 12, y + 8, x - 6, y - 18, x + 6, y + 18, x + 12, y - 8);
        return;
    case Kind::curve:
        // An arch: the outer points, far below the ends, steer the ends
        // steeply up and down, so that filled it has an area, not a sliver.
        canvas.curve(x - 12, y + 100, x - 12, y + 6, x + 12, y + 6, x + 12, y + 100);
        return;
    case Kind::concaveShape: {
        // An L: one reflex corner.
        const float points[][2] = {{-12, -12}, {12, -12}, {12, -4}, {-4, -4}, {-4, 12}, {-12, 12}};
        canvas.beginShape();
        for (const auto& p : points)
            canvas.vertex(x + p[0], y + p[1]);
        canvas.endShape(true);
        return;
    }
    case Kind::starShape:
        // Every second point of five: the edges cross, and the centre is
        // wound twice.
        canvas.beginShape();
        for (int i = 0; i < 5; ++i) {
            // Steps of 144 degrees are two fifths of a turn: -90, 54, 198, 342 and 486. Five of
            // them make 720 degrees, two whole turns, which is why the outline closes exactly and
            // goes round the centre twice. Steps of 72 would give a plain pentagon.
            const double a = (-90.0 + 144.0 * i) * M_PI / 180.0;
            canvas.vertex(x + 12 * static_cast<float>(std::cos(a)),
                          y + 12 * static_cast<float>(std::sin(a)));
        }
        canvas.endShape(true);
        return;
    case Kind::curveVertexShape: {
        // The first and last points only steer the ends.
        const float points[][2] = {{-12, 10}, {-12, 10}, {-6, -12}, {4, -2},
                                   {12, -10}, {10, 12},  {10, 12}};
        // Both end points are given twice, so the steering point and the end it steers are the
        // same, and the curve runs from (-12, 10) to (10, 12) before the closing line.
        canvas.beginShape();
        for (const auto& p : points)
            canvas.curveVertex(x + p[0], y + p[1]);
        canvas.endShape(true);
        return;
    }
    case Kind::bezierVertexShape:
        canvas.beginShape();
        canvas.vertex(x - 12, y + 10);
        // Goes over the top to (12, 10); the next curve comes back underneath to (-12, 10), the
        // first vertex. The outline therefore already meets itself when endShape closes it, and
        // closing adds no visible edge.
        canvas.bezierVertex(x - 14, y - 16, x + 14, y - 16, x + 12, y + 10);
        canvas.bezierVertex(x + 4, y, x - 4, y, x - 12, y + 10);
        canvas.endShape(true);
        return;
    case Kind::text:
        canvas.drawString(sampleText, x - 12, y + 6, sampleTextSize);
        return;
    case Kind::clippingGroup:
        canvas.pushClippingGroup();
        canvas.rect(x - 12, y - 9, 24, 18);
        canvas.popClippingGroup();
        return;
    case Kind::crossingOutline:
    case Kind::scribble:
    case Kind::thereAndBack: {
        // The three kinds differ only in their points and in whether they close, and both come
        // with the Polyline. Any other kind would get a count of 0 and draw no vertices.
        const Polyline line = translucentPolyline(kind);
        canvas.beginShape();
        for (int i = 0; i < line.count; ++i)
            canvas.vertex(x + line.points[i][0], y + line.points[i][1]);
        canvas.endShape(line.closed);
        return;
    }
    case Kind::longArc:
        canvas.arc(x, y, 12, longArcFrom, longArcTo);
        return;
    case Kind::wideRect:
        // Centred on y by taking off half the height, so the stroke spreads evenly above and
        // below. With a line wider than the rect is high, the strokes of the two long edges
        // overlap in the middle.
        canvas.rect(x - 12, y - wideRectHeight / 2, 24, wideRectHeight);
        return;
    case Kind::translucentText:
        // Sharp corners, mitred past each other at the stroke's width.
        canvas.drawString("AV", x - 12, y + 6, sampleTextSize);
        return;
    case Kind::negativeCircle:
        // As 11 * sin(t) is, half the time: a circle at its size.
        canvas.circle(x, y, -11);
        return;
    case Kind::turtleHexagon:
        // Each vertex under the turn made before it; endShape comes under
        // the fifth turn, not where the first vertex was given.
        canvas.pushMatrix();
        canvas.translate(x, y);
        canvas.beginShape();
        for (int i = 0; i < 6; ++i) {
            if (i > 0)
                canvas.rotate(60);
            canvas.vertex(12, 0);
        }
        canvas.endShape(true);
        canvas.popMatrix();
        return;
    case Kind::translateBetweenVertices:
        // The same point, moved between vertices: a triangle.
        canvas.pushMatrix();
        canvas.beginShape();
        canvas.vertex(x - 12, y + 10);
        canvas.translate(24, 0);
        canvas.vertex(x - 12, y + 10);
        // The moves add up: after (24, 0) this makes (12, -22) in all. The one point thus lands at
        // (x - 12, y + 10), (x + 12, y + 10) and (x, y - 12), the same corners as Kind::triangle.
        canvas.translate(-12, -22);
        canvas.vertex(x - 12, y + 10);
        canvas.endShape(true);
        canvas.popMatrix();
        return;
    case Kind::bezierVertexFirst:
        // The first moves to its end; the second draws from there.
        canvas.beginShape();
        canvas.bezierVertex(x + 14, y - 16, x - 14, y - 16, x - 12, y + 10);
        canvas.bezierVertex(x - 4, y, x + 4, y, x + 12, y + 10);
        canvas.endShape(true);
        return;
    case Kind::vertexThenCurveVertices: {
        // A line from the vertex to the run's second point, then its curve.
        canvas.beginShape();
        // The line goes from (-12, 12) to (-10, -10), and the curve passes (0, -12) and ends at
        // (12, -4). The points (-12, 10) and (10, 12) only steer, so the outline does not pass
        // through them on their account.
        canvas.vertex(x - 12, y + 12);
        const float points[][2] = {{-12, 10}, {-10, -10}, {0, -12}, {12, -4}, {10, 12}};
        for (const auto& p : points)
            canvas.curveVertex(x + p[0], y + p[1]);
        canvas.endShape(true);
        return;
    }
    case Kind::curveVerticesThenVertex: {
        // The run's curve, then a line from its last but one point on.
        canvas.beginShape();
        const float points[][2] = {{-12, 12}, {-12, 8}, {-6, -12}, {8, -10}, {12, 0}};
        for (const auto& p : points)
            canvas.curveVertex(x + p[0], y + p[1]);
        // The curve before this starts at (-12, 8) and ends at (8, -10), so this line leaves from
        // there and not from (12, 0), the last point given. The shape then closes back to (-12,
        // 8).
        canvas.vertex(x + 2, y + 12);
        canvas.endShape(true);
        return;
    }
    case Kind::clipRect:
    case Kind::clipCircle:
    case Kind::clipStar:
    case Kind::nestedClips:
    case Kind::inverseClip:
    case Kind::unionClip:
    case Kind::clippedTranslucentStroke: {
        CanvasClipCalls calls{canvas};
        drawClipKind(calls, kind, x, y);
        return;
    }
    case Kind::capButt:
    case Kind::capRound:
    case Kind::capSquare:
    case Kind::joinMiter:
    case Kind::joinRound:
    case Kind::joinBevel:
    case Kind::miterLimit:
    case Kind::dashedZigzag:
    case Kind::dashedCircle:
    case Kind::dottedRound:
    case Kind::dashedTranslucent: {
        CanvasStrokeStyleCalls calls{canvas};
        drawStrokeStyleKind(calls, kind, x, y, lineWidth);
        return;
    }
    case Kind::photoImage:
        // Replaces the fill colour drawCell() has set, which would otherwise be the current colour
        // when the image is drawn. It is not put back; the next cell sets its own.
        canvas.setColor(255, 255, 255, 255);
        canvas.pushMatrix();
        canvas.translate(x, y);
        canvas.rotate(photoTurn);
        // Half of 48 by 36 is taken off, so the image is centred on the origin and turns about the
        // middle of the cell. Drawing it at (0, 0) would swing it out to one side.
        canvas.image(parityPhoto(), -24, -18, 48, 36);
        canvas.popMatrix();
        return;
    case Kind::pixelArtImage:
        canvas.setColor(255, 255, 255, 255);
        canvas.image(parityPixelArt(), x - 24, y - 24, 48, 48);
        return;
    case Kind::translucentImage:
        // The shapes underneath are filled whatever the caller chose, so that the image has solid
        // areas to show through. The rect keeps the caller's colour and spans x - 20 to x + 6; the
        // circle spans x - 2 to x + 22 in the stroke colour. The two overlap, and the image, from
        // x - 24 to x + 24, covers both with bare ground around them.
        canvas.fill();
        canvas.rect(x - 20, y - 14, 26, 28);
        canvas.setColor(strokeColour.r, strokeColour.g, strokeColour.b, 255);
        canvas.circle(x + 10, y, 12);
        canvas.setColor(255, 255, 255, 255);
        canvas.image(parityTranslucentImage(), x - 24, y - 18, 48, 36);
        return;
    case Kind::tintedImage:
        canvas.setColor(tintColour.r, tintColour.g, tintColour.b, 255);
        canvas.image(parityPhoto(), x - 24, y - 18, 48, 36);
        return;
    case Kind::hugeCircle:
        // The centre lies 2985 to the left, so the right edge passes x + 15. Ten units above or
        // below the centre line it has drawn back by only about 10 * 10 / (2 * 3000), or 0.017.
        canvas.circle(x + 15 - hugeRadius, y, hugeRadius);
        return;
    case Kind::hugeEllipse:
        // ellipse() takes whole width and height, not radii: 6000 by 2000 here. The right edge
        // passes x + 15 as the huge circle's does, but it bends more, as the ellipse is a third as
        // high as it is wide.
        canvas.ellipse(x + 15 - hugeRadius, y, 2 * hugeRadius, hugeRadius / 1.5f);
        return;
    case Kind::scaledCircle:
    case Kind::scaledEllipse: {
        // The same shapes as a small one under a large scale, the stroke
        // as wide on the window as the others'.
        canvas.pushMatrix();
        canvas.translate(x + 15 - hugeRadius, y);
        canvas.scale(hugeScale, hugeScale);
        // The scale multiplies the stroke as well, so a width of 3 is set as 0.01 and comes out as
        // 3 again. Left undivided it would be 900 wide and flood the frame.
        canvas.setLineWidth(lineWidth / hugeScale);
        const float r = hugeRadius / hugeScale;
        if (kind == Kind::scaledCircle)
            canvas.circle(0, 0, r);
        else
            canvas.ellipse(0, 0, 2 * r, r / 1.5f);
        // Popping the matrix is not relied on to bring the width back, so it is set again and the
        // canvas leaves with the width it came with.
        canvas.setLineWidth(lineWidth);
        canvas.popMatrix();
        return;
    }
    // A cell of one of these kinds would stay empty without any error, so they must not be put in
    // the lists that layOut() reads.
    case Kind::kitTranslateThenCanvasRect:
    case Kind::hexagon:
    case Kind::pushPopStyle:
    case Kind::opaqueTranslucent:
    case Kind::blendedOverlap:
    case Kind::hugeAndNegative:
    case Kind::oddPushPop:
    case Kind::clearMidFrame:
    case Kind::bitmapString:
    case Kind::roundedRect:
    case Kind::bitmapHighlight:
    case Kind::pathWithHole:
    case Kind::polylineOutline:
    case Kind::evenOddPath:
        // The kit's table alone has these (kitCells.cpp).
        return;
    }
}

namespace {

// Sets up the style, then the transform, then draws the kind at the cell's centre. The matrix
// pushes and pops balance in every branch, so that no cell moves the next one.
void drawCell(duoCanvas& canvas, const Cell& cell) {
    const float cx = cell.x0 + cellWidth / 2.0f;
    const float cy = cell.y0 + cellHeight / 2.0f;
    if (cell.filled)
        canvas.fill();
    else
        canvas.noFill();
    canvas.setLineWidth(cell.lineWidth);
    // The text comes before the cell's own colour is set, because it changes the colour. The shape
    // that follows then has to come out right straight after text, which is what this transform is
    // there to show.
    if (cell.transform == Transform::textFirst) {
        setColour(canvas, textColour);
        canvas.drawString(sampleText, cell.x0 + 6.0f, cell.y0 + 22.0f, sampleTextSize);
    }
    if (isTranslucentKind(cell.kind))
        canvas.setColor(fillColour.r, fillColour.g, fillColour.b, translucentAlpha);
    else
        setColour(canvas, fillColour);
    switch (cell.transform) {
    case Transform::identity:
    case Transform::textFirst:
        drawKind(canvas, cell.kind, cx, cy, cell.lineWidth);
        return;
    case Transform::nestedPushPop:
        // The inner level moves somewhere else; once it is popped, the
        // drawing must be back in the outer level's frame, the cell's. The
        // outer level reaches far, so a drawing that lost it lands off the
        // page rather than in a neighbour's cell.
        canvas.pushMatrix();
        canvas.translate(cx + farAway, cy);
        canvas.pushMatrix();
        canvas.translate(37, -21);
        canvas.popMatrix();
        // The outer level puts the origin at cx + 1000, so drawing at -1000 comes back to cx. If
        // the pop did not undo the inner move, the shape would be off by 37 and -21.
        drawKind(canvas, cell.kind, -farAway, 0, cell.lineWidth);
        canvas.popMatrix();
        return;
    case Transform::rotate30:
        canvas.pushMatrix();
        canvas.translate(cx, cy);
        canvas.rotate(30);
        drawKind(canvas, cell.kind, 0, 0, cell.lineWidth);
        canvas.popMatrix();
        return;
    case Transform::scale2:
        canvas.pushMatrix();
        canvas.translate(cx, cy);
        // Sizes double about the centre: the rect of 24 by 18 covers 48 by 36, and a cell has to
        // be large enough for that.
        canvas.scale(2, 2);
        drawKind(canvas, cell.kind, 0, 0, cell.lineWidth);
        canvas.popMatrix();
        return;
    }
}

// Every cell takes the next free index, whatever group it belongs to, so a group goes on in the
// frame where the last one stopped. Adding a kind, width or transform to an early list therefore
// moves all later cells to other slots and perhaps other frames.
std::vector<Cell> layOut() {
    std::vector<Cell> cells;
    for (Kind kind : parityKinds)
        for (bool filled : {true, false})
            for (float width : parityLineWidths)
                for (Transform t : parityTransforms) {
                    // The index is the table's size before the push, so it has to be read first.
                    // Dividing it by cellsPerFrame gives the frame, and the remainder gives the
                    // slot, three to a row: slot 4 is column 1, row 1, at x0 = 1 + cellWidth and
                    // y0 = cellHeight. Transform changes fastest, then width, then fill.
                    const int i = static_cast<int>(cells.size());
                    const int slot = i % cellsPerFrame;
                    cells.push_back({kind, filled, width, t, i / cellsPerFrame,
                                     1 + (slot % 3) * cellWidth, (slot / 3) * cellHeight});
                }
    for (Kind kind : translucentKinds)
        for (bool filled : {true, false})
            for (float width : translucentWidths)
                for (Transform t : translucentTransforms) {
                    const int i = static_cast<int>(cells.size());
                    const int slot = i % cellsPerFrame;
                    cells.push_back({kind, filled, width, t, i / cellsPerFrame,
                                     1 + (slot % 3) * cellWidth, (slot / 3) * cellHeight});
                }
    for (Kind kind : clipKinds)
        for (bool filled : {true, false})
            for (float width : parityLineWidths)
                for (Transform t : clipTransforms) {
                    const int i = static_cast<int>(cells.size());
                    const int slot = i % cellsPerFrame;
                    cells.push_back({kind, filled, width, t, i / cellsPerFrame,
                                     1 + (slot % 3) * cellWidth, (slot / 3) * cellHeight});
                }
    // Stroke style cells are never filled, so there is no loop over fill here and their names all
    // say noFill.
    auto addStyled = [&](Kind kind, float width, Transform t) {
        const int i = static_cast<int>(cells.size());
        const int slot = i % cellsPerFrame;
        cells.push_back({kind, false, width, t, i / cellsPerFrame, 1 + (slot % 3) * cellWidth,
                         (slot / 3) * cellHeight});
    };
    for (Kind kind : strokeStyleKinds)
        for (float width : strokeStyleWidths) {
            // Dashed kinds have a transform list of their own; the cap, join and mitre limit kinds
            // share the other.
            if (isDashKind(kind))
                for (Transform t : dashTransforms)
                    addStyled(kind, width, t);
            else
                for (Transform t : strokeStyleTransforms)
                    addStyled(kind, width, t);
        }
    for (Kind kind : imageKinds)
        for (Transform t : translucentTransforms) {
            const int i = static_cast<int>(cells.size());
            const int slot = i % cellsPerFrame;
            // Width is fixed at 1 and fill at true, since an image has no outline to vary. Both
            // still appear in the cell's name.
            cells.push_back({kind, true, 1, t, i / cellsPerFrame, 1 + (slot % 3) * cellWidth,
                             (slot / 3) * cellHeight});
        }
    // Each spanning cell first on a frame of its own.
    int frame = parityFramesOf(cells);
    for (Kind kind : spanningKinds)
        for (bool filled : {true, false})
            for (float width : parityLineWidths)
                cells.push_back({kind, filled, width, Transform::identity, frame++, 1, 0});
    return cells;
}

} // namespace

// Joins kind, fill, width and transform: a filled rect of width 1 with no transform is "rect,
// fill, width 1, identity". The width is cut to a whole number, so widths that differ only after
// the point read the same.
std::string Cell::name() const {
    return std::string(kindName(kind)) + (filled ? ", fill" : ", noFill") + ", width " +
           std::to_string(static_cast<int>(lineWidth)) + ", " + transformName(transform);
}

bool spansFrame(Kind kind) {
    return kind == Kind::hugeCircle || kind == Kind::hugeEllipse || kind == Kind::scaledCircle ||
           kind == Kind::scaledEllipse;
}

// The table is built on the first call and kept until the program ends, so later calls return the
// same vector and references to its cells stay good.
const std::vector<Cell>& parityCells() {
    static const std::vector<Cell> cells = layOut();
    return cells;
}

// Takes the highest frame number plus one, so the cells may come in any order; an empty table
// gives 0. layOut() calls it on its unfinished table, so it must not go through parityCells(),
// which would enter the static's initialisation again.
int parityFramesOf(const std::vector<Cell>& cells) {
    int frames = 0;
    for (const Cell& cell : cells)
        frames = std::max(frames, cell.frame + 1);
    return frames;
}

int parityFrameCount() {
    return parityFramesOf(parityCells());
}

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::rect:
        return "rect";
    case Kind::circle:
        return "circle";
    case Kind::strokedCircle:
        return "circle, stroke colour";
    case Kind::ellipse:
        return "ellipse";
    case Kind::strokedEllipse:
        return "ellipse, stroke colour";
    case Kind::arc:
        return "arc";
    case Kind::line:
        return "line";
    case Kind::triangle:
        return "triangle";
    case Kind::bezier:
        return "bezier";
    case Kind::curve:
        return "curve";
    case Kind::concaveShape:
        return "concave shape";
    case Kind::starShape:
        return "star shape";
    case Kind::curveVertexShape:
        return "curveVertex shape";
    case Kind::bezierVertexShape:
        return "bezierVertex shape";
    case Kind::text:
        return "text";
    case Kind::clippingGroup:
        return "clipping group";
    case Kind::crossingOutline:
        return "self-crossing outline, translucent";
    case Kind::scribble:
        return "scribble, translucent";
    case Kind::thereAndBack:
        return "there and back, translucent";
    case Kind::longArc:
        return "arc past a turn, translucent";
    case Kind::wideRect:
        return "rect thinner than the width, translucent";
    case Kind::translucentText:
        return "text, translucent";
    case Kind::negativeCircle:
        return "circle, negative radius";
    case Kind::turtleHexagon:
        return "rotate between vertices";
    case Kind::translateBetweenVertices:
        return "translate between vertices";
    case Kind::bezierVertexFirst:
        return "bezierVertex first";
    case Kind::vertexThenCurveVertices:
        return "vertex, then curveVertex";
    case Kind::curveVerticesThenVertex:
        return "curveVertex, then vertex";
    case Kind::clipRect:
        return "clipRect";
    case Kind::clipCircle:
        return "clip to a circle";
    case Kind::clipStar:
        return "clip to a star";
    case Kind::nestedClips:
        return "nested clips";
    case Kind::inverseClip:
        return "inverse clip";
    case Kind::unionClip:
        return "clip to overlapping shapes";
    case Kind::clippedTranslucentStroke:
        return "translucent wide stroke in a clip";
    case Kind::capButt:
        return "butt cap";
    case Kind::capRound:
        return "round cap";
    case Kind::capSquare:
        return "square cap";
    case Kind::joinMiter:
        return "mitre join";
    case Kind::joinRound:
        return "round join";
    case Kind::joinBevel:
        return "bevel join";
    case Kind::miterLimit:
        return "mitre limit, sharp turns";
    case Kind::dashedZigzag:
        return "dashed zigzag";
    case Kind::dashedCircle:
        return "dashed circle";
    case Kind::dottedRound:
        return "dotted, round caps";
    case Kind::dashedTranslucent:
        return "dashed, round caps, translucent";
    case Kind::photoImage:
        return "photo, scaled and turned";
    case Kind::pixelArtImage:
        return "pixel art, unsmoothed";
    case Kind::translucentImage:
        return "translucent image over shapes";
    case Kind::tintedImage:
        return "tinted photo";
    case Kind::hugeCircle:
        return "circle, radius 3000";
    case Kind::hugeEllipse:
        return "ellipse, 6000 across";
    case Kind::scaledCircle:
        return "circle under scale(300)";
    case Kind::scaledEllipse:
        return "ellipse under scale(300)";
    case Kind::kitTranslateThenCanvasRect:
        return "kit translate, canvas rect";
    case Kind::hexagon:
        return "circle resolution 6";
    case Kind::pushPopStyle:
        return "push/pop style";
    case Kind::opaqueTranslucent:
        return "translucent, blending off";
    case Kind::blendedOverlap:
        return "translucent overlap, blending on";
    case Kind::hugeAndNegative:
        return "huge and negative sizes";
    case Kind::oddPushPop:
        return "push/pop in odd orders";
    case Kind::clearMidFrame:
        return "ofClear mid-frame";
    case Kind::bitmapString:
        return "bitmap string";
    case Kind::roundedRect:
        return "ofDrawRectRounded";
    case Kind::bitmapHighlight:
        return "ofDrawBitmapStringHighlight";
    case Kind::pathWithHole:
        return "ofPath ring, same-wound hole";
    case Kind::polylineOutline:
        return "ofPolyline curves and arc";
    case Kind::evenOddPath:
        return "ofPath star, even-odd";
    }
    return "?";
}

// Goes through the whole table and draws matching cells in table order, so a later cell lies over
// an earlier one where they touch. A frame number outside the table draws nothing. The canvas is
// not cleared here.
void drawFrame(duoCanvas& canvas, int frame) {
    for (const Cell& cell : parityCells())
        if (cell.frame == frame)
            drawCell(canvas, cell);
}

// The points are relative to the cell's centre. The arrays are static because the result only
// points at them; as plain locals they would be gone on return. The counts 4, 6 and 3 are written
// by hand and must follow any change to the arrays.
Polyline translucentPolyline(Kind kind) {
    // Two edges crossing in the middle: a bow tie.
    static const float crossing[][2] = {{-12, -10}, {12, 10}, {12, -10}, {-12, 10}};
    // A line that doubles back on itself four times, crossing its earlier
    // turns.
    static const float scribble[][2] = {{-12, 10}, {8, -12}, {10, 4},
                                        {-10, -4}, {-2, 12}, {12, -6}};
    // Out and nearly back along the same line, turning at the far end
    // sharper than the mitre limit, so the join is bevelled.
    static const float thereAndBack[][2] = {{-12, 8}, {12, -8}, {-12, 4}};
    switch (kind) {
    case Kind::crossingOutline:
        return {crossing, 4, true};
    case Kind::scribble:
        return {scribble, 6, false};
    case Kind::thereAndBack:
        return {thereAndBack, 3, false};
    default:
        return {nullptr, 0, false};
    }
}

// Relies on the order in which Kind declares its enumerators: whatever stands between these two
// counts as translucent. Moving a kind into or out of that stretch changes the alpha drawCell()
// gives it.
bool isTranslucentKind(Kind kind) {
    return kind >= Kind::crossingOutline && kind <= Kind::translucentText;
}
