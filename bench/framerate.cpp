// A sketch-like frame at N primitives through the canvas, drawn as fast as
// the loop goes for a fixed number of seconds: prints the frames drawn per
// second. Uses only what the kit and the canvas offered before the batched
// drawing too, so bench/framerate.sh builds it against either.
//   framerate N SECONDS

#include "duoCanvas.h"
#include "ofMain.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class Sketch : public ofBaseApp {
  public:
    Sketch(int count, float seconds) : count(count), seconds(seconds) {}

    void setup() override {
        ofSetVerticalSync(false);
        ofSetFrameRate(0);
        ofBackground(30, 30, 40);
        ofEnableAlphaBlending();
    }

    void draw() override {
        const float now = ofGetElapsedTimef();
        // The first second makes the atlases and grows the buffers.
        if (start < 0.0f && now >= 1.0f) {
            start = now;
            first = ofGetFrameNum();
        }
        if (start >= 0.0f && now - start >= seconds) {
            std::printf("%d primitives: %.2f frames per second (%d frames in %.2f s)\n", count,
                        (ofGetFrameNum() - first) / (now - start), ofGetFrameNum() - first,
                        now - start);
            std::fflush(stdout);
            ofExit(0);
        }
        const float t = float(ofGetFrameNum()) * 0.02f;
        for (int i = 0; i < count; ++i) {
            // Places spread over the window by a fixed hash, drifting with
            // time as a sketch's shapes do.
            const unsigned h = unsigned(i) * 2654435761u;
            const float x = float(h % 1000u) + 12.0f + 10.0f * std::sin(t + float(i));
            const float y = float((h >> 10) % 740u) + 14.0f + 10.0f * std::cos(t + float(i));
            const float s = 4.0f + float((h >> 20) % 24u);
            canvas.setColor(int(h & 255u), int((h >> 8) & 255u), int((h >> 16) & 255u), 180);
            if (i % 4 == 3)
                canvas.noFill();
            else
                canvas.fill();
            switch (i % 6) {
            case 0:
                canvas.rect(x, y, s, s);
                break;
            case 1:
                canvas.circle(x, y, s * 0.5f);
                break;
            case 2:
                canvas.line(x, y, x + s, y + s * 0.5f);
                break;
            case 3:
                canvas.triangle(x, y, x + s, y, x + s * 0.5f, y + s);
                break;
            case 4:
                canvas.bezier(x, y, x + s, y - s, x + 2 * s, y + s, x + 3 * s, y);
                break;
            case 5:
                canvas.drawString("vorlin", std::floor(x), std::floor(y), 12);
                break;
            }
        }
    }

  private:
    duoCanvas canvas;
    int count;
    float seconds;
    float start = -1.0f;
    int first = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: framerate N SECONDS\n");
        return 2;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new Sketch(std::atoi(argv[1]), float(std::atof(argv[2]))));
    return 0;
}
