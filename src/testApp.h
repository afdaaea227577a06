#pragma once

#include "ofMain.h"

#include "duoCanvas.h"

// Draws "HELLO WORLD" twice every frame; space records the next frame into
// type.pdf in the data folder.
class testApp : public ofBaseApp {
  public:
    void setup() override;
    void update() override;
    void draw() override;

    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;
    using ofBaseApp::mouseReleased;

    bool bOutput;
    duoCanvas cairo;
};
