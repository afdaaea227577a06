// An app written as sketches are today: ofMain.h alone, and every name the
// kit takes beside its own (the window made by ofSetupOpenGL(w, h, mode),
// the ofDraw calls, ofColor, ofClear, mouseScrolled, ofGetLastFrameTime,
// ofGetTimestampString), with cosf, sqrtf, printf, std::string and
// std::vector from what ofMain.h brings. It reports on standard output, one
// line each, for a test driving it from outside:
//   "timestamp <stamp>" once, in setup;
//   "scrolled x y scrollX scrollY", "pressed x y button b" and
//   "released x y button b" as the mouse callbacks come;
//   with --report, "frame n last <ofGetLastFrameTime> elapsed
//   <ofGetElapsedTimef>" first thing in every draw;
//   with --slow-frame n, frame n's draw takes 0.2 s on the kit's clock.

#include "ofMain.h"

namespace {

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

const float slowFrameSeconds = 0.2f;

class App : public ofBaseApp {
  public:
    App(bool report, int slowFrame) : bReport(report), slowFrame(slowFrame) {}

    void setup() override {
        say("timestamp " + ofGetTimestampString());
        ofBackground(40);
        ofBackground(ofColor(20, 30, 40));
    }

    void draw() override {
        const int frame = ofGetFrameNum();
        if (bReport)
            std::printf("frame %d last %.6f elapsed %.6f\n", frame, ofGetLastFrameTime(),
                        ofGetElapsedTimef());
        std::fflush(stdout);
        if (frame == slowFrame) {
            const float start = ofGetElapsedTimef();
            while (ofGetElapsedTimef() - start < slowFrameSeconds) {
            }
        }

        ofClear(20, 30, 40, 255);
        const ofColor warm(250, 150, 40);
        ofSetColor(warm);
        ofDrawRectangle(10, 10, 60, 40);
        ofDrawRectangle(ofPoint(80, 10), 60, 40);
        ofSetColor(warm, 128);
        ofDrawCircle(40, 100, 20);
        ofDrawCircle(ofPoint(100, 100), 20);
        ofSetColor(ofColor(200));
        ofDrawEllipse(170, 100, 50, 30);
        ofDrawEllipse(ofPoint(230, 100), 50, 30);
        ofSetColor(ofColor(ofColor(60, 200, 250), 255));
        ofSetHexColor(0x3cc8fa);
        std::vector<ofPoint> wave;
        for (int i = 0; i <= 36; ++i)
            wave.push_back(ofPoint(10.0f + 10.0f * i, 200.0f + 20.0f * cosf(0.3f * i + frame)));
        for (size_t i = 1; i < wave.size(); ++i)
            ofDrawLine(wave[i - 1], wave[i]);
        ofDrawLine(10, 240, 370, 240);
        ofDrawTriangle(300, 20, 340, 80, 260, 80);
        ofDrawTriangle(ofPoint(300, 140), ofPoint(340, 200), ofPoint(260, 200));
        ofNoFill();
        const float bulge = sqrtf(400.0f);
        ofDrawCurve(10, 300, 20, 260, 180, 260, 190, 300);
        ofDrawBezier(200, 280, 200, 280 - bulge, 380, 280 - bulge, 380, 280);
        ofFill();
    }

    void mouseScrolled(int x, int y, float scrollX, float scrollY) override {
        std::printf("scrolled %d %d %g %g\n", x, y, scrollX, scrollY);
        std::fflush(stdout);
    }
    void mousePressed(int x, int y, int button) override { mouse("pressed", x, y, button); }
    void mouseReleased(int x, int y, int button) override { mouse("released", x, y, button); }

  private:
    static void mouse(const char* what, int x, int y, int button) {
        std::printf("%s %d %d button %d\n", what, x, y, button);
        std::fflush(stdout);
    }

    bool bReport;
    int slowFrame;
};

} // namespace

int main(int argc, char** argv) {
    bool report = false;
    int slowFrame = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--report")
            report = true;
        else if (option == "--slow-frame" && i + 1 < argc)
            slowFrame = std::stoi(argv[++i]);
    }
    ofSetupOpenGL(400, 300, OF_WINDOW);
    ofRunApp(new App(report, slowFrame));
    return 0;
}
