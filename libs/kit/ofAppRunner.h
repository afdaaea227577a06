#pragma once

class ofAppBaseWindow;
class ofBaseApp;

// Creates the window and its GL context at once, so drawing can start before
// the loop does.
void ofSetupOpenGL(ofAppBaseWindow* windowPtr, int w, int h, int screenMode);

// Takes ownership of the app: it is deleted when the process exits.
void ofRunApp(ofBaseApp* app);

int ofGetWidth();
int ofGetHeight();
void ofSetVerticalSync(bool bSync);

// Viewport over the whole window and a transform in window pixels: origin
// top-left, y down, one unit a pixel in the plane z = 0. The loop calls it
// before every draw.
void ofSetupScreen();
