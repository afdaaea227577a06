#include "duoCanvas.h"

#include "duoScreenText.h"

#include "duoArc.h"
#include "duoRecording.h"
#include "duoUtf8.h"

#include <algorithm>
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

duoRgba rgbaOf(const ofColor& c) {
    return {truncateToInt(c.r), truncateToInt(c.g), truncateToInt(c.b), truncateToInt(c.a)};
}

// A circle or an ellipse on screen: filled or outlined by fill, then
// outlined in the stroke colour when there is one, at the current line
// width. Unfilled, the outline in the stroke colour is the only one: a ring
// in the current colour under it would show through its antialiased edges
// in the file only.
template <typename Draw> void drawRoundOnScreen(bool fill, const ofColor* stroke, Draw draw) {
    ScreenFill screenFill(fill);
    if (fill || stroke == nullptr)
        draw();
    if (stroke != nullptr) {
        const ofStyle style = ofGetStyle();
        ofNoFill();
        const duoRgba c = rgbaOf(*stroke);
        ofSetColor(c.r, c.g, c.b, c.a);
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

} // namespace

duoCanvas::duoCanvas()
    : output(0), width(0.0f), height(0.0f), bOutput(false), strokeColor(255, 255, 255, 255),
      strokeSize(0.5f), bStroke(false), bFill(true), bDraw(true), lastPoint(0, 0, 0),
      bShouldClose(false), bFirstPoint(false), whichShapeMode(straightShapeMode),
      blendingBefore(false), bBlendingSaved(false), screenText(duoScreenText::bitmap),
      textMode(duoTextMode::outlines), colour{255, 255, 255, 255}, bColourUnsent(false),
      bFillUnsent(false), bLineWidthUnsent(false), kitCopy{{0, 0, 0, 1}, 0, ofDataPath()},
      recording(std::make_unique<duoRecording>()) {
    offScreen.change = identity;
}

// A recording left open is saved, and says so, as end() would: when the
// canvas goes out of scope, and, through duoRecording, when the process
// exits first.
duoCanvas::~duoCanvas() {
    if (bOutput && recording->isOpen())
        recording->save(filename);
}

// ---- recording ----

void duoCanvas::begin(std::string fileName, int w, int h, int outputFormat) {
    output = outputFormat;
    begin(std::move(fileName), duoPage::points(w, h));
}

void duoCanvas::begin(std::string fileName, const duoPage& page) {
    // A second begin before end keeps what the app had before the first.
    if (onScreen()) {
        if (!bBlendingSaved) {
            blendingBefore = ofGetStyle().bBlending;
            bBlendingSaved = true;
        }
        ofEnableAlphaBlending();
    }
    if (fileName.empty()) {
        std::fprintf(stderr, "duoCanvas: begin() was given no file name; nothing is recorded\n");
        return;
    }
    // An earlier recording is completed and its handles let go, so it can
    // neither stay open beside the new one nor leak.
    if (bOutput && recording->isOpen())
        recording->complete(filename);
    recording->release();
    bOutput = false;
    // No file can have such a name: the system would take the name up to
    // the NUL, and the extension chosen by the whole of it.
    if (fileName.find('\0') != std::string::npos) {
        std::fprintf(stderr, "duoCanvas: could not record %s: a file name cannot hold NUL\n",
                     duoPrintableName(fileName).c_str());
        return;
    }
    filename = dataPath(fileName);

    const std::string refused = recording->open(filename, page);
    if (!refused.empty()) {
        std::fprintf(stderr, "duoCanvas: could not record %s: %s\n",
                     duoPrintableName(filename).c_str(), refused.c_str());
        return;
    }
    bOutput = true;
    width = static_cast<float>(recording->deviceWidth());
    height = static_cast<float>(recording->deviceHeight());
    setLineWidth(strokeSize);
    recording->paintBackground(background());
    colourFileAsScreen();
    // The face the screen's outlines use, whenever it was chosen.
    if (!typeFace.empty())
        recording->setTypeFace(typeFace);
}

duoSaveResult duoCanvas::end() {
    if (bBlendingSaved && onScreen()) {
        if (blendingBefore)
            ofEnableAlphaBlending();
        else
            ofDisableAlphaBlending();
        bBlendingSaved = false;
    }
    duoSaveResult result;
    if (bOutput) {
        if (recording->isOpen())
            result = recording->save(filename);
        bOutput = false;
    }
    return result;
}

void duoCanvas::newPage() {
    if (bOutput && recording->newPage(filename, background()))
        colourFileAsScreen();
}

void duoCanvas::newPage(const duoPage& page) {
    if (!bOutput)
        return;
    if (recording->newPage(filename, background(), &page))
        colourFileAsScreen();
    width = static_cast<float>(recording->deviceWidth());
    height = static_cast<float>(recording->deviceHeight());
}

void duoCanvas::colourFileAsScreen() {
    const duoRgba c = onScreen() ? rgbaOf(ofGetStyle().color) : colour;
    recording->setColor(c.r, c.g, c.b, c.a);
}

void duoCanvas::clear() {
    if (bOutput)
        recording->flush();
}

cairo_t* duoCanvas::getCairoPtr() {
    return recording->context();
}

// ---- style ----

bool duoCanvas::onScreen() const {
    return bDraw && ofHasScreen();
}

const float* duoCanvas::background() const {
    return bDraw ? ofBgColorPtr() : kitCopy.background;
}

int duoCanvas::rectMode() const {
    return bDraw ? ofGetRectMode() : kitCopy.rectMode;
}

std::string duoCanvas::dataPath(const std::string& fileName) const {
    return bDraw ? ofToDataPath(fileName) : kitCopy.dataPath.resolve(fileName);
}

void duoCanvas::enableDraw() {
    if (onScreen())
        return;
    bDraw = true;
    if (ofHasScreen())
        resumeScreen();
}

void duoCanvas::disableDraw() {
    if (!bDraw)
        return;
    const float* bg = ofBgColorPtr();
    for (int i = 0; i < 4; ++i)
        kitCopy.background[i] = bg[i];
    kitCopy.rectMode = ofGetRectMode();
    kitCopy.dataPath = ofGetDataPath();
    // With no screen the colour is the canvas's own already.
    if (ofHasScreen())
        colour = rgbaOf(ofGetStyle().color);
    bDraw = false;
    offScreen = OffScreenTransform();
    offScreen.change = identity;
}

void duoCanvas::resumeScreen() {
    if (bColourUnsent)
        ofSetColor(colour.r, colour.g, colour.b, colour.a);
    if (bFillUnsent) {
        if (bFill)
            ofFill();
        else
            ofNoFill();
    }
    if (bLineWidthUnsent)
        ofSetLineWidth(strokeSize);
    bColourUnsent = bFillUnsent = bLineWidthUnsent = false;

    if (offScreen.bRestored) {
        const Matrix m = product(offScreen.restored, offScreen.change);
        ofLoadMatrix(m.data());
    } else {
        // The saves made while off screen were relative to what GL holds.
        Matrix held;
        glGetFloatv(GL_MODELVIEW_MATRIX, held.data());
        for (SavedMatrix& saved : screenMatrices)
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
    if (bOutput && !bBlendingSaved) {
        blendingBefore = ofGetStyle().bBlending;
        bBlendingSaved = true;
        ofEnableAlphaBlending();
    }
}

void duoCanvas::setLineWidth(float lineWidth) {
    strokeSize = lineWidth;
    if (onScreen())
        ofSetLineWidth(lineWidth);
    else
        bLineWidthUnsent = true;
    if (bOutput)
        recording->setLineWidth(lineWidth);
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
    bFill = false;
    if (onScreen())
        ofNoFill();
    else
        bFillUnsent = true;
}

void duoCanvas::fill() {
    bFill = true;
    if (onScreen())
        ofFill();
    else
        bFillUnsent = true;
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
    colour = {r, g, b, a};
    if (onScreen())
        ofSetColor(r, g, b, a);
    else
        bColourUnsent = true;
    if (bOutput)
        recording->setColor(r, g, b, a);
}

void duoCanvas::setColor(int r, int g, int b) {
    setColor(r, g, b, 255);
}

// ---- groups ----

// The kit has no groups: on screen their drawing shows as it comes.

void duoCanvas::pushClippingGroup() {
    if (bOutput)
        recording->pushGroup();
}

void duoCanvas::popClippingGroup() {
    // The group stops being the source: drawing goes on in the colour the
    // screen goes on with.
    if (bOutput && recording->popGroup())
        colourFileAsScreen();
}

// ---- transforms ----

// What the file cannot take (a non-finite or singular transform would fail
// its context) the screen leaves out too, so that the two stay in step.

void duoCanvas::multiplyScreen(const Matrix& m) {
    offScreen.change = product(offScreen.change, m);
}

duoCanvas::Matrix duoCanvas::screenTransform() const {
    if (onScreen()) {
        Matrix m;
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        return m;
    }
    // Without GL's own, the change alone stands for it: what the bound on
    // arcs can check.
    return offScreen.bRestored ? product(offScreen.restored, offScreen.change) : offScreen.change;
}

void duoCanvas::translate(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    if (onScreen())
        ofTranslate(x, y);
    else
        multiplyScreen(planar(1, 0, 0, 1, x, y));
    if (bOutput)
        recording->translate(x, y);
}

void duoCanvas::rotate(float angle) {
    const float radians = ofDegToRad(angle);
    if (!std::isfinite(radians))
        return;
    if (onScreen())
        ofRotate(angle);
    else
        multiplyScreen(planar(std::cos(radians), std::sin(radians), -std::sin(radians),
                              std::cos(radians), 0, 0));
    if (bOutput)
        recording->rotate(angle);
}

void duoCanvas::scale(float sx, float sy) {
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0)
        return;
    cairo_matrix_t screen = planeOf(screenTransform());
    cairo_matrix_scale(&screen, sx, sy);
    if (!duoTransformKeepsArcsBounded(screen) || (bOutput && !recording->scale(sx, sy)))
        return;
    if (onScreen())
        ofScale(sx, sy);
    else
        multiplyScreen(planar(sx, 0, 0, sy, 0, 0));
}

void duoCanvas::pushMatrix() {
    // Kept by the canvas rather than on GL's stack, which holds 32 at most.
    if (onScreen()) {
        Matrix m;
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        screenMatrices.push_back({false, m});
    } else if (offScreen.bRestored) {
        screenMatrices.push_back({false, product(offScreen.restored, offScreen.change)});
    } else {
        screenMatrices.push_back({true, offScreen.change});
    }
    if (bOutput)
        recording->pushTransform();
}

void duoCanvas::popMatrix() {
    if (screenMatrices.empty())
        return;
    const SavedMatrix saved = screenMatrices.back();
    screenMatrices.pop_back();
    if (onScreen()) {
        ofLoadMatrix(saved.m.data());
    } else if (saved.bRelative) {
        offScreen.change = saved.m;
    } else {
        offScreen.bRestored = true;
        offScreen.restored = saved.m;
        offScreen.change = identity;
    }
    if (bOutput)
        recording->popTransform();
}

// ---- text ----

void duoCanvas::setTypeFace(std::string family) {
    if (bOutput)
        recording->setTypeFace(family);
    if (outlineText)
        outlineText->setTypeFace(family);
    typeFace = std::move(family);
}

void duoCanvas::setScreenText(duoScreenText mode) {
    screenText = mode;
}

void duoCanvas::setTextMode(duoTextMode mode) {
    textMode = mode;
}

void duoCanvas::drawString(std::string text, float x, float y, float size) {
    if (onScreen())
        drawScreenText(text, x, y, size);
    if (bOutput)
        recording->text(text, x, y, size, bFill, textMode == duoTextMode::text);
}

namespace {

// The kit's bitmap font: a line every 13 window pixels below the last, at
// the kit's own line height, and a cell for each byte.
const int bitmapLineHeight = 13;
const int bitmapTabCells = 8;

} // namespace

std::string duoCanvas::bitmapText(const std::string& text, float x, float y) {
    // A tab becomes the spaces to the next multiple of eight cells, the
    // stops the outlines keep in the font's own advance.
    std::string expanded;
    if (text.find('\t') != std::string::npos) {
        size_t column = 0;
        for (const char c : text) {
            if (c == '\t') {
                const size_t spaces = bitmapTabCells - column % bitmapTabCells;
                expanded.append(spaces, ' ');
                column += spaces;
                continue;
            }
            expanded.push_back(c);
            column = c == '\n' ? 0 : column + 1;
        }
    }
    const std::string& lines = expanded.empty() ? text : expanded;
    // Lines past the window's bottom are left out, and those above its top
    // kept only as line breaks, so a string of many lines costs what shows.
    const size_t breaks = static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n'));
    if (breaks < 64)
        return lines;
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx, wy, wz;
    if (gluProject(x, y, 0.0, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE ||
        !std::isfinite(wy))
        return lines;
    const double top = viewport[1] + viewport[3];
    const double last = std::floor((wy - viewport[1]) / bitmapLineHeight) + 1;
    const double first = std::ceil((wy - top) / bitmapLineHeight) - 1;
    if (last < 0 || first > static_cast<double>(breaks))
        return std::string();
    const size_t from = first > 0 ? static_cast<size_t>(first) : 0;
    const size_t to = last < static_cast<double>(breaks) ? static_cast<size_t>(last) : breaks;
    if (from > to)
        return std::string();
    size_t at = 0;
    for (size_t k = 0; k < from; ++k)
        at = lines.find('\n', at) + 1;
    size_t end = at;
    for (size_t k = from; k < to && end != std::string::npos; ++k) {
        end = lines.find('\n', end);
        if (end != std::string::npos)
            ++end;
    }
    if (end != std::string::npos)
        end = lines.find('\n', end);
    std::string shown(from, '\n');
    shown.append(lines, at, end == std::string::npos ? std::string::npos : end - at);
    return shown;
}

void duoCanvas::drawScreenText(const std::string& text, float x, float y, float size) {
    if (screenText == duoScreenText::bitmap) {
        ofDrawBitmapString(bitmapText(text, x, y), x, y);
        return;
    }
    if (!outlineText) {
        outlineText = std::make_unique<duoOutlineText>();
        outlineText->setTypeFace(typeFace);
    }
    outlineText->draw(text, x, y, size, bFill);
}

// ---- primitives ----

void duoCanvas::rect(float x, float y, float w, float h) {
    if (onScreen()) {
        ScreenFill screenFill(bFill);
        ofRect(x, y, w, h);
    }
    if (bOutput) {
        // cairo has no rectangle modes: the kit's centre mode becomes the
        // corner the page needs.
        if (rectMode() == OF_RECTMODE_CENTER) {
            x = w / -2.0f + x;
            y = h / -2.0f + y;
        }
        recording->rect(x, y, w, h, bFill);
    }
}

void duoCanvas::circle(float x, float y, float radius) {
    if (onScreen())
        drawRoundOnScreen(bFill, bStroke ? &strokeColor : nullptr, [&] { ofCircle(x, y, radius); });
    if (bOutput) {
        const duoRgba outline = rgbaOf(strokeColor);
        recording->circle(x, y, radius, width, height, bFill, bStroke ? &outline : nullptr);
    }
}

void duoCanvas::ellipse(float x, float y, float w, float h) {
    if (onScreen())
        drawRoundOnScreen(bFill, bStroke ? &strokeColor : nullptr, [&] { ofEllipse(x, y, w, h); });
    if (bOutput) {
        const duoRgba outline = rgbaOf(strokeColor);
        recording->ellipse(x, y, w, h, width, height, bFill, bStroke ? &outline : nullptr);
    }
}

void duoCanvas::arc(double x, double y, double radius, double angle1, double angle2) {
    if (onScreen())
        drawScreenArc(x, y, radius, angle1, angle2);
    if (bOutput)
        recording->arc(x, y, radius, angle1, angle2, width, height, bFill);
}

void duoCanvas::drawScreenArc(double x, double y, double radius, double angle1, double angle2) {
    // The kit has no arc: the file's own path, flattened to within a tenth
    // of a window pixel under the screen's transform, goes through the
    // kit's shape, filled across the chord as cairo fills it, or open.
    const cairo_matrix_t toWindow = planeOf(screenTransform());
    if (!screenArcs)
        screenArcs = std::make_unique<duoArcFlattener>();
    cairo_path_t* path = screenArcs->flatten(toWindow, strokeSize, x, y, radius, angle1, angle2,
                                             ofGetWidth(), ofGetHeight(), bFill);
    if (path == nullptr)
        return;
    ScreenFill screenFill(bFill);
    ofBeginShape();
    bool started = false;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO:
            if (started)
                ofNextContour(false);
            started = true;
            ofVertex(static_cast<float>(path->data[i + 1].point.x),
                     static_cast<float>(path->data[i + 1].point.y));
            break;
        case CAIRO_PATH_LINE_TO:
            ofVertex(static_cast<float>(path->data[i + 1].point.x),
                     static_cast<float>(path->data[i + 1].point.y));
            break;
        case CAIRO_PATH_CLOSE_PATH:
            ofNextContour(true);
            started = false;
            break;
        case CAIRO_PATH_CURVE_TO: // a flat path has none
            break;
        }
    }
    ofEndShape(false);
    cairo_path_destroy(path);
}

void duoCanvas::line(float x1, float y1, float x2, float y2) {
    // A stroke on both, whatever bFill holds.
    if (onScreen())
        ofLine(x1, y1, x2, y2);
    if (bOutput)
        recording->line(x1, y1, x2, y2);
}

void duoCanvas::bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                       float y4) {
    if (onScreen()) {
        ScreenFill screenFill(bFill);
        ofBezier(x1, y1, x2, y2, x3, y3, x4, y4);
    }
    if (bOutput)
        recording->bezier(x1, y1, x2, y2, x3, y3, x4, y4, bFill);
}

void duoCanvas::curve(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                      float y4) {
    if (onScreen()) {
        ScreenFill screenFill(bFill);
        ofCurve(x1, y1, x2, y2, x3, y3, x4, y4);
    }
    if (bOutput)
        recording->curve(x1, y1, x2, y2, x3, y3, x4, y4, bFill);
}

void duoCanvas::triangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    if (onScreen()) {
        ScreenFill screenFill(bFill);
        ofTriangle(x1, y1, x2, y2, x3, y3);
    }
    if (bOutput)
        recording->triangle(x1, y1, x2, y2, x3, y3, bFill);
}

// ---- shapes ----

void duoCanvas::beginShape() {
    // The screen's vertices are the canvas's until endShape, so a shape
    // never picks up vertices left from an earlier one.
    screenShape.clear();
    if (bOutput) {
        bFirstPoint = true;
        bShouldClose = false;
        recording->beginShape();
    }
}

void duoCanvas::vertex(float x, float y) {
    if (onScreen())
        screenShape.push_back({straightShapeMode, {x, y, 0, 0, 0, 0}});
    if (bOutput) {
        if (whichShapeMode == curveShapeMode)
            recording->clearCurvePoints();
        whichShapeMode = straightShapeMode;
        recording->vertex(x, y, bFirstPoint);
        if (bFirstPoint) {
            bFirstPoint = false;
            bShouldClose = true;
        }
        lastPoint = ofPoint(x, y, 0);
    }
}

void duoCanvas::curveVertex(float x, float y) {
    if (onScreen())
        screenShape.push_back({curveShapeMode, {x, y, 0, 0, 0, 0}});
    // Collected: they become the file's path only at endShape, when the
    // neighbours of every segment are known.
    if (bOutput) {
        whichShapeMode = curveShapeMode;
        recording->addCurvePoint(x, y);
    }
}

void duoCanvas::bezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) {
    if (onScreen())
        screenShape.push_back({bezierShapeMode, {x1, y1, x2, y2, x3, y3}});
    if (bOutput) {
        if (whichShapeMode == curveShapeMode)
            recording->clearCurvePoints();
        whichShapeMode = bezierShapeMode;
        recording->bezierVertex(x1, y1, x2, y2, x3, y3, bFirstPoint);
    }
}

void duoCanvas::endShape(bool bClose) {
    if (onScreen()) {
        ScreenFill screenFill(bFill);
        ofBeginShape();
        for (const ScreenVertex& v : screenShape) {
            if (v.mode == straightShapeMode)
                ofVertex(v.p[0], v.p[1]);
            else if (v.mode == curveShapeMode)
                ofCurveVertex(v.p[0], v.p[1]);
            else
                ofBezierVertex(v.p[0], v.p[1], v.p[2], v.p[3], v.p[4], v.p[5]);
        }
        ofEndShape(bClose);
    }
    screenShape.clear();
    if (bOutput) {
        recording->endShape(whichShapeMode == curveShapeMode, bClose, bFill);
        bShouldClose = false;
    }
}
