/*
 * Runs the gallery in a window its grid exactly fills: 4 x 256 by 4 x 192.
 */
#include "ofMain.h"
#include "galleryApp.h"

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new galleryApp());
    return 0;
}
