/*
 * Opens a 1024 by 768 window and runs a new recordApp in it.
 */
#include "ofMain.h"
#include "recordApp.h"

int main() {
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    ofRunApp(new recordApp());
    return 0;
}
