/*
 * Sets the drawing state first, then begins the frame the test draws in.
 */
#include "recordingFixture.h"

#include "glScreen.h"
#include "ofMain.h"

void RecordingTest::SetUp() {
    ofBackground(90, 90, 90);
    ofFill();
    ofSetLineWidth(1);
    ofDisableAlphaBlending();
    ofSetColor(255, 255, 255);
    beginFrame();
}
