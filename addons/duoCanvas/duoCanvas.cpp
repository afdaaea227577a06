#include "duoCanvas.h"

#include "duoArc.h"
#include "duoUtf8.h"

#include <cairo-pdf.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// One sixth in single precision, applied as a product.
const float catmullRomFactor = 0.16666667f;

// The largest font size FreeType scales glyphs to.
const float maxFontSize = 65535.0f;

// cairo writes whole numbers as integers; PDF readers take at most 32 bits.
const float maxPdfInteger = 2147483648.0f;

// Each group is a form drawn inside the one around it. cairo finishes them
// by recursion, about 1 kB of stack a level (8 MB gave out near 7,800
// levels, 1 MB near 900), and poppler draws no form nested more than 100
// deep, silently. 64 keeps a margin below both.
const int maxOpenGroups = 64;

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

void catmullRomToBezier(const ofPoint& prevPt, const ofPoint& startPt, const ofPoint& endPt,
                        const ofPoint& nextPt, ofPoint& cp1, ofPoint& cp2) {
    cp1 = startPt + (endPt - prevPt) * catmullRomFactor;
    cp2 = endPt + (startPt - nextPt) * catmullRomFactor;
}

} // namespace

duoCanvas::duoCanvas()
    : surface(nullptr), cr(nullptr), output(0), width(0.0f), height(0.0f), bOutput(false),
      strokeColor(255, 255, 255, 255), strokeSize(0.5f), bStroke(false), bFill(true), bDraw(true),
      lastPoint(0, 0, 0), bShouldClose(false), bFirstPoint(false), whichShapeMode(0), openGroups(0),
      refusedGroups(0) {}

duoCanvas::~duoCanvas() {
    if (bOutput)
        completeDocument();
    releaseHandles();
    clearAllVertices();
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
        completeDocument();
    releaseHandles();

    bOutput = true;
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    output = outputFormat;
    filename = ofToDataPath(fileName);

    pdfFile.open(filename);
    surface = cairo_pdf_surface_create_for_stream(duoPdfFile::write, &pdfFile,
                                                  static_cast<double>(w), static_cast<double>(h));
    cr = cairo_create(surface);

    setLineWidth(strokeSize);

    const float* bg = ofBgColorPtr();
    cairo_set_source_rgb(cr, bg[0], bg[1], bg[2]);
    cairo_paint(cr);
}

void duoCanvas::end() {
    if (bOutput) {
        const bool saved = completeDocument();
        bOutput = false;
        if (saved) {
            std::puts("PDF Saved...");
            std::fflush(stdout);
        }
    }
    ofDisableAlphaBlending();
}

void duoCanvas::popOpenGroups() {
    // Drawing made inside a group reaches the page only when the group is
    // painted, so groups left open are closed innermost first.
    refusedGroups = 0;
    while (openGroups > 0)
        popClippingGroup();
}

// Finishes the open document and puts the file in place. On any failure
// the previous file is kept and one line on standard error says why.
bool duoCanvas::completeDocument() {
    popOpenGroups();
    const cairo_status_t drawingStatus = cairo_status(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status =
        drawingStatus != CAIRO_STATUS_SUCCESS ? drawingStatus : cairo_surface_status(surface);

    bool saved = false;
    if (status == CAIRO_STATUS_SUCCESS)
        saved = pdfFile.commit();
    else
        pdfFile.discard();
    if (!saved) {
        const std::string& why = pdfFile.failure();
        std::fprintf(stderr, "duoCanvas: could not save %s: %s\n", filename.c_str(),
                     why.empty() ? cairo_status_to_string(status) : why.c_str());
    }
    return saved;
}

void duoCanvas::releaseHandles() {
    if (cr != nullptr)
        cairo_destroy(cr);
    if (surface != nullptr)
        cairo_surface_destroy(surface);
    cr = nullptr;
    surface = nullptr;
    openGroups = 0;
    refusedGroups = 0;
}

void duoCanvas::clear() {
    if (surface != nullptr)
        cairo_surface_flush(surface);
}

cairo_t* duoCanvas::getCairoPtr() {
    return cr;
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
    // cairo writes a non-finite width as "nan w", and one past 2^31 as an
    // integer too long for readers; either would spoil the page, so the PDF
    // keeps the width it had.
    if (bOutput && std::fabs(lineWidth) < maxPdfInteger)
        cairo_set_line_width(cr, lineWidth);
    ofSetLineWidth(lineWidth);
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
        cairo_set_source_rgba(cr, static_cast<float>(r) / 255.0, static_cast<float>(g) / 255.0,
                              static_cast<float>(b) / 255.0, static_cast<float>(a) / 255.0);
}

void duoCanvas::finishByFill() {
    if (bFill)
        cairo_fill(cr);
    else
        cairo_stroke(cr);
}

// ---- groups ----

void duoCanvas::pushClippingGroup() {
    if (!bOutput)
        return;
    // A refused push is counted, so that its pop is the one ignored and the
    // groups that were opened stay paired with their own pops.
    if (openGroups >= maxOpenGroups) {
        if (refusedGroups++ == 0)
            std::fprintf(stderr,
                         "duoCanvas: pushClippingGroup() refused past %d nested groups; its "
                         "drawing goes into the group around it\n",
                         maxOpenGroups);
        return;
    }
    cairo_push_group(cr);
    ++openGroups;
}

void duoCanvas::popClippingGroup() {
    if (!bOutput)
        return;
    if (refusedGroups > 0) {
        --refusedGroups;
        return;
    }
    // Without an open group cairo would fail the whole context.
    if (openGroups == 0)
        return;
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    --openGroups;
}

// ---- transforms ----

void duoCanvas::translate(float x, float y) {
    glTranslatef(x, y, 0);
    // A non-finite offset would put cairo's context in its error state and
    // silently drop the rest of the recording.
    if (bOutput && std::isfinite(x) && std::isfinite(y))
        cairo_translate(cr, x, y);
}

void duoCanvas::rotate(float angle) {
    if (bOutput) {
        const float radians = ofDegToRad(angle);
        if (std::isfinite(radians))
            cairo_rotate(cr, radians);
    }
    glRotatef(angle, 0, 0, 1);
}

void duoCanvas::scale(float sx, float sy) {
    (void)sx;
    (void)sy;
}

void duoCanvas::pushMatrix() {
    glPushMatrix();
}

void duoCanvas::popMatrix() {
    glPopMatrix();
    if (bOutput)
        cairo_identity_matrix(cr);
}

// ---- text ----

void duoCanvas::setTypeFace(std::string typeFace) {
    // cairo fails the whole context on a family name that is not UTF-8, so
    // it is repaired as drawString repairs text.
    if (cr != nullptr && bOutput)
        cairo_select_font_face(
            cr, duoIsValidUtf8(typeFace) ? typeFace.c_str() : duoRepairUtf8(typeFace).c_str(),
            CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

void duoCanvas::drawString(std::string text, float x, float y, float size) {
    if (cr != nullptr && bOutput) {
        cairo_matrix_t unplaced;
        cairo_get_matrix(cr, &unplaced);
        pushMatrix();
        translate(x, y);
        // Past the size FreeType can scale to, cairo fails the whole context
        // and leaks the font it was making, so such text is left out of the
        // PDF.
        if (!(std::fabs(size) > maxFontSize)) {
            cairo_set_font_size(cr, size);
            // cairo fails the whole context on ill-formed UTF-8.
            if (duoIsValidUtf8(text))
                cairo_text_path(cr, text.c_str());
            else
                cairo_text_path(cr, duoRepairUtf8(text).c_str());
        }
        // The outline is in device space by now and a translation does not
        // change the pen, so it is filled or stroked under the transform it
        // was placed from. Under the identity, the usual case, cairo's
        // stroker then skips mapping each pen direction back to user space
        // (a matrix product and a hypot per segment of every glyph).
        cairo_set_matrix(cr, &unplaced);
        finishByFill();
        popMatrix();
    }
    // The kit takes its own copy; handing over ours spares a heap copy per
    // call for text too long for the string's inline buffer.
    if (bDraw)
        ofDrawBitmapString(std::move(text), x, y);
}

// ---- primitives ----

void duoCanvas::rect(float x, float y, float w, float h) {
    ofRect(x, y, w, h);
    if (!bOutput)
        return;
    if (ofGetRectMode() == OF_RECTMODE_CENTER) {
        x = w / -2.0f + x;
        y = h / -2.0f + y;
    }
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void duoCanvas::circle(float x, float y, float radius) {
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
    if (bOutput) {
        cairo_new_sub_path(cr);
        arc(x, y, radius, 0, TWO_PI);
    }
}

void duoCanvas::arc(double x, double y, double radius, double angle1, double angle2) {
    if (!bOutput)
        return;
    // cairo_arc never returns for an infinite radius or angle, nor for
    // angles too large to change by a turn, aborts on a NaN angle, and
    // spends seconds and megabytes on radii far past the page; duoAddArc
    // keeps every arc within what cairo finishes, and the path is still
    // finished.
    duoAddArc(cr, x, y, radius, angle1, angle2, width, height, bFill);
    finishByFill();
}

void duoCanvas::line(float x1, float y1, float x2, float y2) {
    ofLine(x1, y1, x2, y2);
    if (!bOutput)
        return;
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

void duoCanvas::bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                       float y4) {
    if (bDraw)
        ofBezier(x1, y1, x2, y2, x3, y3, x4, y4);
    if (!bOutput)
        return;
    cairo_move_to(cr, x1, y1);
    cairo_curve_to(cr, x2, y2, x3, y3, x4, y4);
    finishByFill();
}

void duoCanvas::curve(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                      float y4) {
    ofCurve(x1, y1, x2, y2, x3, y3, x4, y4);
    if (!bOutput)
        return;
    ofPoint cp1, cp2;
    catmullRomToBezier(ofPoint(x1, y1), ofPoint(x2, y2), ofPoint(x3, y3), ofPoint(x4, y4), cp1,
                       cp2);
    cairo_move_to(cr, x2, y2);
    cairo_curve_to(cr, cp1.x, cp1.y, cp2.x, cp2.y, x3, y3);
    finishByFill();
}

void duoCanvas::triangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    if (bDraw)
        ofTriangle(x1, y1, x2, y2, x3, y3);
    if (!bOutput)
        return;
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    finishByFill();
}

// ---- shapes ----

void duoCanvas::beginShape() {
    ofBeginShape();
    if (!bOutput)
        return;
    bFirstPoint = true;
    bShouldClose = false;
    cairo_new_path(cr);
}

void duoCanvas::vertex(float x, float y) {
    if (bDraw)
        ofVertex(x, y);
    if (!bOutput)
        return;
    if (whichShapeMode == 1)
        clearAllVertices();
    whichShapeMode = 0;
    if (bFirstPoint) {
        cairo_move_to(cr, x, y);
        bFirstPoint = false;
        bShouldClose = true;
    } else {
        cairo_line_to(cr, x, y);
    }
    lastPoint = ofPoint(x, y, 0);
}

void duoCanvas::curveVertex(float x, float y) {
    if (bDraw)
        ofCurveVertex(x, y);
    if (!bOutput)
        return;
    whichShapeMode = 1;
    double* point = new double[2];
    point[0] = x;
    point[1] = y;
    curvePts.push_back(point);
}

void duoCanvas::bezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) {
    if (bDraw)
        ofBezierVertex(x1, y1, x2, y2, x3, y3);
    if (!bOutput)
        return;
    if (whichShapeMode == 1)
        clearAllVertices();
    whichShapeMode = 2;
    if (!bFirstPoint)
        cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
}

void duoCanvas::endShape(bool bClose) {
    if (bDraw)
        ofEndShape(bClose);
    if (!bOutput)
        return;
    const size_t n = curvePts.size();
    if (whichShapeMode == 1 && n > 3) {
        for (size_t i = 1; i < n - 2; ++i) {
            const ofPoint prevPt(static_cast<float>(curvePts[i - 1][0]),
                                 static_cast<float>(curvePts[i - 1][1]));
            const ofPoint startPt(static_cast<float>(curvePts[i][0]),
                                  static_cast<float>(curvePts[i][1]));
            const ofPoint endPt(static_cast<float>(curvePts[i + 1][0]),
                                static_cast<float>(curvePts[i + 1][1]));
            const ofPoint nextPt(static_cast<float>(curvePts[i + 2][0]),
                                 static_cast<float>(curvePts[i + 2][1]));
            ofPoint cp1, cp2;
            catmullRomToBezier(prevPt, startPt, endPt, nextPt, cp1, cp2);
            if (i == 1) {
                cairo_move_to(cr, startPt.x, startPt.y);
                bShouldClose = true;
            }
            cairo_curve_to(cr, cp1.x, cp1.y, cp2.x, cp2.y, endPt.x, endPt.y);
        }
    }
    bShouldClose = false;
    // A stroked outline is closed as it is on screen; a fill closes anyway.
    if (bClose)
        cairo_close_path(cr);
    finishByFill();
    clearAllVertices();
}

void duoCanvas::clearAllVertices() {
    for (double* point : curvePts)
        delete[] point;
    curvePts.clear();
}
