#pragma once

#include "ofConstants.h"
#include "ofPolyline.h"
#include "ofTypes.h"

#include <glm/vec3.hpp>

#include <vector>

/// A shape of subpaths built from commands (moves, lines, curves, arcs),
/// with a style of its own: filled by a winding rule, the even-odd one
/// unless set, so a subpath inside another is a hole whichever way it
/// turns, and stroked along each subpath. The commands are kept and flattened
/// into polylines when the path is drawn or its outline asked for, at the
/// path's circle and curve resolutions as they are then. Drawn through the
/// kit's devices, so a recording holds it as the window shows it.
///
/// Angles are in degrees, clockwise on screen since y points down.
class ofPath {
  public:
    /// Filled in opaque white, no stroke; a circle resolution and a curve
    /// resolution of 20.
    ofPath() = default;

    /// Starts a new subpath at p.
    void moveTo(const glm::vec3& p);
    void moveTo(float x, float y, float z = 0.0f);
    /// A line from the last point; with none, the subpath starts at p.
    void lineTo(const glm::vec3& p);
    void lineTo(float x, float y, float z = 0.0f);
    /// A Catmull-Rom spline through the points of a run of curveTo, as
    /// ofPolyline::curveTo makes it, at the curve resolution.
    void curveTo(const glm::vec3& p);
    void curveTo(float x, float y, float z = 0.0f);
    /// A cubic Bezier from the last point, at the curve resolution.
    void bezierTo(const glm::vec3& cp1, const glm::vec3& cp2, const glm::vec3& p);
    void bezierTo(float cx1, float cy1, float cx2, float cy2, float x, float y);
    void quadBezierTo(const glm::vec3& cp, const glm::vec3& p);
    /// The arc of the ellipse about centre from angleBegin to angleEnd,
    /// joined by a line to the last point, clockwise on screen (the angles
    /// increasing) unless clockwise is false; as ofPolyline::arc, at the
    /// circle resolution.
    void arc(const glm::vec3& centre, float radiusX, float radiusY, float angleBegin,
             float angleEnd, bool clockwise = true);
    void arc(float x, float y, float radiusX, float radiusY, float angleBegin, float angleEnd);
    void arcNegative(const glm::vec3& centre, float radiusX, float radiusY, float angleBegin,
                     float angleEnd);
    void arcNegative(float x, float y, float radiusX, float radiusY, float angleBegin,
                     float angleEnd);
    /// Whole closed subpaths of their own: a circle and an ellipse (their
    /// centre and size) wound clockwise on screen, and a rectangle from its
    /// corner, wound from it along x first.
    void circle(float x, float y, float radius);
    void circle(const glm::vec3& centre, float radius);
    void ellipse(float x, float y, float width, float height);
    void rectangle(float x, float y, float width, float height);
    void rectangle(const ofRectangle& r);
    /// Closes the subpath: its outline joins its last point to its first.
    /// The next command starts a new one.
    void close();
    /// The next command starts a new subpath, left open.
    void newSubPath();
    /// No commands; the style stays.
    void clear();

    /// Filled (the default) or only stroked.
    void setFilled(bool filled) { bFilled = filled; }
    bool isFilled() const { return bFilled; }
    /// The fill's colour and the stroke's, 0-255; setColor sets both.
    void setFillColor(const ofColor& color) { fillColor = color; }
    void setStrokeColor(const ofColor& color) { strokeColor = color; }
    void setColor(const ofColor& color);
    const ofColor& getFillColor() const { return fillColor; }
    const ofColor& getStrokeColor() const { return strokeColor; }
    /// 0, the default, strokes a filled path not at all and an unfilled one
    /// one unit wide.
    void setStrokeWidth(float width) { strokeWidth = width; }
    float getStrokeWidth() const { return strokeWidth; }
    /// Off, the path draws in the kit's current colour and line width
    /// instead of its own colours and stroke width.
    void setUseShapeColor(bool use) { bUseShapeColor = use; }
    bool getUseShapeColor() const { return bUseShapeColor; }
    /// The rule that says which regions of the subpaths the fill covers:
    /// OF_POLY_WINDING_ODD unless set (ofConstants.h).
    void setPolyWindingMode(ofPolyWindingMode mode);
    ofPolyWindingMode getWindingMode() const { return windingMode; }
    /// Segments a whole turn of an arc gets (at least 1; 20 unless set).
    void setCircleResolution(int resolution);
    int getCircleResolution() const { return circleResolution; }
    /// Segments of each curve and Bezier segment (at least 1; 20 unless set).
    void setCurveResolution(int resolution);
    int getCurveResolution() const { return curveResolution; }

    /// The fill, all subpaths together by the winding mode (each closed),
    /// then the stroke along each subpath when the stroke width is above 0
    /// or the path is not filled; in the path's colours unless told
    /// otherwise, the kit's style left as it was. Through the kit's
    /// devices, under the current transform.
    void draw() const;
    /// The same moved by (x, y).
    void draw(float x, float y) const;

    /// The subpaths as polylines, flattened at the resolutions set, each
    /// closed as close() left it; subpaths with no point are left out.
    const std::vector<ofPolyline>& getOutline() const;

    /// Moves every point of every command.
    void translate(const glm::vec3& offset);

  private:
    enum class Kind { move, line, curve, bezier, quadBezier, arc, close, newSubPath };
    struct Command {
        Kind kind;
        glm::vec3 p[3];
        float radiusX = 0, radiusY = 0, angleBegin = 0, angleEnd = 0;
        bool clockwise = true;
    };
    void add(const Command& command);
    void drawAt(float x, float y) const;

    std::vector<Command> commands;
    bool bFilled = true;
    ofColor fillColor;
    ofColor strokeColor;
    float strokeWidth = 0.0f;
    bool bUseShapeColor = true;
    int circleResolution = 20;
    int curveResolution = 20;
    ofPolyWindingMode windingMode = OF_POLY_WINDING_ODD;

    // The outline, made from the commands when first asked for after a
    // change.
    mutable std::vector<ofPolyline> outline;
    mutable bool bOutlineStale = true;
    // The fill as contours the devices fill by the non-zero rule, made from
    // the outline when the winding mode is another, and kept until the
    // outline or the mode changes: points in x, y pairs and each contour's
    // end.
    mutable std::vector<float> fillXY;
    mutable std::vector<int> fillEnds;
    mutable bool bFillStale = true;
    void makeFill() const;
};
