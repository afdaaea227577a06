#pragma once

#include "ofMain.h"

#include "duoRecorder.h"

#include <string>
#include <vector>

// A generative drawing written as sketches are written today: polylines
// traced through a noise field and bent towards the mouse, a blob and a
// ring made as paths (the ring's hole a subpath wound the other way), HSB
// colours, glm vectors, and today's names for the window, the mouse, the
// keys and the drawing calls. A duoRecorder round the drawing records the
// frame as the window shows it.
//
// Keys: space records the next frame into today.pdf in the data folder, s
// into today.svg, n into today.png; Escape quits. The mouse moves the
// field's attractor and the ring.
//
// The animation runs on ofGetElapsedTimef(). With TODAY_STILL_TIME set to a
// number of seconds it stands still at that time, so that the end-to-end
// test can compare a later screen with the frame it recorded.
class todayApp : public ofBaseApp {
  public:
    void setup() override;
    void update() override;
    void draw() override;
    void keyPressed(int key) override;

  private:
    void traceFlowLines(float t, const glm::vec2& attractor);
    void drawBlob(float t);
    void drawRing(const glm::vec2& at);
    void drawBeads();
    void drawLegend();

    duoRecorder recorder;
    std::string next;
    bool bStillTime = false;
    float stillTime = 0;
    float time = 0;

    std::vector<glm::vec2> seeds;
    std::vector<ofPolyline> flowLines;
};
