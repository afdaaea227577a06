#pragma once

#include <string>

// Background: every frame is cleared to it.
void ofBackground(int r, int g, int b);
// Red, green, blue and alpha of the background, each 0-1.
float* ofBgColorPtr();

// Current drawing colour, components 0-255, limited to that range.
void ofSetColor(int r, int g, int b);
void ofSetColor(int r, int g, int b, int a);
void ofSetColor(int hexColor);

void ofFill();
void ofNoFill();
bool ofGetFill();

void ofSetLineWidth(float lineWidth);

void ofEnableAlphaBlending();
void ofDisableAlphaBlending();

// OF_RECTMODE_CORNER (the default) or OF_RECTMODE_CENTER.
void ofSetRectMode(int mode);
int ofGetRectMode();

// Shapes, filled or outlined by the fill mode, in the current colour.
void ofCircle(float x, float y, float radius);
void ofRect(float x, float y, float w, float h);
void ofLine(float x1, float y1, float x2, float y2);
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
// The Catmull-Rom segment from the second point to the third.
void ofCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
// A cubic Bezier from the first point to the last.
void ofBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

// Multi-call shapes; filled ones use the odd winding rule.
void ofBeginShape();
void ofVertex(float x, float y);
void ofCurveVertex(float x, float y);
void ofBezierVertex(float x1, float y1, float x2, float y2, float x3, float y3);
void ofEndShape(bool bClose = false);

// 8 x 13 bitmap text with the left end of its baseline at (x, y).
void ofDrawBitmapString(std::string textString, float x, float y);
