#include "duoKitDevice.h"

#include "duoCatmullRom.h"
#include "duoDeviceImage.h"
#include "duoRecording.h"
#include "kitMath.h"

#include <algorithm>
#include <cmath>

namespace {

bool isFinite(const cairo_matrix_t& m) {
    return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) &&
           std::isfinite(m.yy) && std::isfinite(m.x0) && std::isfinite(m.y0);
}

// The kit's own test of a GL line: the width times the modelview's area
// scale, in single precision as the kit makes it, at most a pixel.
bool drawnAsGlLine(float lineWidth, const float* m) {
    return !(lineWidth * kit::deviceScaleOf(m[0], m[1], m[4], m[5]).area > 1.0f);
}

// The width GL draws such a line at, in window pixels, whatever the
// transform: the line width rounded, at least one (a width of 2 under a
// scale of 0.4 is two pixels wide). A width GL refuses (not positive, or
// not a number) leaves it drawing at the one it had, which the call does
// not carry: one pixel.
double glLinePixels(float lineWidth) {
    if (!(lineWidth > 0.0f))
        return 1.0;
    return std::max(1.0, std::floor(double(lineWidth) + 0.5));
}

// Where duoAddArc begins to cut arcs to the page (duoArc.cpp's reach of
// cairo's fixed point), with a margin.
const double cutReach = 1048576.0;

// A colour component as cairo may take it: NaN would reach the file.
double unitValue(float v) {
    return v > 0.0f ? (v < 1.0f ? v : 1.0) : 0.0;
}

} // namespace

duoKitDevice::duoKitDevice(duoRecording& recording)
    : recording(recording), cr(nullptr), bPagePerFrame(false), bPageInUse(false),
      unitCircleResolution(0) {
    cairo_matrix_init_identity(&toDevice);
    pen = {toDevice, 1.0, 1.0, 1.0};
}

duoKitDevice::~duoKitDevice() = default;

void duoKitDevice::startDocument(const std::string& fileName, bool pagePerFrame) {
    path = fileName;
    bPagePerFrame = pagePerFrame;
    bPageInUse = false;
    cr = recording.context();
    // The window's wide strokes: cairo's defaults, said here so that no
    // other use of the context can change them under the kit's drawing.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 10.0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void duoKitDevice::pageStarted() {
    bPageInUse = false;
}

// ---- one call ----

bool duoKitDevice::penOf(const ofDeviceStyle& s, const float* m) {
    const cairo_matrix_t& placement = recording.placement();
    // Wider than the page's diagonal twice over covers all of the page
    // from any point on it.
    const double widest =
        4.0 * std::hypot(recording.deviceWidth(), recording.deviceHeight()) + 16.0;
    if (drawnAsGlLine(s.lineWidth, m)) {
        // Window pixels, whatever the modelview, as the page places them.
        cairo_matrix_init(&pen.matrix, placement.xx, placement.yx, placement.xy, placement.yy, 0,
                          0);
        pen.width = std::min(glLinePixels(s.lineWidth), widest);
        pen.reach = pen.width * duoLargestStretch(pen.matrix);
        // The dashes are in drawing units, the pen in window pixels.
        pen.dashScale = std::sqrt(std::fabs(double(m[0]) * m[5] - double(m[1]) * m[4]));
        return std::isfinite(pen.reach);
    }
    // The width under the whole transform, written as the surface's units
    // under a matrix of determinant one, so that neither the width nor the
    // matrix reaches the file as a number past what readers take.
    const double det = std::fabs(toDevice.xx * toDevice.yy - toDevice.yx * toDevice.xy);
    const double k = std::sqrt(det);
    if (!(k > 0) || !std::isfinite(k))
        return false;
    cairo_matrix_init(&pen.matrix, toDevice.xx / k, toDevice.yx / k, toDevice.xy / k,
                      toDevice.yy / k, 0, 0);
    if (!duoTransformKeepsArcsBounded(pen.matrix))
        return false;
    pen.width = std::min(double(s.lineWidth) * k, widest);
    pen.dashScale = k;
    pen.reach = pen.width * duoLargestStretch(pen.matrix);
    return std::isfinite(pen.width);
}

bool duoKitDevice::startCall(const ofDeviceStyle& s, const float* m, bool fill) {
    if (!recording.isOpen())
        return false;
    cairo_matrix_t model;
    cairo_matrix_init(&model, m[0], m[1], m[4], m[5], m[12], m[13]);
    cairo_matrix_multiply(&toDevice, &model, &recording.placement());
    if (!isFinite(toDevice))
        return false;
    if (!fill && !penOf(s, m))
        return false;
    bPageInUse = true;
    recording.selectPen(s.pen);
    startPath(fill);
    return true;
}

void duoKitDevice::startPath(bool fill) {
    cairo_new_path(cr);
    cairo_identity_matrix(cr);
    // How far a stroke reaches past its path: the margin a path cut to the
    // page keeps.
    cairo_set_line_width(cr, fill ? 1.0 : pen.reach);
    ops.clear();
    points.clear();
    checked.clear();
}

void duoKitDevice::setSource(const ofDeviceStyle& s) {
    // With blending off the window writes the colour as it is and shows it
    // opaque.
    const double alpha = s.bBlending ? unitValue(s.color[3]) : 1.0;
    cairo_set_source_rgba(cr, unitValue(s.color[0]), unitValue(s.color[1]), unitValue(s.color[2]),
                          alpha);
}

void duoKitDevice::setStrokeStyle(const ofDeviceStyle& s) {
    // The kit hands only styles cairo takes; a device's caller could hand
    // any, and one cairo refuses would end the recording.
    const int cap = s.lineCap >= 0 && s.lineCap <= 2 ? s.lineCap : 0;
    const int join = s.lineJoin >= 0 && s.lineJoin <= 2 ? s.lineJoin : 0;
    cairo_set_line_cap(cr, cairo_line_cap_t(cap));
    cairo_set_line_join(cr, cairo_line_join_t(join));
    cairo_set_miter_limit(cr, kit::miterLimitUsable(s.miterLimit) ? s.miterLimit : 10.0);
    double lengths[kit::maxDashPattern];
    const double scale = pen.dashScale;
    if (s.dash == nullptr || s.dashCount == 0 ||
        !kit::dashPatternUsable(s.dash, s.dashCount, s.dashOffset) || !(scale > 0) ||
        !std::isfinite(scale)) {
        cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    bool anyOn = false;
    for (int i = 0; i < s.dashCount; ++i) {
        lengths[i] = s.dash[i] * scale;
        anyOn = anyOn || lengths[i] > 0;
    }
    if (anyOn)
        cairo_set_dash(cr, lengths, s.dashCount, s.dashOffset * scale);
    else
        cairo_set_dash(cr, nullptr, 0, 0);
}

bool duoKitDevice::fills(const ofDeviceStyle& s) const {
    return s.bFill || recording.collectingClip();
}

void duoKitDevice::paint(const ofDeviceStyle& s, bool fill) {
    if (recording.collectingClip())
        return recording.collectClipShape();
    setSource(s);
    if (fill) {
        recording.paintPath(true);
        return;
    }
    cairo_set_matrix(cr, &pen.matrix);
    cairo_set_line_width(cr, pen.width);
    setStrokeStyle(s);
    recording.paintPath(false);
}

// ---- the path ----

void duoKitDevice::moveTo(float x, float y) {
    double dx = x, dy = y;
    cairo_matrix_transform_point(&toDevice, &dx, &dy);
    ops.push_back(moveOp);
    points.push_back(dx);
    points.push_back(dy);
    checked.moveTo(cr, dx, dy);
}

void duoKitDevice::lineTo(float x, float y) {
    double dx = x, dy = y;
    cairo_matrix_transform_point(&toDevice, &dx, &dy);
    ops.push_back(lineOp);
    points.push_back(dx);
    points.push_back(dy);
    checked.lineTo(cr, dx, dy);
}

void duoKitDevice::curveTo(float x1, float y1, float x2, float y2, float x3, float y3) {
    double xy[6] = {x1, y1, x2, y2, x3, y3};
    for (int i = 0; i < 6; i += 2)
        cairo_matrix_transform_point(&toDevice, &xy[i], &xy[i + 1]);
    ops.push_back(curveOp);
    points.insert(points.end(), xy, xy + 6);
    checked.curveTo(cr, xy[0], xy[1], xy[2], xy[3], xy[4], xy[5]);
}

void duoKitDevice::closePath() {
    ops.push_back(closeOp);
    checked.closePath();
}

void duoKitDevice::addPath(bool fill) {
    if (!checked.fitsCairo()) {
        checked.addCut(cr, recording.deviceWidth(), recording.deviceHeight(), fill);
        return;
    }
    const double* p = points.data();
    for (const Op op : ops) {
        switch (op) {
        case moveOp:
            cairo_move_to(cr, p[0], p[1]);
            p += 2;
            break;
        case lineOp:
            cairo_line_to(cr, p[0], p[1]);
            p += 2;
            break;
        case curveOp:
            cairo_curve_to(cr, p[0], p[1], p[2], p[3], p[4], p[5]);
            p += 6;
            break;
        case closeOp:
            cairo_close_path(cr);
            break;
        }
    }
}

// ---- the calls ----

void duoKitDevice::addPolygon(float cx, float cy, float rx, float ry, int segments) {
    // The window's vertices, made as libs/kit/ofPrimitives.cpp makes them:
    // the unit circle in single precision, then each point in single
    // precision from it.
    if (segments != unitCircleResolution) {
        unitCircle.resize(2 * size_t(segments));
        for (int i = 0; i < segments; ++i) {
            const double angle = 2.0 * M_PI * i / segments;
            unitCircle[2 * size_t(i)] = float(std::cos(angle));
            unitCircle[2 * size_t(i) + 1] = float(std::sin(angle));
        }
        unitCircleResolution = segments;
    }
    for (int i = 0; i < segments; ++i) {
        const float x = cx + rx * unitCircle[2 * size_t(i)];
        const float y = cy + ry * unitCircle[2 * size_t(i) + 1];
        if (i == 0)
            moveTo(x, y);
        else
            lineTo(x, y);
    }
    closePath();
}

bool duoKitDevice::addTrueEllipse(float cx, float cy, float rx, float ry, bool fill) {
    // The circle of the larger radius squeezed along the other axis, as the
    // canvas's recording draws ellipses, so that duoAddArc's cut of arcs
    // past cairo's range applies.
    const double ax = std::fabs(double(rx)), ay = std::fabs(double(ry));
    const double r = std::max(ax, ay);
    // No area and no outline, as in the window.
    if (!std::isfinite(r) || r == 0)
        return true;
    const double sx = ax / r, sy = ay / r;
    cairo_matrix_t squeezed = toDevice;
    cairo_matrix_scale(&squeezed, sx, sy);
    if (!duoTransformKeepsArcsBounded(squeezed))
        return false;
    cairo_set_matrix(cr, &squeezed);
    cairo_new_sub_path(cr);
    duoAddArc(cr, cx / sx, cy / sy, r, 0, 2 * M_PI, recording.deviceWidth(),
              recording.deviceHeight(), fill);
    // An outline joins its end to its start, as the window's ring has no
    // ends; one cut to the page (past cairo's range) has its own.
    double dx = cx / sx, dy = cy / sy;
    cairo_matrix_transform_point(&squeezed, &dx, &dy);
    if (!fill && cairo_has_current_point(cr) &&
        std::max(std::fabs(dx), std::fabs(dy)) + r * duoLargestStretch(squeezed) < cutReach)
        cairo_close_path(cr);
    cairo_identity_matrix(cr);
    return true;
}

template <class Build>
void duoKitDevice::drawPath(const ofDeviceStyle& s, const float* m, bool fill, Build build) {
    const auto hold = recording.lock();
    if (!startCall(s, m, fill))
        return;
    build();
    addPath(fill);
    paint(s, fill);
}

void duoKitDevice::ellipse(const ofDeviceStyle& s, const float* m, float cx, float cy, float rx,
                           float ry) {
    const auto hold = recording.lock();
    const bool fill = fills(s);
    if (!startCall(s, m, fill))
        return;
    const int segments = std::min(std::max(s.circleResolution, 3), 1024);
    if (segments != ofDefaultCircleResolution || !addTrueEllipse(cx, cy, rx, ry, fill)) {
        addPolygon(cx, cy, rx, ry, segments);
        addPath(fill);
    }
    paint(s, fill);
}

void duoKitDevice::rect(const ofDeviceStyle& s, const float* m, float x, float y, float w,
                        float h) {
    drawPath(s, m, fills(s), [&] {
        // The corners in single precision, as the window's.
        moveTo(x, y);
        lineTo(x + w, y);
        lineTo(x + w, y + h);
        lineTo(x, y + h);
        closePath();
    });
}

void duoKitDevice::line(const ofDeviceStyle& s, const float* m, float x1, float y1, float x2,
                        float y2) {
    // A line has no area to add to a clip.
    if (recording.collectingClip())
        return;
    drawPath(s, m, false, [&] {
        moveTo(x1, y1);
        lineTo(x2, y2);
    });
}

void duoKitDevice::triangle(const ofDeviceStyle& s, const float* m, const float* xy) {
    drawPath(s, m, fills(s), [&] {
        moveTo(xy[0], xy[1]);
        lineTo(xy[2], xy[3]);
        lineTo(xy[4], xy[5]);
        closePath();
    });
}

void duoKitDevice::bezier(const ofDeviceStyle& s, const float* m, const float* xy) {
    drawPath(s, m, fills(s), [&] {
        moveTo(xy[0], xy[1]);
        curveTo(xy[2], xy[3], xy[4], xy[5], xy[6], xy[7]);
    });
}

void duoKitDevice::curve(const ofDeviceStyle& s, const float* m, const float* xy) {
    drawPath(s, m, fills(s), [&] {
        duoCurvePoint cp1, cp2;
        duoCatmullRomToBezier({xy[0], xy[1]}, {xy[2], xy[3]}, {xy[4], xy[5]}, {xy[6], xy[7]}, cp1,
                              cp2);
        moveTo(xy[2], xy[3]);
        curveTo(cp1.x, cp1.y, cp2.x, cp2.y, xy[4], xy[5]);
    });
}

void duoKitDevice::shape(const ofDeviceStyle& s, const float* m, const float* xy, const int* ends,
                         const bool* closed, int contours) {
    const auto hold = recording.lock();
    const bool fill = fills(s);
    if (contours <= 0 || !startCall(s, m, fill))
        return;
    // Filled, the contours are one path; outlined, each is stroked alone,
    // as the window outlines each.
    int from = 0;
    for (int c = 0; c < contours; ++c) {
        const int to = std::max(from, ends[c]);
        const int count = to - from;
        if (count >= (fill ? 1 : 2)) {
            if (!fill)
                startPath(false);
            const float* p = xy + 2 * size_t(from);
            moveTo(p[0], p[1]);
            for (int i = 1; i < count; ++i)
                lineTo(p[2 * i], p[2 * i + 1]);
            if (fill || closed[c])
                closePath();
            if (!fill) {
                addPath(false);
                paint(s, false);
            }
        }
        from = to;
    }
    if (fill) {
        addPath(true);
        paint(s, true);
    }
}

void duoKitDevice::bitmapText(const ofDeviceStyle& s, const ofBitmapGlyph* glyphs, int count,
                              const ofBitmapFont& font) {
    const auto hold = recording.lock();
    // No font, no cells: the window drew the text with GL alone.
    if (font.cells == nullptr || font.cellWidth <= 0 || font.cellHeight <= 0 || count <= 0 ||
        !recording.isOpen())
        return;
    const cairo_matrix_t& placement = recording.placement();
    bPageInUse = true;
    cairo_new_path(cr);
    cairo_set_matrix(cr, &placement);
    const double w = recording.deviceWidth(), h = recording.deviceHeight();
    const size_t cellSize = size_t(font.cellWidth) * size_t(font.cellHeight);
    // Each row's runs of set pixels as rectangles of one path, filled once,
    // so that neighbouring pixels show no seam between them.
    for (int g = 0; g < count; ++g) {
        const ofBitmapGlyph& glyph = glyphs[g];
        // Glyphs off the page are left out: far enough off, their pixels
        // would be past cairo's range.
        double x0 = glyph.x, y0 = glyph.y;
        double x1 = double(glyph.x) + font.cellWidth, y1 = double(glyph.y) + font.cellHeight;
        cairo_matrix_transform_point(&placement, &x0, &y0);
        cairo_matrix_transform_point(&placement, &x1, &y1);
        if (std::max(x0, x1) < 0 || std::min(x0, x1) > w || std::max(y0, y1) < 0 ||
            std::min(y0, y1) > h)
            continue;
        const unsigned char* cell = font.cells + size_t(glyph.c) * cellSize;
        for (int row = 0; row < font.cellHeight; ++row) {
            const unsigned char* bits = cell + size_t(row) * size_t(font.cellWidth);
            for (int col = 0; col < font.cellWidth;) {
                if (bits[col] == 0) {
                    ++col;
                    continue;
                }
                const int start = col;
                while (col < font.cellWidth && bits[col] != 0)
                    ++col;
                cairo_rectangle(cr, double(glyph.x) + start, double(glyph.y) + row, col - start, 1);
            }
        }
    }
    if (recording.collectingClip())
        return recording.collectClipShape();
    setSource(s);
    recording.selectPen(s.pen);
    recording.paintPath(true);
}

void duoKitDevice::image(const ofDeviceStyle& s, const float* m, const ofDeviceImage& img, float x,
                         float y, float w, float h, float sx, float sy, float sw, float sh) {
    if (!recording.isOpen())
        return;
    cairo_matrix_t model;
    cairo_matrix_init(&model, m[0], m[1], m[4], m[5], m[12], m[13]);
    cairo_matrix_multiply(&toDevice, &model, &recording.placement());
    // cairo fails the whole context on a matrix it cannot invert.
    const double det = toDevice.xx * toDevice.yy - toDevice.yx * toDevice.xy;
    if (!isFinite(toDevice) || !std::isfinite(det) || det == 0)
        return;
    bPageInUse = true;
    duoImageTint tint;
    for (int i = 0; i < 4; ++i)
        tint.rgba[i] = s.color[i];
    tint.blending = s.bBlending;
    const auto hold = recording.lock();
    cairo_set_matrix(cr, &toDevice);
    recording.image(duoImageOf(img), tint, x, y, w, h, sx, sy, sw, sh);
    cairo_identity_matrix(cr);
}

void duoKitDevice::clear(const float* rgba) {
    const auto hold = recording.lock();
    if (!recording.isOpen() || recording.collectingClip())
        return;
    bPageInUse = true;
    // Opaque, as the window shows a cleared frame.
    cairo_identity_matrix(cr);
    const float opaque[4] = {float(unitValue(rgba[0])), float(unitValue(rgba[1])),
                             float(unitValue(rgba[2])), 1.0f};
    recording.paintBackground(opaque);
}

void duoKitDevice::definePen(int number, const char* name, float widthMm) {
    const auto hold = recording.lock();
    if (recording.isOpen())
        recording.definePen(number, name, widthMm);
}

void duoKitDevice::frameStarted(const float* background, bool cleared) {
    const auto hold = recording.lock();
    if (!recording.isOpen())
        return;
    // Each frame starts unclipped, as a new page does.
    recording.noClip();
    if (bPagePerFrame && bPageInUse) {
        recording.newPage(path, background);
    } else if (cleared) {
        cairo_identity_matrix(cr);
        recording.paintBackground(background);
    }
    bPageInUse = true;
}

// ---- clipping ----

void duoKitDevice::clipRect(const float* m, float x, float y, float w, float h) {
    const auto hold = recording.lock();
    if (!recording.isOpen())
        return;
    cairo_matrix_t model;
    cairo_matrix_init(&model, m[0], m[1], m[4], m[5], m[12], m[13]);
    cairo_matrix_t device;
    cairo_matrix_multiply(&device, &model, &recording.placement());
    // The corners in single precision, as the window's.
    duoClipPoint corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (duoClipPoint& p : corners)
        cairo_matrix_transform_point(&device, &p.x, &p.y);
    recording.clipPolygon(corners, 4);
}

void duoKitDevice::beginClip(bool invert) {
    const auto hold = recording.lock();
    if (recording.isOpen())
        recording.beginClip(invert);
}

void duoKitDevice::endClip() {
    const auto hold = recording.lock();
    if (recording.isOpen())
        recording.endClip();
}

void duoKitDevice::noClip() {
    const auto hold = recording.lock();
    if (recording.isOpen())
        recording.noClip();
}

void duoKitDevice::pushClip() {
    const auto hold = recording.lock();
    if (recording.isOpen())
        recording.pushClip();
}

void duoKitDevice::popClip() {
    const auto hold = recording.lock();
    if (recording.isOpen())
        recording.popClip();
}
