#include "duoScreenDevice.h"

#include "duoArc.h"
#include "duoScreenText.h"
#include "kitClip.h"
#include "kitMath.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using kit::truncatedComponentOf;

// The kit's fill mode for one call: the canvas's own, whatever the kit was
// left in, and back to the kit's after.
class ScreenFill {
  public:
    explicit ScreenFill(bool fill) : before(ofGetFill()) { set(fill); }
    ~ScreenFill() { set(before); }
    ScreenFill(const ScreenFill&) = delete;
    ScreenFill& operator=(const ScreenFill&) = delete;

  private:
    static void set(bool fill) {
        if (ofGetFill() == fill)
            return;
        if (fill)
            ofFill();
        else
            ofNoFill();
    }
    bool before;
};

// The canvas's shapes fill by the non-zero rule, as its file does,
// whatever rule the sketch gave the kit's own shapes with ofSetPolyMode.
class ScreenNonZero {
  public:
    ScreenNonZero() : before(ofGetStyle().polyMode) { set(OF_POLY_WINDING_NONZERO); }
    ~ScreenNonZero() { set(before); }
    ScreenNonZero(const ScreenNonZero&) = delete;
    ScreenNonZero& operator=(const ScreenNonZero&) = delete;

  private:
    void set(ofPolyWindingMode mode) {
        if (before != OF_POLY_WINDING_NONZERO)
            ofSetPolyMode(mode);
    }
    ofPolyWindingMode before;
};

// One of the kit's shapes in the canvas's fill mode.
template <typename Draw> void drawFilled(bool fill, Draw draw) {
    ScreenFill screenFill(fill);
    draw();
}

// A circle or an ellipse: filled or outlined by fill, then outlined in the
// stroke colour when there is one, at the current line width. Unfilled,
// the outline in the stroke colour is the only one: a ring in the current
// colour under it would show through its antialiased edges in the file
// only.
template <typename Draw> void drawRound(bool fill, const duoRgba* outline, Draw draw) {
    ScreenFill screenFill(fill);
    if (fill || outline == nullptr)
        draw();
    if (outline != nullptr) {
        const ofStyle style = ofGetStyle();
        ofNoFill();
        ofSetColor(outline->r, outline->g, outline->b, outline->a);
        draw();
        ofSetStyle(style);
    }
}

using Matrix = std::array<float, 16>;

const Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// a then b, as GL's glMultMatrix(b) after a: column-major a * b.
Matrix product(const Matrix& a, const Matrix& b) {
    Matrix out{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(a[k * 4 + row]) * b[col * 4 + k];
            out[col * 4 + row] = static_cast<float>(sum);
        }
    return out;
}

Matrix planar(double xx, double yx, double xy, double yy, double x0, double y0) {
    Matrix m = identity;
    m[0] = static_cast<float>(xx);
    m[1] = static_cast<float>(yx);
    m[4] = static_cast<float>(xy);
    m[5] = static_cast<float>(yy);
    m[12] = static_cast<float>(x0);
    m[13] = static_cast<float>(y0);
    return m;
}

cairo_matrix_t planeOf(const Matrix& m) {
    cairo_matrix_t out;
    cairo_matrix_init(&out, m[0], m[1], m[4], m[5], m[12], m[13]);
    return out;
}

Matrix kitModelview() {
    Matrix m;
    const float* held = ofGetCurrentModelview();
    std::copy(held, held + 16, m.begin());
    return m;
}

} // namespace

duoRgba duoRgbaOf(const ofColor& c) {
    return {truncatedComponentOf(c.r), truncatedComponentOf(c.g), truncatedComponentOf(c.b),
            truncatedComponentOf(c.a)};
}

duoScreenDevice::duoScreenDevice()
    : bAttached(true), kept{255, 255, 255, 255}, bFill(true), lineWidth(0.5f), bColourUnsent(false),
      bFillUnsent(false), bLineWidthUnsent(false), blendingBefore(false),
      bBlendingSaved(false), kitCopy{{0, 0, 0, 1}, 0, ofDataPath()} {
    offScreen.change = identity;
}

duoScreenDevice::~duoScreenDevice() = default;

// ---- attached and detached ----

void duoScreenDevice::detach() {
    if (!bAttached)
        return;
    const float* bg = ofBgColorPtr();
    for (int i = 0; i < 4; ++i)
        kitCopy.background[i] = bg[i];
    kitCopy.rectMode = ofGetRectMode();
    kitCopy.dataPath = ofGetDataPath();
    // With no screen the colour is the canvas's own already.
    if (ofHasScreen())
        kept = duoRgbaOf(ofGetStyle().color);
    bAttached = false;
    offScreen = OffScreenTransform();
    offScreen.change = identity;
}

void duoScreenDevice::attach(bool recording) {
    if (onScreen())
        return;
    bAttached = true;
    if (!ofHasScreen())
        return;

    if (bColourUnsent)
        ofSetColor(kept.r, kept.g, kept.b, kept.a);
    if (bFillUnsent) {
        if (bFill)
            ofFill();
        else
            ofNoFill();
    }
    if (bLineWidthUnsent)
        ofSetLineWidth(lineWidth);
    if (bStrokeStyleUnsent)
        sendStrokeStyle();
    bStrokeStyleUnsent = false;
    bColourUnsent = bFillUnsent = bLineWidthUnsent = false;

    if (offScreen.bRestored) {
        const Matrix m = product(offScreen.restored, offScreen.change);
        ofLoadMatrix(m.data());
    } else {
        // The saves made while off screen were relative to what GL holds.
        const Matrix held = kitModelview();
        for (SavedMatrix& saved : savedMatrices)
            if (saved.bRelative) {
                saved.m = product(held, saved.m);
                saved.bRelative = false;
            }
        if (offScreen.change != identity) {
            ofFlush();
            glMultMatrixf(offScreen.change.data());
        }
    }
    offScreen = OffScreenTransform();
    offScreen.change = identity;

    // A recording drawn on screen blends, as begin has it.
    if (recording && !bBlendingSaved) {
        blendingBefore = ofGetStyle().bBlending;
        bBlendingSaved = true;
        ofEnableAlphaBlending();
    }
}

void duoScreenDevice::recordingBegins() {
    if (!onScreen())
        return;
    if (!bBlendingSaved) {
        blendingBefore = ofGetStyle().bBlending;
        bBlendingSaved = true;
    }
    ofEnableAlphaBlending();
}

void duoScreenDevice::recordingEnds() {
    if (!bBlendingSaved || !onScreen())
        return;
    if (blendingBefore)
        ofEnableAlphaBlending();
    else
        ofDisableAlphaBlending();
    bBlendingSaved = false;
}

// ---- what the file takes from the kit ----

const float* duoScreenDevice::background() const {
    return bAttached ? ofBgColorPtr() : kitCopy.background;
}

int duoScreenDevice::rectMode() const {
    return bAttached ? ofGetRectMode() : kitCopy.rectMode;
}

std::string duoScreenDevice::dataPath(const std::string& fileName) const {
    return bAttached ? ofToDataPath(fileName) : kitCopy.dataPath.resolve(fileName);
}

duoRgba duoScreenDevice::colour() const {
    return onScreen() ? duoRgbaOf(ofGetStyle().color) : kept;
}

// ---- state ----

void duoScreenDevice::setColor(const duoRgba& c) {
    kept = c;
    if (onScreen())
        ofSetColor(c.r, c.g, c.b, c.a);
    else
        bColourUnsent = true;
}

void duoScreenDevice::definePen(int number, const std::string& name, float widthMm) {
    if (onScreen())
        ofSetPen(number, name, widthMm);
}

void duoScreenDevice::selectPen(int number) {
    // Only a pen the kit was told of is chosen by number.
    if (onScreen() && number == 0)
        ofSetPenByColor();
}

void duoScreenDevice::setFill(bool fill) {
    bFill = fill;
    if (!onScreen())
        bFillUnsent = true;
    else if (fill)
        ofFill();
    else
        ofNoFill();
}

void duoScreenDevice::sendStrokeStyle() {
    ofSetLineCap(ofLineCap(strokeStyle.cap));
    ofSetLineJoin(ofLineJoin(strokeStyle.join));
    ofSetMiterLimit(strokeStyle.miterLimit);
    ofSetLineDash(strokeStyle.dash, strokeStyle.dashOffset);
}

void duoScreenDevice::setStrokeStyle(const duoStrokeStyle& style) {
    strokeStyle = style;
    if (onScreen())
        sendStrokeStyle();
    else
        bStrokeStyleUnsent = true;
}

void duoScreenDevice::setLineWidth(float width) {
    lineWidth = width;
    if (onScreen())
        ofSetLineWidth(width);
    else
        bLineWidthUnsent = true;
}

void duoScreenDevice::setTypeFace(const std::string& family) {
    if (outlineText)
        outlineText->setTypeFace(family);
    typeFace = family;
}

// ---- transforms ----

void duoScreenDevice::multiplyOffScreen(const Matrix& m) {
    offScreen.change = product(offScreen.change, m);
}

duoScreenDevice::Matrix duoScreenDevice::transform() const {
    if (onScreen())
        return kitModelview();
    // Without GL's own, the change alone stands for it: what the bound on
    // arcs can check.
    return offScreen.bRestored ? product(offScreen.restored, offScreen.change) : offScreen.change;
}

void duoScreenDevice::translate(float x, float y) {
    ++transformsGiven;
    if (onScreen())
        ofTranslate(x, y);
    else
        multiplyOffScreen(planar(1, 0, 0, 1, x, y));
}

void duoScreenDevice::rotate(float degrees) {
    ++transformsGiven;
    if (onScreen()) {
        ofRotate(degrees);
        return;
    }
    const float radians = ofDegToRad(degrees);
    multiplyOffScreen(
        planar(std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0));
}

bool duoScreenDevice::admitsScale(float sx, float sy) const {
    cairo_matrix_t scaled = planeOf(transform());
    cairo_matrix_scale(&scaled, sx, sy);
    return duoTransformKeepsArcsBounded(scaled);
}

bool duoScreenDevice::scale(float sx, float sy) {
    ++transformsGiven;
    if (onScreen())
        ofScale(sx, sy);
    else
        multiplyOffScreen(planar(sx, 0, 0, sy, 0, 0));
    return true;
}

void duoScreenDevice::pushMatrix() {
    if (onScreen())
        kit::pushClip();
    if (onScreen())
        savedMatrices.push_back({false, kitModelview()});
    else if (offScreen.bRestored)
        savedMatrices.push_back({false, product(offScreen.restored, offScreen.change)});
    else
        savedMatrices.push_back({true, offScreen.change});
}

void duoScreenDevice::popMatrix() {
    ++transformsGiven;
    const SavedMatrix saved = savedMatrices.back();
    savedMatrices.pop_back();
    if (onScreen()) {
        ofLoadMatrix(saved.m.data());
        kit::popClip();
    } else if (saved.bRelative) {
        offScreen.change = saved.m;
    } else {
        offScreen.bRestored = true;
        offScreen.restored = saved.m;
        offScreen.change = identity;
    }
}

// ---- clipping ----

void duoScreenDevice::clipRect(float x, float y, float w, float h) {
    if (onScreen())
        ofClipRect(x, y, w, h);
}

void duoScreenDevice::beginClip(bool invert) {
    if (onScreen())
        ofBeginClip(invert);
}

// The kit's clip may not be open: begun while drawing was disabled, or
// ended by the kit at the frame's end.
void duoScreenDevice::endClip() {
    if (onScreen() && kit::clipBegun())
        ofEndClip();
}

void duoScreenDevice::noClip() {
    if (onScreen())
        ofNoClip();
}

// ---- text ----

void duoScreenDevice::text(const std::string& text, float x, float y, float size, bool fill,
                           duoScreenText screenText, duoTextMode) {
    if (!onScreen())
        return;
    if (screenText == duoScreenText::bitmap) {
        ofDrawBitmapString(duoBitmapText(text, x, y), x, y);
        return;
    }
    if (!outlineText) {
        outlineText = std::make_unique<duoOutlineText>();
        outlineText->setTypeFace(typeFace);
    }
    outlineText->draw(text, x, y, size, fill);
}

// ---- primitives ----

void duoScreenDevice::rect(float x, float y, float w, float h, bool fill) {
    if (onScreen())
        drawFilled(fill, [&] { ofRect(x, y, w, h); });
}

// Round shapes are the file's own paths, flattened as arcs are, rather than
// the kit's circles: those have a fixed number of sides, which at a large
// radius or under a large scale stand off the true outline by pixels.
void duoScreenDevice::circle(float x, float y, float radius, bool fill, const duoRgba* outline) {
    if (onScreen())
        drawRound(fill, outline, [&] { drawEllipse(x, y, radius, radius); });
}

void duoScreenDevice::ellipse(float x, float y, float w, float h, bool fill,
                              const duoRgba* outline) {
    if (onScreen())
        drawRound(fill, outline, [&] { drawEllipse(x, y, 0.5 * double(w), 0.5 * double(h)); });
}

void duoScreenDevice::drawEllipse(double x, double y, double rx, double ry) {
    // Asked for sides, the kit's polygon of them, at the kit's resolution
    // for this one call.
    if (circleResolution != ofDefaultCircleResolution) {
        const int kitResolution = ofGetStyle().circleResolution;
        ofSetCircleResolution(circleResolution);
        ofEllipse(float(x), float(y), float(2 * rx), float(2 * ry));
        ofSetCircleResolution(kitResolution);
        return;
    }
    const cairo_matrix_t toWindow = planeOf(transform());
    // Most are whole: their polygon straight from the ellipse, without a
    // path made and copied per call.
    if (duoEllipsePolygon(toWindow, x, y, rx, ry, contour)) {
        const ScreenNonZero nonZero;
        ofBeginShape();
        for (size_t k = 0; k < contour.size(); k += 2)
            ofVertex(contour[k], contour[k + 1]);
        ofEndShape(true);
        return;
    }
    if (!arcs)
        arcs = std::make_unique<duoArcFlattener>();
    drawFlatPath(arcs->flattenEllipse(toWindow, lineWidth, x, y, rx, ry, ofGetWidth(),
                                      ofGetHeight(), ofGetFill()));
}

void duoScreenDevice::arc(double x, double y, double radius, double angle1, double angle2,
                          bool fill) {
    if (onScreen())
        drawArc(x, y, radius, angle1, angle2, fill);
}

void duoScreenDevice::drawArc(double x, double y, double radius, double angle1, double angle2,
                              bool fill) {
    // The kit has no arc: the file's own path, flattened to within a tenth
    // of a window pixel under the screen's transform, goes through the
    // kit's shape, filled across the chord as cairo fills it, or open.
    const cairo_matrix_t toWindow = planeOf(transform());
    if (!arcs)
        arcs = std::make_unique<duoArcFlattener>();
    cairo_path_t* path = arcs->flatten(toWindow, lineWidth, x, y, radius, angle1, angle2,
                                       ofGetWidth(), ofGetHeight(), fill);
    ScreenFill screenFill(fill);
    drawFlatPath(path);
}

void duoScreenDevice::drawFlatPath(cairo_path_t* path) {
    if (path == nullptr)
        return;
    // Each subpath is handed to the kit whole: a contour of one point (the
    // move cairo puts after a close) is none, and a closed contour's last
    // point, back on its first, is dropped, so that a circle is a convex
    // polygon to the kit and its outline has no edge of no length.
    const ScreenNonZero nonZero;
    ofBeginShape();
    auto handOver = [&](bool closed) {
        size_t n = contour.size();
        if (closed && n >= 4 && contour[n - 2] == contour[0] && contour[n - 1] == contour[1])
            n -= 2;
        if (n >= 4) {
            for (size_t k = 0; k < n; k += 2)
                ofVertex(contour[k], contour[k + 1]);
            ofNextContour(closed);
        }
        contour.clear();
    };
    contour.clear();
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO:
            handOver(false);
            [[fallthrough]];
        case CAIRO_PATH_LINE_TO:
            contour.push_back(static_cast<float>(path->data[i + 1].point.x));
            contour.push_back(static_cast<float>(path->data[i + 1].point.y));
            break;
        case CAIRO_PATH_CLOSE_PATH:
            handOver(true);
            break;
        case CAIRO_PATH_CURVE_TO: // a flat path has none
            break;
        }
    }
    handOver(false);
    ofEndShape(false);
    cairo_path_destroy(path);
}

void duoScreenDevice::line(float x1, float y1, float x2, float y2) {
    // A stroke, whatever the fill.
    if (onScreen())
        ofLine(x1, y1, x2, y2);
}

void duoScreenDevice::bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                             float y4, bool fill) {
    if (onScreen())
        drawFilled(fill, [&] { ofBezier(x1, y1, x2, y2, x3, y3, x4, y4); });
}

void duoScreenDevice::curve(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                            float y4, bool fill) {
    if (onScreen())
        drawFilled(fill, [&] { ofCurve(x1, y1, x2, y2, x3, y3, x4, y4); });
}

void duoScreenDevice::triangle(float x1, float y1, float x2, float y2, float x3, float y3,
                               bool fill) {
    if (onScreen())
        drawFilled(fill, [&] { ofTriangle(x1, y1, x2, y2, x3, y3); });
}

void duoScreenDevice::image(const ofImage& img, float x, float y, float w, float h, float sx,
                            float sy, float sw, float sh) {
    if (onScreen())
        img.drawSubsection(x, y, w, h, sx, sy, sw, sh);
}

// ---- shapes ----

void duoScreenDevice::beginShape() {
    // The vertices are the device's until endShape, so a shape never picks
    // up vertices left from an earlier one.
    shape.clear();
    bShapeFramed = false;
    bShapeOpen = true;
}

void duoScreenDevice::intoShapeFrame(float* xy, int count) {
    if (!bShapeFramed) {
        shapeFrame = transform();
        bShapeFramed = true;
        shapeFrameAt = transformsGiven;
        return;
    }
    if (transformsGiven == shapeFrameAt)
        return;
    const Matrix now = transform();
    if (now == shapeFrame) {
        shapeFrameAt = transformsGiven;
        return;
    }
    kit::Planar map;
    if (kit::planarBetween(now.data(), shapeFrame.data(), map))
        for (int i = 0; i < count; ++i)
            map.apply(xy[2 * i], xy[2 * i + 1]);
}

void duoScreenDevice::vertex(float x, float y) {
    if (!onScreen())
        return;
    shape.push_back({VertexKind::straight, {x, y, 0, 0, 0, 0}});
    intoShapeFrame(shape.back().p, 1);
}

void duoScreenDevice::curveVertex(float x, float y) {
    if (!onScreen())
        return;
    shape.push_back({VertexKind::curve, {x, y, 0, 0, 0, 0}});
    intoShapeFrame(shape.back().p, 1);
}

void duoScreenDevice::bezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) {
    if (!onScreen())
        return;
    shape.push_back({VertexKind::bezier, {x1, y1, x2, y2, x3, y3}});
    intoShapeFrame(shape.back().p, 3);
}

void duoScreenDevice::nextContour(bool close) {
    if (onScreen() && bShapeOpen)
        shape.push_back({VertexKind::contourEnd, {close ? 1.0f : 0.0f, 0, 0, 0, 0, 0}});
}

void duoScreenDevice::shapeIntoCurrent() {
    if (!bShapeFramed || transformsGiven == shapeFrameAt)
        return;
    const Matrix now = transform();
    kit::Planar map;
    if (now == shapeFrame || !kit::planarBetween(shapeFrame.data(), now.data(), map))
        return;
    for (ShapeVertex& v : shape) {
        const int points = v.kind == VertexKind::bezier       ? 3
                           : v.kind == VertexKind::contourEnd ? 0
                                                              : 1;
        for (int i = 0; i < points; ++i)
            map.apply(v.p[2 * i], v.p[2 * i + 1]);
    }
}

void duoScreenDevice::endShape(bool close, bool fill) {
    if (onScreen()) {
        shapeIntoCurrent();
        ScreenFill screenFill(fill);
        const ScreenNonZero nonZero;
        ofBeginShape();
        for (const ShapeVertex& v : shape) {
            if (v.kind == VertexKind::straight)
                ofVertex(v.p[0], v.p[1]);
            else if (v.kind == VertexKind::curve)
                ofCurveVertex(v.p[0], v.p[1]);
            else if (v.kind == VertexKind::bezier)
                ofBezierVertex(v.p[0], v.p[1], v.p[2], v.p[3], v.p[4], v.p[5]);
            else
                ofNextContour(v.p[0] != 0.0f);
        }
        ofEndShape(close);
    }
    shape.clear();
    bShapeFramed = false;
    bShapeOpen = false;
}
