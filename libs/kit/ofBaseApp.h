#pragma once

/// The application base class: the kit calls these back from its main loop.
class ofBaseApp {
  public:
    ofBaseApp() : mouseX(0), mouseY(0) {}
    virtual ~ofBaseApp() {}

    /// Once, before the first frame, with the window and GL ready.
    virtual void setup() {}
    /// Every frame, update() then draw(); the frame is cleared before draw()
    /// while the background is auto.
    virtual void update() {}
    virtual void draw() {}
    /// Once, as the program ends by Escape or ofExit, before the app is
    /// deleted.
    virtual void exit() {}

    /// After the window changed size; ofGetWidth and ofGetHeight follow.
    virtual void windowResized(int w, int h) {
        (void)w;
        (void)h;
    }

    /// A character's code, or a special key as OF_KEY_...; Escape also
    /// ends the program.
    virtual void keyPressed(int key) { (void)key; }
    virtual void keyReleased(int key) { (void)key; }

    /// The pointer in window pixels; button 0 is the left, 1 the middle, 2
    /// the right. mouseX and mouseY follow every mouse event.
    virtual void mouseMoved(int x, int y) {
        (void)x;
        (void)y;
    }
    virtual void mouseDragged(int x, int y, int button) {
        (void)x;
        (void)y;
        (void)button;
    }
    virtual void mousePressed(int x, int y, int button) {
        (void)x;
        (void)y;
        (void)button;
    }
    virtual void mouseReleased() {}
    virtual void mouseReleased(int x, int y, int button) {
        (void)x;
        (void)y;
        (void)button;
    }

    /// A turn of the wheel: scrollY 1 up, -1 down; scrollX 1 right, -1 left.
    /// It is no press or release: mousePressed and mouseReleased do not see it.
    virtual void mouseScrolled(int x, int y, float scrollX, float scrollY) {
        (void)x;
        (void)y;
        (void)scrollX;
        (void)scrollY;
    }

    /// Kept so that apps written for sound compile; the kit has no audio
    /// and never calls them.
    virtual void audioReceived(float* input, int bufferSize, int nChannels) {
        (void)input;
        (void)bufferSize;
        (void)nChannels;
    }
    virtual void audioRequested(float* output, int bufferSize, int nChannels) {
        (void)output;
        (void)bufferSize;
        (void)nChannels;
    }

    /// Where the pointer was at the last mouse event.
    int mouseX, mouseY;
};
