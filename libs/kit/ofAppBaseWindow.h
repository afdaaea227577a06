#pragma once

class ofBaseApp;

// What the runner needs from a window implementation.
class ofAppBaseWindow {
  public:
    virtual ~ofAppBaseWindow() {}

    virtual void setupOpenGL(int w, int h, int screenMode) = 0;
    virtual void initializeWindow() {}
    virtual void runAppViaInfiniteLoop(ofBaseApp* appPtr) = 0;

    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    virtual int getWindowMode() = 0;
    virtual void setWindowTitle(const char* title) = 0;
};
