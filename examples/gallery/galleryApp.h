#pragma once

#include "ofMain.h"

#include "duoCanvas.h"

#include <deque>
#include <string>

// One cell for each kind of drawing the canvas offers, on a 4 x 4 grid of
// 256 x 192 cells with a label strip along the top of each. Space records
// the next frame into gallery.pdf in the data folder, v into gallery.svg, p
// into gallery.ps, e into gallery.eps and i into gallery.png; Escape quits.
class galleryApp : public ofBaseApp {
  public:
    void setup() override;
    void draw() override;
    void keyPressed(int key) override;

  private:
    // Labels the cell at column, row and moves both outputs' origin to its
    // top-left corner; endCell() moves it back.
    void beginCell(int column, int row, const std::string& label);
    void endCell();

    void drawArcs();
    void drawCirclesWithOutlines();
    void drawCornerRects();
    void drawCentreRects();
    void drawThinLines();
    void drawThickLines();
    void drawFilledTriangles();
    void drawTriangleOutline();
    void drawCatmullRomCurves();
    void drawBezierCurves();
    void drawCurveVertexShape();
    void drawBezierShape();
    void drawConcaveShape();
    void drawClippingGroup();
    void drawUnfilledCircle();
    void drawUnfilledRect();

    // Files asked for and not yet recorded, oldest first: each frame records
    // one, so keys pressed faster than frames are drawn are all kept.
    std::deque<std::string> pendingRecordings;
    bool bOutput = false;
    duoCanvas canvas;
};
