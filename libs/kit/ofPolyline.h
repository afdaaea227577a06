#pragma once

#include "ofRectangle.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

/// The point type of polylines and paths, as sketches name it.
using ofDefaultVertexType = glm::vec3;

/// A line through a list of points, open or closed: built point by point,
/// or from curves, arcs and Beziers flattened into points as they are
/// added, and measured, resampled, smoothed and simplified. Drawn in the
/// drawing plane (z is kept but not drawn) through the kit's devices, so a
/// recording holds it as the window shows it.
///
/// Angles are in degrees, clockwise on screen since y points down.
class ofPolyline {
  public:
    ofPolyline() = default;
    explicit ofPolyline(const std::vector<glm::vec3>& points);

    /// A point at the end. The run of curveTo points before it ends.
    void addVertex(const glm::vec3& p);
    void addVertex(float x, float y, float z = 0.0f);
    void addVertices(const std::vector<glm::vec3>& points);
    /// The same as addVertex.
    void lineTo(const glm::vec3& p) { addVertex(p); }
    void lineTo(float x, float y, float z = 0.0f) { addVertex(x, y, z); }

    /// A Catmull-Rom spline through the points given to it in a row: each
    /// curveTo from the fourth on adds the segment between the two points
    /// before the last, in curveResolution steps; the first and the last
    /// points of the run only steer it (give the ends twice to reach
    /// them). The segment starts at the polyline's last point when it lies
    /// there, else that point is joined to it by a line.
    void curveTo(const glm::vec3& to, int curveResolution = 20);
    void curveTo(float x, float y, float z = 0.0f, int curveResolution = 20);
    /// A cubic Bezier from the last point, in curveResolution steps. With no
    /// point before it, it starts the polyline at its end point, as a
    /// shape's Bezier vertex does.
    void bezierTo(const glm::vec3& cp1, const glm::vec3& cp2, const glm::vec3& to,
                  int curveResolution = 20);
    void bezierTo(float cx1, float cy1, float cx2, float cy2, float x, float y,
                  int curveResolution = 20);
    /// A quadratic Bezier from the last point, as bezierTo.
    void quadBezierTo(const glm::vec3& cp, const glm::vec3& to, int curveResolution = 20);

    /// The arc of the ellipse centred at center with the radii given, from
    /// angleBegin to angleEnd in degrees (0 along +x), joined by a line to
    /// the last point: clockwise on screen (the angles increasing) or
    /// against it. circleResolution is the segments a whole turn would
    /// have; the arc gets its share of them, at least one. A sweep of a
    /// turn or more (angles whole turns apart) is one turn; angles that are
    /// the same draw one point.
    void arc(const glm::vec3& center, float radiusX, float radiusY, float angleBegin,
             float angleEnd, bool clockwise, int circleResolution = 20);
    void arc(const glm::vec3& center, float radiusX, float radiusY, float angleBegin,
             float angleEnd, int circleResolution = 20);
    void arc(float x, float y, float radiusX, float radiusY, float angleBegin, float angleEnd,
             int circleResolution = 20);
    /// Against the clock (the angles decreasing).
    void arcNegative(const glm::vec3& center, float radiusX, float radiusY, float angleBegin,
                     float angleEnd, int circleResolution = 20);
    void arcNegative(float x, float y, float radiusX, float radiusY, float angleBegin,
                     float angleEnd, int circleResolution = 20);

    /// Closed, the last point joins the first: in the drawing, the
    /// perimeter, the points along it and the resampling.
    void close() { bClosed = true; }
    void setClosed(bool closed) { bClosed = closed; }
    bool isClosed() const { return bClosed; }

    /// No points, open.
    void clear();

    std::size_t size() const { return points.size(); }
    glm::vec3& operator[](std::size_t index) { return points[index]; }
    const glm::vec3& operator[](std::size_t index) const { return points[index]; }
    std::vector<glm::vec3>& getVertices() { return points; }
    const std::vector<glm::vec3>& getVertices() const { return points; }
    std::vector<glm::vec3>::iterator begin() { return points.begin(); }
    std::vector<glm::vec3>::iterator end() { return points.end(); }
    std::vector<glm::vec3>::const_iterator begin() const { return points.begin(); }
    std::vector<glm::vec3>::const_iterator end() const { return points.end(); }

    /// The length along the points (3D), the closing segment included when
    /// closed.
    float getPerimeter() const;
    /// The area in the drawing plane, the polyline taken as closed whether
    /// it is or not: positive when its points run clockwise on screen (y
    /// down), negative against it. Half the sum of x[i] y[i+1] - x[i+1]
    /// y[i] round the points.
    float getArea() const;
    /// The centre of that area (z 0); for points that enclose none (a line,
    /// a single point), the middle of the segments weighted by length, or
    /// the point itself. The origin when empty.
    glm::vec3 getCentroid2D() const;
    /// The smallest rectangle holding every point; empty at the origin when
    /// there are none.
    ofRectangle getBoundingBox() const;

    /// The point that far along the polyline (the closing segment included
    /// when closed), the length kept to 0 ... the perimeter. The origin
    /// when empty.
    glm::vec3 getPointAtLength(float length) const;
    /// The same at a fraction 0 ... 1 of the perimeter.
    glm::vec3 getPointAtPercent(float f) const;

    /// Points spacing apart along the polyline from its first, and, open,
    /// its last point too; closed, the result is closed. A spacing that is
    /// not positive, or a polyline of fewer than two points, gives a copy;
    /// so does a spacing that would make more than maxResampledPoints
    /// points (or a perimeter that is not finite), with a warning logged.
    ofPolyline getResampledBySpacing(float spacing) const;
    /// count points spread evenly along it: open, from its first point to
    /// its last; closed, round it from the first, the result closed. Fewer
    /// than two asked for, or fewer than two points, gives a copy; so does
    /// a count above maxResampledPoints, with a warning logged.
    ofPolyline getResampledByCount(int count) const;
    /// The most points resampling makes: 120 MB of them, where a spacing
    /// far below the line's length would otherwise ask for more memory than
    /// there is.
    static constexpr int maxResampledPoints = 10000000;
    /// Each point moved to the weighted mean of itself and its
    /// smoothingSize - 1 neighbours on each side (round the ends when
    /// closed; an open end leaves out the neighbours it lacks). Weights fall
    /// from 1 at the point in a line to smoothingShape (0 ... 1) at
    /// smoothingSize points away.
    ofPolyline getSmoothed(int smoothingSize, float smoothingShape = 0.0f) const;
    /// Leaves out the points that stand within tolerance of the line kept
    /// in their place (Douglas-Peucker, in the drawing plane); the ends of
    /// an open polyline stay.
    void simplify(float tolerance = 0.3f);

    /// Whether (x, y) lies inside the points taken as closed, by the
    /// crossing rule: a point is inside where a ray from it crosses the
    /// outline an odd number of times.
    bool inside(float x, float y) const;
    bool inside(const glm::vec3& p) const { return inside(p.x, p.y); }
    static bool inside(float x, float y, const ofPolyline& polyline);

    /// Moves, scales or turns (degrees, about z) every point.
    void translate(const glm::vec3& offset);
    void scale(float x, float y);
    void rotateDeg(float degrees, const glm::vec3& axis = glm::vec3(0.0f, 0.0f, 1.0f));

    /// The outline in the current colour and line width, whatever the fill
    /// mode, through the kit's devices (the window and every attached
    /// one); fewer than two points draw nothing.
    void draw() const;

  private:
    // The segment i runs from point i to point i + 1 (round to 0 for the
    // closing one); their count.
    std::size_t segmentCount() const;
    void endCurveRun();
    // The points at each of lengths along the polyline, given in order
    // from the shortest; past the end, its last point (its first, closed).
    std::vector<glm::vec3> pointsAt(const std::vector<double>& lengths) const;

    std::vector<glm::vec3> points;
    bool bClosed = false;
    // The curveTo points of the run being made, the last four at most, and
    // how many the run has had.
    std::vector<glm::vec3> curveRun;
    std::size_t curveRunLength = 0;
};
