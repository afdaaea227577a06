/*
 * Runs the sketch in a window that starts at this size; f toggles full screen.
 */
#include "ofMain.h"
#include "sketchApp.h"

int main() {
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    ofRunApp(new sketchApp());
    return 0;
}
