#pragma once

#include "duoCanvas.h"
#include "duoRgba.h"

#include <string>

// Where the canvas sends each call: the screen (duoScreenDevice) and, while
// a recording is open, the file (duoFileDevice). The canvas keeps the
// user's style once and hands each device what a call needs; each device
// keeps its own transform, clip and state, in its own terms. What no output
// can take (a non-finite transform, a scale one of them refuses) the canvas
// leaves out of all of them, so that they stay in step.
class duoCanvasDevice {
  public:
    virtual ~duoCanvasDevice() = default;

    // ---- state ----

    virtual void setColor(const duoRgba& c) = 0;
    virtual void setFill(bool fill) = 0;
    virtual void setLineWidth(float lineWidth) = 0;
    virtual void setTypeFace(const std::string& family) = 0;
    // Only styles the canvas checked (kitMath.h's rules).
    virtual void setStrokeStyle(const duoStrokeStyle&) {}
    // Plotter pens, checked by the canvas (kit::penRefusal): number's name
    // and width, and the pen what follows is drawn with (0: by colour).
    virtual void definePen(int number, const std::string& name, float widthMm) = 0;
    virtual void selectPen(int number) = 0;

    // ---- groups ----

    virtual void pushGroup() = 0;
    virtual void popGroup() = 0;

    // ---- transforms; every value finite, a scale by no zero ----

    virtual void translate(float x, float y) = 0;
    virtual void rotate(float degrees) = 0;
    // Whether the device could take the scale; asked of every device before
    // any is scaled.
    virtual bool admitsScale(float sx, float sy) const = 0;
    // False when the device refused it after all, its transform unchanged;
    // the devices after it are then not scaled either.
    virtual bool scale(float sx, float sy) = 0;
    virtual void pushMatrix() = 0;
    // Only after a pushMatrix of this canvas not yet popped.
    virtual void popMatrix() = 0;

    // ---- drawing; fill chooses between filling and stroking ----

    virtual void text(const std::string& text, float x, float y, float size, bool fill,
                      duoScreenText screenText, duoTextMode textMode) = 0;
    virtual void rect(float x, float y, float w, float h, bool fill) = 0;
    // With an outline, also the same circle stroked in its colour.
    virtual void circle(float x, float y, float radius, bool fill, const duoRgba* outline) = 0;
    virtual void ellipse(float x, float y, float w, float h, bool fill, const duoRgba* outline) = 0;
    virtual void arc(double x, double y, double radius, double angle1, double angle2,
                     bool fill) = 0;
    virtual void line(float x1, float y1, float x2, float y2) = 0;
    virtual void bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                        float y4, bool fill) = 0;
    virtual void curve(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                       float y4, bool fill) = 0;
    virtual void triangle(float x1, float y1, float x2, float y2, float x3, float y3,
                          bool fill) = 0;
    // The part sw x sh from (sx, sy) of img's pixels into the rectangle
    // from (x, y), w x h, tinted by the colour.
    virtual void image(const ofImage& img, float x, float y, float w, float h, float sx, float sy,
                       float sw, float sh) = 0;

    // ---- shapes ----

    virtual void beginShape() = 0;
    virtual void vertex(float x, float y) = 0;
    virtual void curveVertex(float x, float y) = 0;
    virtual void bezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) = 0;
    virtual void endShape(bool close, bool fill) = 0;
    // The contour so far ends (closed when close); the next vertex starts
    // another of the same shape.
    virtual void nextContour(bool close) = 0;

    // ---- clipping; the canvas keeps what does not make sense out ----

    // The rectangle from the corner (x, y), every value finite.
    virtual void clipRect(float x, float y, float w, float h) = 0;
    // Only with no clip begun, and endClip only after one.
    virtual void beginClip(bool invert) = 0;
    virtual void endClip() = 0;
    virtual void noClip() = 0;
};
