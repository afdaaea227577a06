#include "ofMain.h"
#include "galleryApp.h"

int main() {
    ofAppGlutWindow window;
    // Four columns of cells, five rows.
    ofSetupOpenGL(&window, 1024, 960, OF_WINDOW);
    ofRunApp(new galleryApp());
    return 0;
}
