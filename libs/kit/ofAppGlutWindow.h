#pragma once

#include "ofAppBaseWindow.h"

/// The GLUT window runner: one double-buffered RGBA window with a depth buffer.
class ofAppGlutWindow : public ofAppBaseWindow {
  public:
    /// Made in main and given to ofSetupOpenGL, which opens it.
    ofAppGlutWindow();
    ~ofAppGlutWindow() override;

    void setupOpenGL(int w, int h, int screenMode) override;
    void runAppViaInfiniteLoop(ofBaseApp* appPtr) override;

    int getWidth() override;
    int getHeight() override;
    int getWindowMode() override;
    void setWindowTitle(const char* title) override;

    void setWindowShape(int w, int h) override;
    void setFullscreen(bool fullscreen) override;
    void toggleFullscreen() override;
    void hideCursor() override;
    void showCursor() override;

  private:
    int windowMode;
};
