#pragma once

#include "ofMain.h"

#include "duoCanvas.h"

#include <deque>
#include <string>

// A 4 x 5 grid of 256 x 192 cells with a label strip along the top of
// each, every cell a kind of drawing whose window and file must agree:
// arcs, outlined and unfilled circles, unfilled rectangles, outlined
// triangles, wide lines and joins, wide curves, a self-crossing star,
// translucent shapes in a clipping group, nested transforms, rotation,
// scaling, text, clips, images made by the example, and stroke styles. Space records the
// next frame into gallery.pdf in the data folder, v into gallery.svg, p into
// gallery.ps, e into gallery.eps and i into gallery.png, and l into
// gallery-plot.svg, the frame as a pen plotter draws it (a layer a pen,
// hidden lines removed, fills hatched), its figures printed; Escape quits.
class galleryApp : public ofBaseApp {
  public:
    void setup() override;
    void draw() override;
    void keyPressed(int key) override;

  private:
    // Moves both outputs' origin to the top-left corner of the cell at
    // column, row and labels it there; endCell() moves it back.
    void beginCell(int column, int row, const std::string& label);
    void endCell();

    void drawArcs();
    void drawCirclesWithOutlines();
    void drawUnfilledCircles();
    void drawUnfilledRects();
    void drawLines();
    void drawPolyline();
    void drawTriangles();
    void drawStar();
    void drawCatmullRomCurves();
    void drawBezierCurves();
    void drawTranslucentGroup();
    void drawNestedTransforms();
    void drawRotation();
    void drawScaling();
    void drawTextThenShape();
    void drawOutlinedText();
    // clipping
    void drawClips();
    // stroke styles
    void drawStrokeStyles();
    // The fifth row.
    void drawImages();

    // Files asked for and not yet recorded, oldest first: each frame records
    // one, so keys pressed faster than frames are drawn are all kept.
    std::deque<std::string> pendingRecordings;
    bool bOutput = false;
    // The recording of this frame is the plot.
    bool bPlot = false;
    duoCanvas canvas;
    // Made in setup: pixel art drawn unsmoothed, and a gradient of falling
    // alpha.
    ofImage sprite;
    ofImage glow;
};
