/*
 * Opens a 1024 by 768 window and runs a new todayApp in it.
 */
#include "ofMain.h"
#include "todayApp.h"

int main() {
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    ofRunApp(new todayApp());
    return 0;
}
