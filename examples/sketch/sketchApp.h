#pragma once

#include "ofMain.h"

#include "duoCanvas.h"

#include <deque>

// An animated drawing that follows the mouse: a ring of circles turning
// round the pointer, its radius set by the pointer's height, a row of bars
// that rise towards it, a sky of fixed stars and two noise-driven waves.
// Everything the canvas draws is on screen and in what a key records; the
// pointer ring, the spinner in the corner and the trails are the kit's own
// calls and stay on screen.
//
// Keys: space records the frame into sketch.pdf in the data folder, v into
// sketch.svg, a into sketch-a4.pdf, fitted to an A4 sheet for printing, p
// the next 30 frames into sketch-flipbook.pdf, one page each, k the whole
// frame the window shows, the kit's own pointer ring and spinner too, into
// sketch-kit.pdf through a duoRecorder; l plots the frame for a pen plotter
// into sketch-plot.svg (A3, one layer a pen, hidden lines removed, fills
// hatched) and prints the plot's figures, w shows that plot in the window
// instead of the drawing and back; o draws the window's text from the font's outlines, as the
// files have it (the default), or in the kit's bitmap font, and the status line says which; t turns
// trails on and off, f toggles full screen, q or Escape quits. A left click adds a circle to the
// ring, a right click takes one away.
//
// The canvas holds one recording at a time, so a recording asked for while
// another is open waits for it to end: space or v during the flip-book
// records the frame after its last page. A key whose recording is already
// waiting, or p while the flip-book records, adds nothing.
//
// The animation runs on ofGetElapsedTimef(). With SKETCH_STILL_TIME set to
// a number of seconds it stands still at that time instead, so that only
// the mouse changes the picture: the end-to-end test uses it to compare a
// later screen with the frame it recorded.
class sketchApp : public ofBaseApp {
  public:
    void setup() override;
    void draw() override;
    void keyPressed(int key) override;
    void mousePressed(int x, int y, int button) override;

  private:
    enum class Recording { none, pdfFrame, svgFrame, a4Frame, flipBook, plotFrame };

    float animationTime() const;
    // The plotter's page: the window fitted to A3, across, inside 15 mm.
    static duoPage plotterPage();

    static const char* fileName(Recording recording);
    void request(Recording recording);
    void startRecording();
    void finishRecording();

    void fadeTrails();
    void drawStatus();
    void drawStars(float t);
    void drawBars(float t);
    void drawOrbit(float t);
    void drawWaves(float t);
    void drawPointer();
    void drawSpinner(float t);

    std::deque<Recording> waiting;
    // k: the next frame, all the kit draws, through the recorder.
    bool bRecordKit = false;
    duoRecorder kitRecorder;
    Recording recording = Recording::none;
    int pagesRecorded = 0;
    bool bTrails = false;
    bool bOutlineText = true;
    bool bPreview = false;
    bool bStillTime = false;
    float stillTime = 0;
    int ringCount = 12;
    duoCanvas canvas;
};
