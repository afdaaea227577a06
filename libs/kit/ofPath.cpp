/*
 * Records drawing commands and turns them into polylines only when they are needed. Changes to the
 * commands or resolutions mark two caches stale: the outline, and the fill region used for winding
 * rules other than non-zero. Drawing brings the outline up to date first, then the region if the
 * rule needs it, and hands the contours to the kit, fill before stroke. The caches hold points
 * without the draw offset, so drawing an unchanged path at many positions rebuilds nothing.
 */
#include "ofPath.h"

#include "kitContours.h"
#include "kitWinding.h"
#include "ofGraphics.h"

#include <algorithm>

// Every command has to enter through here, or a cached outline would go on being drawn without it.
void ofPath::add(const Command& command) {
    commands.push_back(command);
    bOutlineStale = true;
    bFillStale = true;
}

void ofPath::moveTo(const glm::vec3& p) {
    add({Kind::move, {p, {}, {}}});
}

void ofPath::moveTo(float x, float y, float z) {
    moveTo(glm::vec3(x, y, z));
}

void ofPath::lineTo(const glm::vec3& p) {
    add({Kind::line, {p, {}, {}}});
}

void ofPath::lineTo(float x, float y, float z) {
    lineTo(glm::vec3(x, y, z));
}

void ofPath::curveTo(const glm::vec3& p) {
    add({Kind::curve, {p, {}, {}}});
}

void ofPath::curveTo(float x, float y, float z) {
    curveTo(glm::vec3(x, y, z));
}

void ofPath::bezierTo(const glm::vec3& cp1, const glm::vec3& cp2, const glm::vec3& p) {
    add({Kind::bezier, {cp1, cp2, p}});
}

void ofPath::bezierTo(float cx1, float cy1, float cx2, float cy2, float x, float y) {
    bezierTo(glm::vec3(cx1, cy1, 0.0f), glm::vec3(cx2, cy2, 0.0f), glm::vec3(x, y, 0.0f));
}

void ofPath::quadBezierTo(const glm::vec3& cp, const glm::vec3& p) {
    add({Kind::quadBezier, {cp, p, {}}});
}

void ofPath::arc(const glm::vec3& centre, float radiusX, float radiusY, float angleBegin,
                 float angleEnd, bool clockwise) {
    Command command{Kind::arc, {centre, {}, {}}};
    command.radiusX = radiusX;
    command.radiusY = radiusY;
    command.angleBegin = angleBegin;
    command.angleEnd = angleEnd;
    command.clockwise = clockwise;
    add(command);
}

void ofPath::arc(float x, float y, float radiusX, float radiusY, float angleBegin, float angleEnd) {
    arc(glm::vec3(x, y, 0.0f), radiusX, radiusY, angleBegin, angleEnd, true);
}

void ofPath::arcNegative(const glm::vec3& centre, float radiusX, float radiusY, float angleBegin,
                         float angleEnd) {
    arc(centre, radiusX, radiusY, angleBegin, angleEnd, false);
}

void ofPath::arcNegative(float x, float y, float radiusX, float radiusY, float angleBegin,
                         float angleEnd) {
    arc(glm::vec3(x, y, 0.0f), radiusX, radiusY, angleBegin, angleEnd, false);
}

void ofPath::circle(float x, float y, float radius) {
    ellipse(x, y, 2.0f * radius, 2.0f * radius);
}

void ofPath::circle(const glm::vec3& centre, float radius) {
    circle(centre.x, centre.y, radius);
}

void ofPath::ellipse(float x, float y, float width, float height) {
    // The move opens a subpath at the arc's starting point, angle 0, so the ellipse is not joined
    // to whatever came before. For circle(10, 10, 5) that point is (15, 10).
    moveTo(x + 0.5f * width, y);
    arc(glm::vec3(x, y, 0.0f), 0.5f * width, 0.5f * height, 0.0f, 360.0f, true);
    close();
}

void ofPath::rectangle(float x, float y, float width, float height) {
    moveTo(x, y);
    lineTo(x + width, y);
    lineTo(x + width, y + height);
    lineTo(x, y + height);
    close();
}

void ofPath::rectangle(const ofRectangle& r) {
    rectangle(r.x, r.y, r.width, r.height);
}

void ofPath::close() {
    add({Kind::close, {}});
}

void ofPath::newSubPath() {
    add({Kind::newSubPath, {}});
}

void ofPath::clear() {
    commands.clear();
    bOutlineStale = true;
    bFillStale = true;
}

void ofPath::setPolyWindingMode(ofPolyWindingMode mode) {
    // The rule changes only which region is filled, so the outline stays valid, and setting the
    // same mode again keeps the fill too.
    if (mode != windingMode)
        bFillStale = true;
    windingMode = mode;
}

void ofPath::setColor(const ofColor& color) {
    fillColor = color;
    strokeColor = color;
}

void ofPath::setCircleResolution(int resolution) {
    circleResolution = std::max(1, resolution);
    bOutlineStale = true;
    bFillStale = true;
}

void ofPath::setCurveResolution(int resolution) {
    curveResolution = std::max(1, resolution);
    bOutlineStale = true;
    bFillStale = true;
}

void ofPath::translate(const glm::vec3& offset) {
    for (Command& command : commands) {
        // How many slots of p this kind uses, filled from the front. An arc counts one, its
        // centre, so its radii and angles stay as they are. A new kind with more than one point
        // has to be added here, or only its first would move.
        const int count = command.kind == Kind::bezier                                      ? 3
                          : command.kind == Kind::quadBezier                                ? 2
                          : command.kind == Kind::close || command.kind == Kind::newSubPath ? 0
                                                                                            : 1;
        for (int i = 0; i < count; ++i)
            command.p[i] += offset;
    }
    bOutlineStale = true;
    bFillStale = true;
}

// Replays the commands into the cached outline if anything changed since the last call. The
// reference is to that cache, so a later rebuild replaces what it shows.
const std::vector<ofPolyline>& ofPath::getOutline() const {
    if (!bOutlineStale)
        return outline;
    outline.clear();
    // Each subpath is a polyline of its own; a move, a close or a new
    // subpath starts the next, which the command after it begins.
    bool bStartNew = true;
    // Opens a polyline only when a command needs one, so closes or new subpaths in a row add
    // nothing. A last polyline that got no points is reused instead of being left empty in the
    // list.
    auto current = [&]() -> ofPolyline& {
        if (bStartNew) {
            if (outline.empty() || outline.back().size() > 0)
                outline.emplace_back();
            else
                outline.back().clear();
            bStartNew = false;
        }
        return outline.back();
    };
    for (const Command& c : commands) {
        switch (c.kind) {
        case Kind::move:
            bStartNew = true;
            current().addVertex(c.p[0]);
            break;
        case Kind::line:
            current().lineTo(c.p[0]);
            break;
        case Kind::curve:
            current().curveTo(c.p[0], curveResolution);
            break;
        case Kind::bezier:
            current().bezierTo(c.p[0], c.p[1], c.p[2], curveResolution);
            break;
        case Kind::quadBezier:
            current().quadBezierTo(c.p[0], c.p[1], curveResolution);
            break;
        case Kind::arc:
            current().arc(c.p[0], c.radiusX, c.radiusY, c.angleBegin, c.angleEnd, c.clockwise,
                          circleResolution);
            break;
        case Kind::close:
            // With no command since the last break there is nothing to close; without this test a
            // second close would act on the polyline already finished.
            if (!outline.empty() && !bStartNew) {
                // A closing point back on the first (a whole turn's end)
                // would be a segment of no length.
                std::vector<glm::vec3>& points = outline.back().getVertices();
                // More than two points are required so that at least two remain. Four corners plus
                // a repeat of the first become four points.
                if (points.size() > 2 && points.back() == points.front())
                    points.pop_back();
                outline.back().close();
            }
            bStartNew = true;
            break;
        case Kind::newSubPath:
            bStartNew = true;
            break;
        }
    }
    if (!outline.empty() && outline.back().size() == 0)
        outline.pop_back();
    bOutlineStale = false;
    return outline;
}

void ofPath::draw() const {
    drawAt(0.0f, 0.0f);
}

void ofPath::draw(float x, float y) const {
    drawAt(x, y);
}

// Flattens the outline to x, y pairs, dropping z, with ends as running point counts: contours of 4
// and 3 points give 4 and 7.
void ofPath::makeFill() const {
    const std::vector<ofPolyline>& lines = getOutline();
    std::vector<float> xy;
    std::vector<int> ends;
    for (const ofPolyline& line : lines) {
        for (const glm::vec3& p : line) {
            xy.push_back(p.x);
            xy.push_back(p.y);
        }
        ends.push_back(int(xy.size() / 2));
    }
    kit::nonZeroFill(xy.data(), ends.data(), int(ends.size()), windingMode, fillXY, fillEnds);
    bFillStale = false;
}

void ofPath::drawAt(float x, float y) const {
    const std::vector<ofPolyline>& lines = getOutline();
    if (lines.empty())
        return;
    kit::Contours& contours = kit::contoursToDraw();
    auto outlineContours = [&] {
        contours.clear();
        for (const ofPolyline& line : lines) {
            for (const glm::vec3& p : line) {
                contours.xy.push_back(p.x + x);
                contours.xy.push_back(p.y + y);
            }
            contours.endContour(line.isClosed());
        }
    };

    // A path neither filled nor given a stroke width is still outlined, so that it does not
    // vanish.
    const bool bStroke = strokeWidth > 0.0f || !bFilled;
    const ofStyle before = ofGetStyle();
    if (bFilled) {
        if (bUseShapeColor)
            ofSetColor(fillColor);
        // Non-zero is what the devices fill by: the outline itself. Any
        // other rule is the region it picks, worked out once until the
        // path changes.
        if (windingMode == OF_POLY_WINDING_NONZERO) {
            outlineContours();
        } else {
            // Tested apart from the outline's flag: getOutline may have refreshed the outline
            // already while the region still belongs to the old one.
            if (bFillStale)
                makeFill();
            contours.clear();
            // Runs on across contours, as the ends are running counts: 4 and 7 take points 0 ...
            // 3, then 4 ... 6.
            std::size_t point = 0;
            for (int end : fillEnds) {
                for (; point < std::size_t(end); ++point) {
                    contours.xy.push_back(fillXY[2 * point] + x);
                    contours.xy.push_back(fillXY[2 * point + 1] + y);
                }
                contours.endContour(true);
            }
        }
        kit::drawContours(contours, true);
    }
    if (bStroke) {
        if (bUseShapeColor) {
            ofSetColor(strokeColor);
            ofSetLineWidth(strokeWidth > 0.0f ? strokeWidth : 1.0f);
        }
        // The stroke follows the path's own outline, open subpaths left open, so the buffer is
        // filled again: the fill may have left the region there.
        outlineContours();
        kit::drawContours(contours, false);
    }
    ofSetStyle(before);
}
