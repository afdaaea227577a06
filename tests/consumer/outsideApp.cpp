// An app of a user's own, built outside the source tree against the
// libraries as a user's project would link them. It records its first frame
// into data/outside.pdf below its working directory, and all the kit draws
// of it, a disc of the kit's own too, into data/outside-kit.pdf, and quits.

#include "duoCanvas.h"
#include "ofMain.h"

class outsideApp : public ofBaseApp {
  public:
    void setup() override { ofBackground(255, 255, 255); }

    void draw() override {
        recorder.begin("outside-kit.pdf");
        canvas.begin("outside.pdf", ofGetWidth(), ofGetHeight(), 0);
        // Colours reach the PDF only once the recording is open.
        canvas.fill();
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(20, 20, 100, 100);
        canvas.setColor(0, 0, 255, 255);
        canvas.circle(220, 120, 50);
        canvas.end();
        ofSetColor(0, 255, 0);
        ofDrawCircle(160, 200, 20);
        recorder.end();
        ofExit();
    }

  private:
    duoCanvas canvas;
    duoRecorder recorder;
};

int main() {
    // The data folder of an app that is not run from a bundle: data/ in the
    // working directory.
    ofSetDataPathRoot("data/");
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 320, 240, OF_WINDOW);
    ofRunApp(new outsideApp());
    return 0;
}
