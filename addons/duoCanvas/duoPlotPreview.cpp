/*
 * Shows in the window what a pen plotter would draw for each frame. Drawing calls go through a
 * device that writes into a recording, which start must have opened for a page. frameStarted
 * empties the recording, the shape calls fill it, and frameEnded takes out the lines pen by pen
 * and paints them over the window with OpenGL, pen-up moves included.
 */
#include "duoPlotPreview.h"

#include "kitMath.h"
#include "ofMain.h"

#include <GL/gl.h>

#include <cmath>

namespace {

const double pointsPerMillimetre = kit::pointsPerInch / 25.4;

} // namespace

duoPlotPreview::duoPlotPreview() : device(recording) {}

duoPlotPreview::~duoPlotPreview() {
    recording.release();
}

// The former recording is released first, so a refused page leaves no earlier preview running. An
// empty return means the page was opened, and only then is the device's document started.
std::string duoPlotPreview::start(const duoPage& page) {
    recording.release();
    const std::string refused = recording.openPreview(page);
    if (refused.empty())
        device.startDocument(std::string(), false);
    return refused;
}

void duoPlotPreview::ellipse(const ofDeviceStyle& s, const float* m, float cx, float cy, float rx,
                             float ry) {
    device.ellipse(s, m, cx, cy, rx, ry);
}

void duoPlotPreview::rect(const ofDeviceStyle& s, const float* m, float x, float y, float w,
                          float h) {
    device.rect(s, m, x, y, w, h);
}

void duoPlotPreview::line(const ofDeviceStyle& s, const float* m, float x1, float y1, float x2,
                          float y2) {
    device.line(s, m, x1, y1, x2, y2);
}

void duoPlotPreview::triangle(const ofDeviceStyle& s, const float* m, const float* xy) {
    device.triangle(s, m, xy);
}

void duoPlotPreview::bezier(const ofDeviceStyle& s, const float* m, const float* xy) {
    device.bezier(s, m, xy);
}

void duoPlotPreview::curve(const ofDeviceStyle& s, const float* m, const float* xy) {
    device.curve(s, m, xy);
}

void duoPlotPreview::shape(const ofDeviceStyle& s, const float* m, const float* xy, const int* ends,
                           const bool* closed, int contours) {
    device.shape(s, m, xy, ends, closed, contours);
}

void duoPlotPreview::bitmapText(const ofDeviceStyle& s, const ofBitmapGlyph* glyphs, int count,
                                const ofBitmapFont& font) {
    device.bitmapText(s, glyphs, count, font);
}

void duoPlotPreview::clear(const float* rgba) {
    device.clear(rgba);
}

void duoPlotPreview::frameStarted(const float* background, bool cleared) {
    // Each frame is plotted afresh: what an earlier one drew was shown then.
    duoSaveResult dropped;
    recording.takePlotFrame(dropped);
    device.frameStarted(background, cleared);
}

void duoPlotPreview::definePen(int number, const char* name, float widthMm) {
    device.definePen(number, name, widthMm);
}

// When it returns early, lastFigures keeps its former values and the recorded lines stay until the
// next frameStarted drops them.
void duoPlotPreview::frameEnded() {
    if (!recording.isOpen() || !ofHasScreen())
        return;
    const std::vector<duoPlotPenLines> pens = recording.takePlotFrame(lastFigures);
    draw(pens, ofBgColorPtr());
}

void duoPlotPreview::draw(const std::vector<duoPlotPenLines>& pens, const float* background) const {
    // Millimetres on the paper to window pixels: to the page's points, then
    // back through the page's placement of the drawing.
    cairo_matrix_t toWindow = recording.placement();
    if (cairo_matrix_invert(&toWindow) != CAIRO_STATUS_SUCCESS)
        return;
    // Cairo applies a scale added this way before the matrix already there, so a point goes from
    // millimetres to points first and then through the inverse.
    cairo_matrix_scale(&toWindow, pointsPerMillimetre, pointsPerMillimetre);
    // The root of the determinant's size is the mean scale, whatever the rotation or mirroring:
    // scales of 2 and 8 give 4 pixels per millimetre.
    const double pixelsPerMm =
        std::sqrt(std::fabs(toWindow.xx * toWindow.yy - toWindow.xy * toWindow.yx));
    // OpenGL reads this column by column, so the translation stands in the last four numbers.
    const double m[16] = {toWindow.xx, toWindow.yx, 0, 0, toWindow.xy, toWindow.yy, 0, 0,
                          0,           0,           1, 0, toWindow.x0, toWindow.y0, 0, 1};
    ofFlush();
    // This saves state such as blending, line width and matrix mode but not the matrices
    // themselves, which is why both are pushed separately.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one window pixel, with y running down from the top left.
    glOrtho(0.0, ofGetWidth(), ofGetHeight(), 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(m);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_2D);
    glClearColor(background[0], background[1], background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    for (const duoPlotPenLines& pen : pens) {
        glColor4f(pen.rgba[0], pen.rgba[1], pen.rgba[2], 1.0f);
        // A pen never gets thinner than a pixel: 0.3 mm at 2 pixels per millimetre would be 0.6
        // and is drawn as 1.
        glLineWidth(float(std::max(1.0, pen.widthMm * pixelsPerMm)));
        for (const duoPlotLine& line : pen.lines) {
            glBegin(GL_LINE_STRIP);
            for (const duoPlotPoint& p : line)
                glVertex2d(p.x, p.y);
            glEnd();
        }
    }
    // The moves in the air, from the paper's corner, over the lines.
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x3333);
    for (const duoPlotPenLines& pen : pens) {
        glColor4f(pen.rgba[0], pen.rgba[1], pen.rgba[2], 0.8f);
        glBegin(GL_LINES);
        // Each pen sets out from the origin again. Lines from (10, 0) to (20, 0) and from (20, 5)
        // to (30, 5) give moves (0, 0) to (10, 0) and (20, 0) to (20, 5), with none back home.
        duoPlotPoint at{0, 0};
        for (const duoPlotLine& line : pen.lines) {
            if (line.empty())
                continue;
            glVertex2d(at.x, at.y);
            glVertex2d(line.front().x, line.front().y);
            at = line.back();
        }
        glEnd();
    }
    // The modelview stack is still the current one here, so it is popped before switching to the
    // projection.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
