#pragma once

#include "duoCanvas.h"
#include "ofMain.h"

#include <string>

// A generative drawing for each seed, one PDF a seed, then a PNG contact
// sheet of them all: the same drawings, smaller, in a grid.
class batchApp : public ofBaseApp {
  public:
    static const int pageSize = 400;

    batchApp(std::string folder, int count);
    void setup() override;

  private:
    // The drawing of seed on a pageSize square page, in the canvas's
    // current transform.
    void drawSeed(int seed);

    std::string folder;
    int count;
    duoCanvas canvas;
};
