#pragma once

#include "ofMain.h"

#include "duoCanvas.h"

// A sketch written in the kit's own calls alone (ofDrawCircle, ofBeginShape,
// ofTranslate, ofPushStyle, ofDrawBitmapString ...), recorded as it is: a
// duoRecorder begun before its drawing and ended after it holds the frame
// the window shows. drawScene() knows nothing of the recording.
//
// Keys: space records the next frame into record.pdf in the data folder, s
// into record.svg, n into record.png; p records the next 10 frames into
// record-flipbook.pdf, a page each, and b the same into
// record-flipbook.ps; Escape quits.
//
// The animation runs on ofGetElapsedTimef(). With RECORD_STILL_TIME set to
// a number of seconds it stands still at that time, so that the end-to-end
// test can compare a later screen with the frame it recorded.
class recordApp : public ofBaseApp {
  public:
    void setup() override;
    void draw() override;
    void keyPressed(int key) override;

  private:
    // The sketch: plain kit calls.
    void drawScene(float t);

    duoRecorder recorder;
    // The file the next frame is recorded into, "" for none, and how many
    // frames of a flip-book are still to record.
    std::string next;
    int flipBookLeft = 0;
    bool bStillTime = false;
    float stillTime = 0;
};
