/*
 * Builds a line of 3D points and measures, resamples, smooths, simplifies and draws it. Curves and
 * arcs are flattened into points as they are added, so the methods that read the line see straight
 * segments, with one more from the last point to the first when bClosed is set. curveTo keeps the
 * latest points of its run between calls, and the other methods that append points end that run.
 * Perimeter and resampling rest on segmentCount and pointsAt and take z into account, while area,
 * bounds, inside, simplify and draw use x and y alone.
 */
#include "ofPolyline.h"

#include "kitContours.h"
#include "kitGeometry.h"
#include "ofLog.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The points of a cubic given by four controls, at t = i / steps for i =
// first ... steps, appended to out through one of the kit's own curve
// writers: x and y as they are, z as the x of a second curve, so the
// formulas stay the kit's.
using CurveWriter = void (*)(const float*, int, int, float*);
// steps must be at least 1 and first 0 or 1. With first 1 the curve's start is left out, for a
// caller whose line already ends there: 20 steps then give 20 points instead of 21.
void appendCurve(std::vector<glm::vec3>& out, const glm::vec3* c, int steps, int first,
                 CurveWriter write) {
    float xy[8], z[8];
    for (int k = 0; k < 4; ++k) {
        xy[2 * k] = c[k].x;
        xy[2 * k + 1] = c[k].y;
        z[2 * k] = c[k].z;
        z[2 * k + 1] = 0.0f;
    }
    const size_t count = size_t(steps + 1 - first);
    std::vector<float> outXy(2 * count), outZ(2 * count);
    write(xy, steps, first, outXy.data());
    write(z, steps, first, outZ.data());
    for (size_t i = 0; i < count; ++i)
        out.emplace_back(outXy[2 * i], outXy[2 * i + 1], outZ[2 * i]);
}

// A resolution of 0 or less becomes 1, so a curve still gets its end point.
int stepsOf(int resolution) {
    return std::max(1, resolution);
}

// The distance of p from the line through a and b in the drawing plane (from
// a itself when the two are one point).
float distanceFromLine(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    // The cross product is the area of a parallelogram on ab, and dividing by the length of ab
    // gives its height. For a = (0, 0), b = (10, 0), p = (5, 3) that is |-30| / 10 = 3.
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return float(std::hypot(double(p.x) - a.x, double(p.y) - a.y));
    return float(std::fabs(dx * (double(a.y) - p.y) - dy * (double(a.x) - p.x)) / length);
}

// Douglas-Peucker over points[first .. last], marking the points kept.
void keepFarPoints(const std::vector<glm::vec3>& points, size_t first, size_t last, float tolerance,
                   std::vector<bool>& kept) {
    // Spans still to check wait in a list rather than on the call stack, so a long line causes no
    // deep recursion. Their order does not matter, as each marks only points between its own ends.
    // The caller marks first and last itself.
    std::vector<std::pair<size_t, size_t>> spans{{first, last}};
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        if (b <= a + 1)
            continue;
        float farthest = -1.0f;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            const float d = distanceFromLine(points[i], points[a], points[b]);
            if (d > farthest) {
                farthest = d;
                at = i;
            }
        }
        // Strictly greater, so a tolerance of 0 still drops points exactly on the line. The
        // farthest point becomes an end of both halves, which are then measured against their own
        // lines; if it is near enough, everything between a and b goes.
        if (farthest > tolerance) {
            kept[at] = true;
            spans.push_back({a, at});
            spans.push_back({at, b});
        }
    }
}

} // namespace

ofPolyline::ofPolyline(const std::vector<glm::vec3>& vertices) : points(vertices) {}

// curveRun holds at most the last four points while curveRunLength counts the whole run. Both are
// reset together, since curveTo tells a run's first segment from a later one by the count.
void ofPolyline::endCurveRun() {
    curveRun.clear();
    curveRunLength = 0;
}

void ofPolyline::addVertex(const glm::vec3& p) {
    endCurveRun();
    points.push_back(p);
}

void ofPolyline::addVertex(float x, float y, float z) {
    addVertex(glm::vec3(x, y, z));
}

void ofPolyline::addVertices(const std::vector<glm::vec3>& vertices) {
    endCurveRun();
    points.insert(points.end(), vertices.begin(), vertices.end());
}

void ofPolyline::curveTo(const glm::vec3& to, int curveResolution) {
    // A sliding window of four: the curve runs between the middle two, and the outer two only
    // shape it. So a run's first three calls add no points, and its last point is not reached
    // until another follows.
    if (curveRun.size() == 4)
        curveRun.erase(curveRun.begin());
    curveRun.push_back(to);
    ++curveRunLength;
    if (curveRun.size() < 4)
        return;
    // A run's later segments go on from the end of the one before; its first
    // starts at its second point, unless the polyline is there already.
    const glm::vec3* c = curveRun.data();
    // At resolution 20, A, B, C and D add 21 points from B to C, or 20 if the line already ends
    // exactly at B; a fifth point E then adds 20 from C to D.
    const bool bStartPlaced = curveRunLength > 4 || (!points.empty() && points.back() == c[1]);
    const int first = bStartPlaced ? 1 : 0;
    appendCurve(points, c, stepsOf(curveResolution), first, kit::catmullRomPoints);
}

void ofPolyline::curveTo(float x, float y, float z, int curveResolution) {
    curveTo(glm::vec3(x, y, z), curveResolution);
}

void ofPolyline::bezierTo(const glm::vec3& cp1, const glm::vec3& cp2, const glm::vec3& to,
                          int curveResolution) {
    endCurveRun();
    // With no last point there is nothing to curve from, so the controls are ignored and the line
    // starts at to.
    if (points.empty()) {
        points.push_back(to);
        return;
    }
    const glm::vec3 c[4] = {points.back(), cp1, cp2, to};
    appendCurve(points, c, stepsOf(curveResolution), 1, kit::bezierPoints);
}

void ofPolyline::bezierTo(float cx1, float cy1, float cx2, float cy2, float x, float y,
                          int curveResolution) {
    bezierTo(glm::vec3(cx1, cy1, 0.0f), glm::vec3(cx2, cy2, 0.0f), glm::vec3(x, y, 0.0f),
             curveResolution);
}

void ofPolyline::quadBezierTo(const glm::vec3& cp, const glm::vec3& to, int curveResolution) {
    // points.back() needs a point to read; on an empty line bezierTo places to alone, whatever the
    // controls.
    if (points.empty()) {
        bezierTo(cp, cp, to, curveResolution);
        return;
    }
    // The cubic that traces the same parabola.
    const glm::vec3 from = points.back();
    // Each control lies two thirds of the way from its end to cp: from (0, 0), cp (3, 3) and to
    // (6, 0) give (2, 2) and (4, 2).
    bezierTo(from + (cp - from) * (2.0f / 3.0f), to + (cp - to) * (2.0f / 3.0f), to,
             curveResolution);
}

void ofPolyline::arc(const glm::vec3& center, float radiusX, float radiusY, float angleBegin,
                     float angleEnd, bool clockwise, int circleResolution) {
    endCurveRun();
    // An infinite or NaN angle adds no point, though the curve run has ended by then.
    if (!std::isfinite(angleBegin) || !std::isfinite(angleEnd))
        return;
    // Measured in the direction of travel, so the steps below treat both directions alike.
    double sweep = clockwise ? double(angleEnd) - angleBegin : double(angleBegin) - angleEnd;
    // A sweep the wrong way round is the rest of the turn; one past a turn
    // is the turn, and angles a whole number of turns apart (but not the
    // same) go round once.
    if (sweep < 0.0) {
        // fmod keeps the sign, so a negative remainder needs one turn added: clockwise from 350 to
        // 10 is -340, which becomes 20.
        sweep = std::fmod(sweep, 360.0);
        if (sweep < 0.0)
            sweep += 360.0;
    }
    // Clockwise from 0 to -720 has come down to 0 here and becomes a full turn; equal angles stay
    // at 0 and give a single point.
    if (sweep == 0.0 && angleBegin != angleEnd)
        sweep = 360.0;
    sweep = std::min(sweep, 360.0);
    // The sweep's share of a turn, rounded up: 100 degrees at resolution 20 is 5.56, so 6
    // segments.
    const int segments =
        sweep == 0.0 ? 0 : std::max(1, int(std::ceil(sweep / 360.0 * stepsOf(circleResolution))));
    const double direction = clockwise ? 1.0 : -1.0;
    for (int i = 0; i <= segments; ++i) {
        // Worked out afresh from i, so rounding does not build up along the arc.
        const double degrees =
            angleBegin + direction * (segments == 0 ? 0.0 : sweep * i / segments);
        const double radians = degrees * M_PI / 180.0;
        const glm::vec3 p(float(center.x + radiusX * std::cos(radians)),
                          float(center.y + radiusY * std::sin(radians)), center.z);
        // A start on the last point adds no segment of no length.
        if (i == 0 && !points.empty() && points.back() == p)
            continue;
        points.push_back(p);
    }
}

void ofPolyline::arc(const glm::vec3& center, float radiusX, float radiusY, float angleBegin,
                     float angleEnd, int circleResolution) {
    arc(center, radiusX, radiusY, angleBegin, angleEnd, true, circleResolution);
}

void ofPolyline::arc(float x, float y, float radiusX, float radiusY, float angleBegin,
                     float angleEnd, int circleResolution) {
    arc(glm::vec3(x, y, 0.0f), radiusX, radiusY, angleBegin, angleEnd, true, circleResolution);
}

// Angles that decrease take the direct way here; 0 to 90 goes the long way round, through 270
// degrees.
void ofPolyline::arcNegative(const glm::vec3& center, float radiusX, float radiusY,
                             float angleBegin, float angleEnd, int circleResolution) {
    arc(center, radiusX, radiusY, angleBegin, angleEnd, false, circleResolution);
}

void ofPolyline::arcNegative(float x, float y, float radiusX, float radiusY, float angleBegin,
                             float angleEnd, int circleResolution) {
    arc(glm::vec3(x, y, 0.0f), radiusX, radiusY, angleBegin, angleEnd, false, circleResolution);
}

void ofPolyline::clear() {
    points.clear();
    endCurveRun();
    bClosed = false;
}

// A closed line of two points has two segments, there and back. The size check also keeps size() -
// 1 from wrapping round on an empty line.
std::size_t ofPolyline::segmentCount() const {
    if (points.size() < 2)
        return 0;
    return bClosed ? points.size() : points.size() - 1;
}

float ofPolyline::getPerimeter() const {
    double length = 0.0;
    // The remainder matters only for the closing segment, where i + 1 equals the size and comes
    // back to 0.
    for (std::size_t i = 0; i < segmentCount(); ++i)
        length += glm::distance(points[i], points[(i + 1) % points.size()]);
    return float(length);
}

// The shoelace sum, closed from last point to first whatever bClosed says. With y down it is
// positive for a clockwise turn on screen: (0, 0), (10, 0), (10, 10), (0, 10) gives 200 / 2 = 100.
float ofPolyline::getArea() const {
    double twice = 0.0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& a = points[i];
        const glm::vec3& b = points[(i + 1) % n];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(0.5 * twice);
}

glm::vec3 ofPolyline::getCentroid2D() const {
    const std::size_t n = points.size();
    if (n == 0)
        return glm::vec3(0.0f);
    // Each edge is weighted by its signed cross product; the sign cancels in the division, so
    // either winding gives the same centre.
    double twiceArea = 0.0, cx = 0.0, cy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& a = points[i];
        const glm::vec3& b = points[(i + 1) % n];
        const double cross = double(a.x) * b.y - double(b.x) * a.y;
        twiceArea += cross;
        cx += (double(a.x) + b.x) * cross;
        cy += (double(a.y) + b.y) * cross;
    }
    // Points that enclose no area to speak of against the size of their
    // outline have their segments' middles for a centre instead.
    double extent = 0.0, mx = 0.0, my = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double length = glm::distance(points[i], points[i + 1]);
        extent += length;
        mx += length * 0.5 * (double(points[i].x) + points[i + 1].x);
        my += length * 0.5 * (double(points[i].y) + points[i + 1].y);
    }
    // The limit grows with the square of the length, as area does, so the choice does not depend
    // on the drawing's scale. 3 * twiceArea is the 6 * area of the centroid formula.
    if (std::fabs(twiceArea) > 1e-9 * extent * extent && twiceArea != 0.0)
        return glm::vec3(float(cx / (3.0 * twiceArea)), float(cy / (3.0 * twiceArea)), 0.0f);
    // A line from (0, 0) to (10, 0) encloses nothing: mx is 50 over an extent of 10, so x is 5.
    if (extent > 0.0)
        return glm::vec3(float(mx / extent), float(my / extent), 0.0f);
    return glm::vec3(points[0].x, points[0].y, 0.0f);
}

ofRectangle ofPolyline::getBoundingBox() const {
    if (points.empty())
        return ofRectangle();
    // Starting from the first point, not from 0, keeps the origin from stretching the box.
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const glm::vec3& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return ofRectangle(x0, y0, x1 - x0, y1 - y0);
}

glm::vec3 ofPolyline::getPointAtLength(float length) const {
    if (points.empty())
        return glm::vec3(0.0f);
    // The negated test gives the start for NaN as well as for 0 and negative lengths.
    if (!(length > 0.0f))
        return points[0];
    return pointsAt({double(length)})[0];
}

// f is a fraction of the perimeter, not a number out of 100: 0.5 is halfway along.
glm::vec3 ofPolyline::getPointAtPercent(float f) const {
    return getPointAtLength(f * getPerimeter());
}

// lengths must ascend, since segment and walked never go back, and points must not be empty. One
// point is returned for each length. Along (0, 0), (10, 0), (10, 10), length 5 gives (5, 0);
// length 15 passes the first segment and gives (10, 5).
std::vector<glm::vec3> ofPolyline::pointsAt(const std::vector<double>& lengths) const {
    // One walk along the segments for all of them, as they come in order.
    std::vector<glm::vec3> found;
    found.reserve(lengths.size());
    const std::size_t segments = segmentCount();
    std::size_t segment = 0;
    double walked = 0.0;
    for (const double length : lengths) {
        while (segment < segments) {
            const glm::vec3& a = points[segment];
            const glm::vec3& b = points[(segment + 1) % points.size()];
            const double step = glm::distance(a, b);
            // Repeated points make a segment of no length, which is stepped over because the next
            // line divides by step.
            if (step > 0.0 && walked + step >= length) {
                found.push_back(a + (b - a) * float(std::max(0.0, length - walked) / step));
                break;
            }
            walked += step;
            ++segment;
        }
        // A length past the end, which rounding alone can cause, gets the line's end; for a closed
        // line that is its first point.
        if (segment == segments)
            found.push_back(bClosed ? points[0] : points.back());
    }
    return found;
}

ofPolyline ofPolyline::getResampledBySpacing(float spacing) const {
    if (!(spacing > 0.0f) || points.size() < 2)
        return *this;
    const double perimeter = getPerimeter();
    // Checked before any point is made, as a tiny spacing could ask for an enormous list.
    if (!(perimeter / spacing <= maxResampledPoints) && !std::isnan(perimeter)) {
        ofLogWarning("ofPolyline") << "getResampledBySpacing: a spacing of " << spacing << " along "
                                   << perimeter << " would make more than " << maxResampledPoints
                                   << " points; the line is left as it is";
        return *this;
    }
    // A last step this close to the end is the end itself, not a point
    // beside it.
    const double near = 1e-4 * spacing;
    std::vector<double> lengths;
    // An open line of 10 at spacing 3 gets 0, 3, 6 and 9, then its end after a shorter gap. A
    // closed one gets no end point, since its first point already closes it.
    for (double at = 0.0; at < perimeter - near; at += spacing)
        lengths.push_back(at);
    ofPolyline result(pointsAt(lengths));
    if (!bClosed)
        result.points.push_back(points.back());
    result.bClosed = bClosed;
    return result;
}

ofPolyline ofPolyline::getResampledByCount(int count) const {
    if (count < 2 || points.size() < 2)
        return *this;
    if (count > maxResampledPoints) {
        ofLogWarning("ofPolyline") << "getResampledByCount: " << count << " points is more than "
                                   << maxResampledPoints << "; the line is left as it is";
        return *this;
    }
    const double perimeter = getPerimeter();
    // A ring has as many gaps as points: 4 points on a perimeter of 40 lie at 0, 10, 20 and 30. An
    // open line includes both ends, so 5 points are needed for the same gaps.
    const int gaps = bClosed ? count : count - 1;
    std::vector<double> lengths;
    for (int i = 0; i < count; ++i)
        lengths.push_back(perimeter * i / gaps);
    ofPolyline result(pointsAt(lengths));
    // getPerimeter rounds to float, so the last length can fall just short; the exact end replaces
    // it.
    if (!bClosed)
        result.points.back() = points.back();
    result.bClosed = bClosed;
    return result;
}

ofPolyline ofPolyline::getSmoothed(int smoothingSize, float smoothingShape) const {
    const int n = int(points.size());
    if (smoothingSize < 2 || n < 2)
        return *this;
    const float shape = std::clamp(smoothingShape, 0.0f, 1.0f);
    std::vector<float> weights(static_cast<size_t>(smoothingSize));
    // Weights fall in a straight line with distance j. For size 4, shape 0 gives 0.75, 0.5 and
    // 0.25, while shape 1 gives every neighbour the full weight of 1.
    for (int j = 1; j < smoothingSize; ++j)
        weights[size_t(j)] = 1.0f + (shape - 1.0f) * float(j) / float(smoothingSize);
    ofPolyline result(*this);
    // The copy brings the curve run along, and its points are the unsmoothed ones.
    result.endCurveRun();
    for (int i = 0; i < n; ++i) {
        glm::dvec3 sum(points[size_t(i)]);
        // The point itself counts with weight 1, so total stays above 0 even where an open line's
        // end has few neighbours.
        double total = 1.0;
        for (int j = 1; j < smoothingSize; ++j) {
            for (const int k : {i - j, i + j}) {
                int at = k;
                if (bClosed)
                    at = ((at % n) + n) % n;
                else if (at < 0 || at >= n)
                    continue;
                sum += glm::dvec3(points[size_t(at)]) * double(weights[size_t(j)]);
                total += weights[size_t(j)];
            }
        }
        // Written to the copy, so later averages still read unsmoothed neighbours.
        result.points[size_t(i)] = glm::vec3(sum / total);
    }
    return result;
}

void ofPolyline::simplify(float tolerance) {
    endCurveRun();
    const std::size_t n = points.size();
    if (n < 3)
        return;
    std::vector<bool> kept(n, false);
    kept[0] = true;
    if (!bClosed) {
        kept[n - 1] = true;
        keepFarPoints(points, 0, n - 1, tolerance, kept);
    } else {
        // A ring has no ends: it is cut at its first point and the point
        // farthest from it, each half simplified, and the first point
        // dropped too where it lies on the line its neighbours leave.
        std::size_t far = 0;
        // Starting below 0 makes far at least 1 for finite points, even if they all coincide.
        float farthest = -1.0f;
        for (std::size_t i = 1; i < n; ++i) {
            const float d = glm::distance(glm::vec2(points[i]), glm::vec2(points[0]));
            if (d > farthest) {
                farthest = d;
                far = i;
            }
        }
        kept[far] = true;
        keepFarPoints(points, 0, far, tolerance, kept);
        // ring[i] is points[far + i], except for its last entry, which is points[0] again; the
        // loop that copies the marks back stops before that one.
        std::vector<glm::vec3> ring(points.begin() + long(far), points.end());
        ring.push_back(points[0]);
        std::vector<bool> ringKept(ring.size(), false);
        keepFarPoints(ring, 0, ring.size() - 1, tolerance, ringKept);
        for (std::size_t i = 1; i + 1 < ring.size(); ++i)
            kept[far + i] = kept[far + i] || ringKept[i];
        // The nearest kept neighbours of the first point on either side; the mark at far stops
        // both scans at the latest.
        std::size_t before = n - 1, after = 1;
        while (!kept[before])
            --before;
        while (!kept[after])
            ++after;
        // More than 3, so that at least three points remain after the first is dropped.
        if (std::count(kept.begin(), kept.end(), true) > 3 &&
            distanceFromLine(points[0], points[before], points[after]) <= tolerance)
            kept[0] = false;
    }
    std::vector<glm::vec3> simplified;
    for (std::size_t i = 0; i < n; ++i)
        if (kept[i])
            simplified.push_back(points[i]);
    points.swap(simplified);
}

// Counts the edges crossed going from (x, y) towards larger x; an odd number means inside. The
// line is taken as closed whatever bClosed says. In a square from (0, 0) to (10, 10), the point
// (5, 5) crosses only the edge at x = 10.
bool ofPolyline::inside(float x, float y) const {
    bool in = false;
    const std::size_t n = points.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec3& a = points[i];
        const glm::vec3& b = points[j];
        // One end must be above y and the other not, so a corner at that height is not counted
        // twice and a level edge is skipped, which also keeps the divisor from being 0.
        if ((a.y > y) != (b.y > y) &&
            double(x) < double(b.x - a.x) * (double(y) - a.y) / double(b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

bool ofPolyline::inside(float x, float y, const ofPolyline& polyline) {
    return polyline.inside(x, y);
}

void ofPolyline::translate(const glm::vec3& offset) {
    for (glm::vec3& p : points)
        p += offset;
}

// Scales about the origin, not the line's own centre, and leaves z as it is.
void ofPolyline::scale(float x, float y) {
    for (glm::vec3& p : points) {
        p.x *= x;
        p.y *= y;
    }
}

// The turn is about an axis through the origin, so a line drawn elsewhere moves as well as turns.
void ofPolyline::rotateDeg(float degrees, const glm::vec3& axis) {
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis);
    for (glm::vec3& p : points)
        p = glm::vec3(turn * glm::vec4(p, 1.0f));
}

void ofPolyline::draw() const {
    if (points.size() < 2)
        return;
    // Cleared before filling, so that this line is the only contour passed on.
    kit::Contours& contours = kit::contoursToDraw();
    contours.clear();
    for (const glm::vec3& p : points) {
        contours.xy.push_back(p.x);
        contours.xy.push_back(p.y);
    }
    contours.endContour(bClosed);
    kit::drawContours(contours, false);
}
