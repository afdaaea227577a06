// The smallest app on the kit's runner: it reports each callback on standard
// output, one line each, so a test driving it from outside can see the order
// the loop calls them in. Some keys call the kit's window and loop
// functions (see keyPressed), and options on the command line set up what
// only a running loop shows:
//   --frame-rate N  ofSetFrameRate(N) in setup
//   --report K      a line on the clock every K-th frame
//   --exit-at N     ofExit() from the draw of frame N
//   --trail         squares on black, one further along each frame, with
//                   the background left to the app (b turns it back on)
//   --device        a device attached in setup reports each frame's start,
//                   and draw its frame, for the first five frames

#include "ofMain.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

struct Options {
    int frameRate = -1;
    int report = 0;
    int exitAt = -1;
    bool trail = false;
    bool device = false;
};

const int reportedFrames = 5;

// Told of each frame by the loop; draws nothing.
class FrameDevice : public ofBaseDevice {
  public:
    void ellipse(const ofDeviceStyle&, const float*, float, float, float, float) override {}
    void rect(const ofDeviceStyle&, const float*, float, float, float, float) override {}
    void line(const ofDeviceStyle&, const float*, float, float, float, float) override {}
    void triangle(const ofDeviceStyle&, const float*, const float*) override {}
    void bezier(const ofDeviceStyle&, const float*, const float*) override {}
    void curve(const ofDeviceStyle&, const float*, const float*) override {}
    void shape(const ofDeviceStyle&, const float*, const float*, const int*, const bool*,
               int) override {}
    void bitmapText(const ofDeviceStyle&, const ofBitmapGlyph*, int, const ofBitmapFont&) override {
    }
    void clear(const float*) override {}
    void frameStarted(const float* background, bool cleared) override {
        if (ofGetFrameNum() < reportedFrames) {
            std::printf("frame started %d cleared %d background %g\n", ofGetFrameNum(),
                        cleared ? 1 : 0, background[0]);
            std::fflush(stdout);
        }
    }
};

// The trail's squares: trailSteps of them along the top, trailSize on a
// side, trailPitch apart.
const int trailSteps = 8;
const int trailSize = 20;
const int trailPitch = 40;

class App : public ofBaseApp {
  public:
    explicit App(const Options& o) : options(o) {}
    ~App() override { say("destroyed"); }

    void setup() override {
        say("setup");
        if (options.device)
            ofAttachDevice(&device);
        if (options.frameRate >= 0)
            ofSetFrameRate(options.frameRate);
        if (options.trail) {
            ofBackground(0, 0, 0);
            backgroundAuto = false;
            ofSetBackgroundAuto(false);
        }
    }

    // The loop calls update all the time; two show the order well enough.
    void update() override {
        if (updates < 2)
            say("update");
        ++updates;
    }

    void draw() override {
        const int frame = ofGetFrameNum();
        if (options.device && frame < reportedFrames) {
            std::printf("draw frame %d\n", frame);
            std::fflush(stdout);
        }
        if (options.report > 0 && frame % options.report == 0) {
            // The millisecond clock read between two reads of the seconds,
            // and the frames this app drew.
            const float before = ofGetElapsedTimef();
            const int millis = ofGetElapsedTimeMillis();
            const float seconds = ofGetElapsedTimef();
            std::printf("frame %d drawn %d before %.6f millis %d seconds %.6f fps %.2f\n", frame,
                        draws, before, millis, seconds, ofGetFrameRate());
            std::fflush(stdout);
        }
        ++draws;
        if (frame == options.exitAt)
            ofExit();

        ofFill();
        if (options.trail) {
            ofSetColor(255, 255, 255);
            const int step = frame % trailSteps;
            ofRect(float(trailPitch / 2 + trailPitch * step), float(trailPitch / 2),
                   float(trailSize), float(trailSize));
        } else {
            // A known colour over exactly the window size the app is told.
            ofSetColor(0, 128, 255);
            ofRect(0, 0, float(ofGetWidth()), float(ofGetHeight()));
        }
        // The first frame, and the first after every change of size.
        if (ofGetWidth() != drawnWidth || ofGetHeight() != drawnHeight) {
            drawnWidth = ofGetWidth();
            drawnHeight = ofGetHeight();
            std::printf("draw %d %d\n", drawnWidth, drawnHeight);
            std::fflush(stdout);
        }
        // mouseX and mouseY as draw sees them, once after each change.
        if (mouseX != drawnMouseX || mouseY != drawnMouseY) {
            drawnMouseX = mouseX;
            drawnMouseY = mouseY;
            std::printf("draw mouse %d %d\n", mouseX, mouseY);
            std::fflush(stdout);
        }
    }

    void keyPressed(int key) override {
        std::printf("key %d\n", key);
        std::fflush(stdout);
        switch (key) {
        case 't':
            ofSetWindowTitle("kit runner");
            break;
        case 'w':
            ofSetWindowShape(480, 360);
            break;
        case 'f':
            ofToggleFullscreen();
            break;
        case 'c':
            ofHideCursor();
            break;
        case 'C':
            ofShowCursor();
            break;
        case 'b':
            backgroundAuto = !backgroundAuto;
            ofSetBackgroundAuto(backgroundAuto);
            std::printf("background auto %d at frame %d\n", backgroundAuto ? 1 : 0,
                        ofGetFrameNum());
            std::fflush(stdout);
            break;
        case 'u':
            ofSetFrameRate(0);
            std::printf("uncapped at frame %d\n", ofGetFrameNum());
            std::fflush(stdout);
            break;
        case 'x':
            ofExit(3);
            say("still running after ofExit");
            break;
        default:
            break;
        }
    }

    void keyReleased(int key) override {
        std::printf("key released %d\n", key);
        std::fflush(stdout);
    }

    void mouseMoved(int x, int y) override { mouse("moved", x, y, -1); }
    void mouseDragged(int x, int y, int button) override { mouse("dragged", x, y, button); }
    void mousePressed(int x, int y, int button) override { mouse("pressed", x, y, button); }
    void mouseReleased(int x, int y, int button) override { mouse("released", x, y, button); }
    void mouseReleased() override { say("released"); }

    void windowResized(int w, int h) override {
        std::printf("resized %d %d\n", w, h);
        std::fflush(stdout);
    }

    void exit() override {
        ofDetachDevice(&device);
        say("exit");
    }

  private:
    // The event's own position and button, then mouseX and mouseY as the
    // callback sees them.
    void mouse(const char* what, int x, int y, int button) {
        if (button >= 0)
            std::printf("%s %d %d button %d at %d %d\n", what, x, y, button, mouseX, mouseY);
        else
            std::printf("%s %d %d at %d %d\n", what, x, y, mouseX, mouseY);
        std::fflush(stdout);
    }

    Options options;
    int updates = 0;
    int draws = 0;
    int drawnWidth = -1, drawnHeight = -1;
    int drawnMouseX = 0, drawnMouseY = 0;
    bool backgroundAuto = true;
    FrameDevice device;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool valued = i + 1 < argc;
        if (option == "--trail")
            o.trail = true;
        else if (option == "--device")
            o.device = true;
        else if (valued && option == "--frame-rate")
            o.frameRate = std::atoi(argv[++i]);
        else if (valued && option == "--report")
            o.report = std::atoi(argv[++i]);
        else if (valued && option == "--exit-at")
            o.exitAt = std::atoi(argv[++i]);
    }
    return o;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 400, 300, OF_WINDOW);
    ofRunApp(new App(options));
    return 0;
}
