// An app asking the kit, as sketches written as today do, what the
// keyboard, the mouse and the window are doing, from inside each callback.
// It reports on standard output, one line each, for a test driving it with
// real X events:
//   "ready" once its first frame is drawn;
//   "pressed <key> held <ofGetKeyPressed(key)> shift <0|1> control <0|1>
//   alt <0|1> super <0|1> any <ofGetKeyPressed()>", and "released ..." alike;
//   "moved x y mouse <ofGetMouseX> <ofGetMouseY> previous <ofGetPreviousMouseX>
//   <ofGetPreviousMouseY>", and "dragged ..." alike;
//   "button down <b> any <ofGetMousePressed()> left <0|1> middle <0|1> right
//   <0|1>", and "button up ..." alike;
//   "resized w h window <ofGetWindowWidth> <ofGetWindowHeight> size <x> <y>"
//   from ofGetWindowSize.
// Keys: t sets the title to "today: a title", w the shape to 360 x 240, p
// reports the mouse's buttons ("buttons any <0|1>").

#include "ofMain.h"

namespace {

class App : public ofBaseApp {
  public:
    void draw() override {
        if (ofGetFrameNum() == 0)
            say("ready");
    }

    void keyPressed(int key) override {
        keys("pressed", key);
        if (key == 't')
            ofSetWindowTitle("today: a title");
        else if (key == 'w')
            ofSetWindowShape(360, 240);
        else if (key == 'p')
            std::printf("buttons any %d\n", int(ofGetMousePressed()));
        std::fflush(stdout);
    }
    void keyReleased(int key) override { keys("released", key); }

    void mouseMoved(int x, int y) override { mouse("moved", x, y); }
    void mouseDragged(int x, int y, int) override { mouse("dragged", x, y); }
    void mousePressed(int, int, int button) override { buttons("down", button); }
    void mouseReleased(int, int, int button) override { buttons("up", button); }

    void windowResized(int w, int h) override {
        const glm::vec2 size = ofGetWindowSize();
        std::printf("resized %d %d window %d %d size %g %g\n", w, h, ofGetWindowWidth(),
                    ofGetWindowHeight(), size.x, size.y);
        std::fflush(stdout);
    }

  private:
    static void say(const char* line) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
    static void keys(const char* what, int key) {
        std::printf("%s %d held %d shift %d control %d alt %d super %d any %d\n", what, key,
                    int(ofGetKeyPressed(key)), int(ofGetKeyPressed(OF_KEY_SHIFT)),
                    int(ofGetKeyPressed(OF_KEY_CONTROL)), int(ofGetKeyPressed(OF_KEY_ALT)),
                    int(ofGetKeyPressed(OF_KEY_SUPER)), int(ofGetKeyPressed()));
        std::fflush(stdout);
    }
    static void mouse(const char* what, int x, int y) {
        std::printf("%s %d %d mouse %d %d previous %d %d\n", what, x, y, ofGetMouseX(),
                    ofGetMouseY(), ofGetPreviousMouseX(), ofGetPreviousMouseY());
        std::fflush(stdout);
    }
    static void buttons(const char* what, int button) {
        std::printf("button %s %d any %d left %d middle %d right %d\n", what, button,
                    int(ofGetMousePressed()), int(ofGetMousePressed(OF_MOUSE_BUTTON_LEFT)),
                    int(ofGetMousePressed(OF_MOUSE_BUTTON_MIDDLE)),
                    int(ofGetMousePressed(OF_MOUSE_BUTTON_RIGHT)));
        std::fflush(stdout);
    }
};

} // namespace

int main() {
    ofSetupOpenGL(400, 300, OF_WINDOW);
    ofRunApp(new App());
    return 0;
}
