#include "ofMain.h"
#include "sketchApp.h"

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new sketchApp());
    return 0;
}
