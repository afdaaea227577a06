// The smallest app on the kit's runner: it reports each callback on standard
// output, one line each, so a test driving it from outside can see the order
// the loop calls them in.

#include "ofMain.h"

#include <cstdio>

namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class App : public ofBaseApp {
  public:
    ~App() override { say("destroyed"); }

    void setup() override { say("setup"); }

    // The loop calls update all the time; two show the order well enough.
    void update() override {
        if (updates < 2)
            say("update");
        ++updates;
    }

    void draw() override {
        // A known colour over exactly the window size the app is told.
        ofSetColor(0, 128, 255);
        ofFill();
        ofRect(0, 0, float(ofGetWidth()), float(ofGetHeight()));
        // The first frame, and the first after every change of size.
        if (ofGetWidth() != drawnWidth || ofGetHeight() != drawnHeight) {
            drawnWidth = ofGetWidth();
            drawnHeight = ofGetHeight();
            std::printf("draw %d %d\n", drawnWidth, drawnHeight);
            std::fflush(stdout);
        }
    }

    void keyPressed(int key) override {
        std::printf("key %d\n", key);
        std::fflush(stdout);
    }

    void windowResized(int w, int h) override {
        std::printf("resized %d %d\n", w, h);
        std::fflush(stdout);
    }

    void exit() override { say("exit"); }

  private:
    int updates = 0;
    int drawnWidth = -1, drawnHeight = -1;
};

} // namespace

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 400, 300, OF_WINDOW);
    ofRunApp(new App());
    return 0;
}
