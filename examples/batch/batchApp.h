#pragma once

#include "duoCanvas.h"
#include "ofMain.h"

#include <string>

// A generative drawing for each seed, one PDF a seed, then a PNG contact
// sheet of them all: the same drawings, smaller, in a grid.
class batchApp : public ofBaseApp {
  public:
    static const int pageSize = 400;
    // The most seeds whose contact sheet a PNG holds: 400 rows of cells,
    // 32,000 pixels tall.
    static const int maxCount = 4000;

    batchApp(std::string folder, int count);
    // Writes every file; exits with status 1 when any could not be written
    // (each has said why on standard error).
    void setup() override;

  private:
    // The drawing of seed on a pageSize square page, in the canvas's
    // current transform.
    void drawSeed(int seed);
    void ended(const duoSaveResult& saved);

    std::string folder;
    int count;
    duoCanvas canvas;
    int failures = 0;
};
