#pragma once

class ofBaseApp;

// What the runner needs from a window implementation. The window calls
// have empty defaults, for windows that cannot do them.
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

    virtual void setWindowShape(int w, int h) {
        (void)w;
        (void)h;
    }
    virtual void setFullscreen(bool fullscreen) { (void)fullscreen; }
    virtual void toggleFullscreen() {}
    virtual void hideCursor() {}
    virtual void showCursor() {}
};
