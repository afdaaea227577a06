#pragma once

// The application base class: the kit calls these back from its main loop.
class ofBaseApp {
  public:
    ofBaseApp() : mouseX(0), mouseY(0) {}
    virtual ~ofBaseApp() {}

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}

    virtual void windowResized(int w, int h) {
        (void)w;
        (void)h;
    }

    virtual void keyPressed(int key) { (void)key; }
    virtual void keyReleased(int key) { (void)key; }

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

    // A turn of the wheel: scrollY 1 up, -1 down; scrollX 1 right, -1 left.
    // It is no press or release: mousePressed and mouseReleased do not see it.
    virtual void mouseScrolled(int x, int y, float scrollX, float scrollY) {
        (void)x;
        (void)y;
        (void)scrollX;
        (void)scrollY;
    }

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

    int mouseX, mouseY;
};
