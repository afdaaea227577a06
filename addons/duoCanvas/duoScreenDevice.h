#pragma once

#include "duoCanvasDevice.h"
#include "duoRgba.h"

#include "ofMain.h"

#include <cairo.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

class duoArcFlattener;
class duoOutlineText;

// ofColor's components as the canvas takes them: truncated toward zero,
// defined for values no int can hold.
duoRgba duoRgbaOf(const ofColor& c);

// The canvas's screen: each call drawn through the kit at once while the
// device is attached and there is a window. Detached (drawing disabled) it
// makes no GL call and reads nothing of the kit: it keeps the transform,
// colour, fill and line width the canvas is given, and hands them to the
// kit when it is attached again. It is also where the file learns what it
// takes from the kit: the background, the rectangle mode, the data folder
// and the colour the screen draws with.
class duoScreenDevice : public duoCanvasDevice {
  public:
    duoScreenDevice();
    ~duoScreenDevice() override;

    duoScreenDevice(const duoScreenDevice&) = delete;
    duoScreenDevice& operator=(const duoScreenDevice&) = delete;

    // Detaching takes a copy of what the file needs of the kit's state;
    // attaching hands the kit the colour, fill and line width changed
    // since, and the transform, and, while recording, turns blending on as
    // a recording's begin does.
    void attach(bool recording);
    void detach();
    bool isAttached() const { return bAttached; }

    // Around a recording: the app's blending kept and alpha blending on at
    // its begin (a second begin keeps what the first kept), and given back
    // at its end.
    void recordingBegins();
    void recordingEnds();

    // ---- what the file takes from the kit: from the kit itself while
    // attached, else as detach took it ----

    const float* background() const;
    int rectMode() const;
    std::string dataPath(const std::string& fileName) const;
    // The colour the screen draws with: the kit's on screen, else the one
    // kept.
    duoRgba colour() const;

    // ---- duoCanvasDevice ----

    void setColor(const duoRgba& c) override;
    void setFill(bool fill) override;
    void setLineWidth(float lineWidth) override;
    void setStrokeStyle(const duoStrokeStyle& style) override;
    void setTypeFace(const std::string& family) override;
    // The kit's pen (ofSetPen), for the kit's own recorders and the
    // preview, while drawing on screen.
    void definePen(int number, const std::string& name, float widthMm) override;
    void selectPen(int number) override;

    // The kit has no groups: on screen their drawing shows as it comes.
    void pushGroup() override {}
    void popGroup() override {}

    void translate(float x, float y) override;
    void rotate(float degrees) override;
    bool admitsScale(float sx, float sy) const override;
    bool scale(float sx, float sy) override;
    void pushMatrix() override;
    void popMatrix() override;

    // Through the kit's clip calls; saved and brought back at pushMatrix
    // and popMatrix as the kit's own are.
    void clipRect(float x, float y, float w, float h) override;
    void beginClip(bool invert) override;
    void endClip() override;
    void noClip() override;

    void text(const std::string& text, float x, float y, float size, bool fill,
              duoScreenText screenText, duoTextMode textMode) override;
    void rect(float x, float y, float w, float h, bool fill) override;
    void circle(float x, float y, float radius, bool fill, const duoRgba* outline) override;
    void ellipse(float x, float y, float w, float h, bool fill, const duoRgba* outline) override;
    void arc(double x, double y, double radius, double angle1, double angle2, bool fill) override;
    void line(float x1, float y1, float x2, float y2) override;
    void bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                bool fill) override;
    void curve(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
               bool fill) override;
    void triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool fill) override;
    void image(const ofImage& img, float x, float y, float w, float h, float sx, float sy, float sw,
               float sh) override;

    void beginShape() override;
    void vertex(float x, float y) override;
    void curveVertex(float x, float y) override;
    void bezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) override;
    void endShape(bool close, bool fill) override;
    void nextContour(bool close) override;

    // The sides of the canvas's circles and ellipses on screen; the kit's
    // default draws them round (see duoCanvas::setCircleResolution).
    void setCircleResolution(int resolution) { circleResolution = resolution; }

  private:
    // Whether this call draws: attached, and a window.
    bool onScreen() const { return bAttached && ofHasScreen(); }

    using Matrix = std::array<float, 16>;
    void multiplyOffScreen(const Matrix& m);
    // The transform as the device knows it: GL's on screen, else the
    // change made since drawing stopped, after what a pop restored.
    Matrix transform() const;
    void drawArc(double x, double y, double radius, double angle1, double angle2, bool fill);
    // Filled or outlined by the kit's fill mode.
    void drawEllipse(double x, double y, double rx, double ry);
    // A flat path in the current transform's coordinates through the kit's
    // shape, each closed subpath a closed contour; destroys the path.
    void drawFlatPath(cairo_path_t* path);

    bool bAttached;
    // The style as the canvas gave it, and what of it changed while the
    // kit was not told.
    duoRgba kept;
    bool bFill;
    float lineWidth;
    bool bColourUnsent, bFillUnsent, bLineWidthUnsent;
    duoStrokeStyle strokeStyle;
    bool bStrokeStyleUnsent = false;
    void sendStrokeStyle();

    // The blending the app had before begin, which end gives back.
    bool blendingBefore;
    bool bBlendingSaved;

    // The transforms, in GL's column order. On screen GL holds the current
    // one; otherwise the device keeps it: offScreen.change, what translate,
    // rotate and scale did to the one GL holds, or, once a pop has restored
    // one the device saved, offScreen.restored times that change.
    struct SavedMatrix {
        // Relative: the change since drawing stopped, to be put after the
        // transform GL held then.
        bool bRelative;
        Matrix m;
    };
    struct OffScreenTransform {
        Matrix change;
        bool bRestored = false;
        Matrix restored;
    };
    // pushMatrix's saves, as many as the caller nests: kept here rather
    // than on GL's stack, which holds 32 at most.
    std::vector<SavedMatrix> savedMatrices;
    OffScreenTransform offScreen;

    // The kit's state as detach took it, for the file.
    struct KitCopy {
        float background[4];
        int rectMode;
        ofDataPath dataPath;
    };
    KitCopy kitCopy;

    // The open shape, handed to the kit at endShape, so that a primitive
    // drawn through the kit's own shape (an arc) in between leaves it whole.
    // A contour's end holds whether it is closed in p[0].
    enum class VertexKind { straight, curve, bezier, contourEnd };
    struct ShapeVertex {
        VertexKind kind;
        float p[6];
    };
    std::vector<ShapeVertex> shape;
    // Between beginShape and endShape: a contour ended outside a shape is
    // none, as the file's path has no shape to end one of.
    bool bShapeOpen = false;
    // Each vertex takes the transform current when it is given, as the
    // file's path does: the shape's points are kept in the frame of its
    // first vertex's transform, those given under another brought into it,
    // and all of them into endShape's at the end, under which the kit draws
    // them. transformsGiven counts the canvas's transforms, so that while
    // none is given no vertex compares matrices; the kit's own transforms
    // within a shape move the screen only, as they do elsewhere.
    void intoShapeFrame(float* xy, int count);
    void shapeIntoCurrent();
    bool bShapeFramed = false;
    Matrix shapeFrame{};
    unsigned long transformsGiven = 0;
    unsigned long shapeFrameAt = 0;

    std::string typeFace;
    int circleResolution = ofDefaultCircleResolution;
    // Made at the first arc drawn.
    std::unique_ptr<duoArcFlattener> arcs;
    // The subpath drawFlatPath is reading, or the ellipse drawEllipse
    // draws, kept for its room.
    std::vector<float> contour;
    // Made at the first string drawn in outlines.
    std::unique_ptr<duoOutlineText> outlineText;
};
