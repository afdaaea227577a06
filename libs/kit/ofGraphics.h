#pragma once

#include "ofConstants.h"
#include "ofTypes.h"

#include <string>
#include <vector>

/// Background: every frame is cleared to it while the background is auto.
void ofBackground(int r, int g, int b);
void ofBackground(int gray);
/// Components truncated to whole numbers within 0-255, as ofSetColor's are.
void ofBackground(const ofColor& color);
/// With its alpha, 0-255: the window shows the background opaque, and a
/// recording's PNG page is transparent where the alpha is 0.
void ofBackground(int r, int g, int b, int a);
/// Red, green, blue and alpha of the background, each 0-1.
float* ofBgColorPtr();
/// On (the default), the loop clears every frame to the background before
/// draw(); off, each frame draws over the last. The first frame, and the
/// first after a resize, are cleared either way.
void ofSetBackgroundAuto(bool bAuto);

/// Current drawing colour, components 0-255, limited to that range.
void ofSetColor(int r, int g, int b);
void ofSetColor(int r, int g, int b, int a);
/// One number is a hex colour, 0xRRGGBB, not a grey: ofSetColor(ofColor(gray)) for that.
void ofSetColor(int hexColor);
void ofSetHexColor(int hexColor);
/// Components truncated to whole numbers, then limited to 0-255.
void ofSetColor(const ofColor& color);
void ofSetColor(const ofColor& color, int alpha);

/// Clears the frame drawn so far, colour and depth, to r, g, b, a (0-255,
/// kept to that range), leaving the background as it was.
void ofClear(float r, float g, float b, float a = 0.0f);

/// Whether the shapes that follow are filled (the default) or outlined.
void ofFill();
void ofNoFill();
bool ofGetFill();

/// The width of lines and outlines, scaled with the transform: one device
/// pixel or less is a GL line, wider is drawn as triangles with the caps
/// and joins below, as cairo strokes.
void ofSetLineWidth(float lineWidth);

/// Stroke styles, as cairo strokes: OF_LINE_CAP_BUTT (the default), _ROUND
/// or _SQUARE at the ends of open outlines and of dashes; OF_LINE_JOIN_MITER
/// (the default), _ROUND or _BEVEL where segments meet; a mitre becomes a
/// bevel where 1 / sin(theta / 2) passes the limit (10, at least 1).
/// ofSetLineDash: lengths on, off, on ... in drawing units, scaled with the
/// transform, started offset into the pattern and running on through the
/// corners of each outline; a zero length with round caps is a dot.
/// ofNoLineDash: solid again. A pattern with a negative or non-number
/// length, all zeros, or longer than 64, and a limit below 1 or not a
/// number, are refused with one line on standard error, the last good one
/// kept. Saved by ofPushStyle. Hairlines are dashed too.
void ofSetLineCap(ofLineCap cap);
void ofSetLineJoin(ofLineJoin join);
void ofSetMiterLimit(float limit);
void ofSetLineDash(const std::vector<float>& pattern, float offset = 0);
void ofNoLineDash();
ofLineCap ofGetLineCap();
ofLineJoin ofGetLineJoin();
float ofGetMiterLimit();
/// The pattern in use, empty while solid, and its offset.
std::vector<float> ofGetLineDash();
float ofGetLineDashOffset();

/// Translucent colours blend over what is drawn (source over), or replace
/// it (the default).
void ofEnableAlphaBlending();
void ofDisableAlphaBlending();

/// OF_RECTMODE_CORNER (the default) or OF_RECTMODE_CENTER.
void ofSetRectMode(int mode);
int ofGetRectMode();

/// Colour, fill mode, line width, rectangle mode, blending and circle
/// resolution, saved and restored; GL has the restored values at once
/// (with a screen; with none, no GL call is made).
/// Pushes nest 32 deep; deeper ones are counted but not saved, and their
/// pops leave the style as it is.
void ofPushStyle();
void ofPopStyle();

/// The style the kit is drawing with, as ofPushStyle would save it; colour
/// components on the 0-255 scale. ofSetStyle applies one (GL at once).
struct ofStyle {
    ofColor color;
    bool bFill = true;
    float lineWidth = 1.0f;
    int rectMode = 0; // OF_RECTMODE_CORNER
    bool bBlending = false;
    int circleResolution = 72;
    ofPolyWindingMode polyMode = OF_POLY_WINDING_NONZERO;
};
ofStyle ofGetStyle();
void ofSetStyle(const ofStyle& style);

/// Plotter pens: what follows is drawn with pen number (1 ... ofMaxPen),
/// called name (a plotter driver shows it with the number) and widthMm wide
/// on the paper, whatever its colour, in every plot recorded (a duoRecorder
/// on a duoPage::plotter() page). Until then, and after ofSetPenByColor,
/// each colour is a pen of its own. A number out of range, or a width not
/// above 0, is refused with one line on standard error, and the pen stays
/// as it was. Saved and restored with the style.
const int ofMaxPen = 1000;
void ofSetPen(int number, const std::string& name, float widthMm);
void ofSetPenByColor();

/// The GL modelview matrix (the current one, as the loop leaves it): the
/// transform every drawing call goes through. With no screen, a matrix and
/// stack the kit keeps itself, which the devices are handed (ofDevice.h).
/// Angles are in degrees; the one-angle rotation turns about z, clockwise
/// on screen since y points down.
void ofTranslate(float x, float y, float z = 0.0f);
void ofRotate(float degrees);
void ofRotate(float degrees, float vecX, float vecY, float vecZ);
void ofScale(float xAmnt, float yAmnt, float zAmnt = 1.0f);
void ofPushMatrix();
void ofPopMatrix();
/// Replaces the current matrix with the 16 values at m, column by column.
void ofLoadMatrix(const float* m);
/// The modelview drawing goes through now, 16 values column by column:
/// with a screen GL's as the kit holds it (read back after the kit's own
/// transforms and ofFlush, so raw GL changes show once ofFlush is called),
/// with none the kit's own. Valid until the next kit call.
const float* ofGetCurrentModelview();
/// Where the point (x, y) lands in the window through the current
/// modelview, in window pixels with y up as GL counts them: with a screen
/// through GL's projection and viewport as the kit holds them (read again
/// after ofFlush), with none as ofSetupScreen projects the window. false,
/// leaving wx and wy to no use, where the projection puts the point at no
/// place in front of the eye or at none a double holds.
bool ofGetWindowPosition(double x, double y, double& wx, double& wy);

/// The kit's drawing reaches GL in batches: a primitive is drawn by the
/// time a later kit call needs it to be (a change of blending, line width or
/// transform, the end of the frame), not always when its own call returns.
/// Raw GL calls that draw, or change state the kit's drawing depends on
/// (the modelview, projection, viewport, blending, line width, texturing,
/// clearing, reading pixels), call this first, so everything the kit was
/// given before them is drawn before them and the kit reads the matrices
/// again: the kit keeps the modelview from its last read until its own
/// transforms or this call, rather than reading it back for every primitive.
void ofFlush();

/// Segments of circles and ellipses: 72 by default, kept to 3 ... 1024.
void ofSetCircleResolution(int res);

/// Shapes, filled or outlined by the fill mode, in the current colour.
void ofCircle(float x, float y, float radius);
/// Centred on (x, y), w wide and h tall, whatever the rectangle mode.
void ofEllipse(float x, float y, float width, float height);
/// At (x, y) as the rectangle mode says: its corner or its centre.
void ofRect(float x, float y, float w, float h);
/// Always a line, whatever the fill mode.
void ofLine(float x1, float y1, float x2, float y2);
/// Filled, or outlined along its three edges.
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
/// The Catmull-Rom segment from the second point to the third.
void ofCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
/// A cubic Bezier from the first point to the last.
void ofBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

/// The same shapes under the names sketches use today; each draws exactly
/// what its name above draws.
void ofDrawCircle(float x, float y, float radius);
void ofDrawCircle(const ofPoint& p, float radius);
void ofDrawEllipse(float x, float y, float width, float height);
void ofDrawEllipse(const ofPoint& p, float width, float height);
void ofDrawRectangle(float x, float y, float w, float h);
void ofDrawRectangle(const ofPoint& p, float w, float h);
void ofDrawLine(float x1, float y1, float x2, float y2);
void ofDrawLine(const ofPoint& p1, const ofPoint& p2);
void ofDrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
void ofDrawTriangle(const ofPoint& p1, const ofPoint& p2, const ofPoint& p3);
void ofDrawCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
void ofDrawBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

/// Multi-call shapes. Filled ones use the non-zero winding rule unless
/// ofSetPolyMode says otherwise, as cairo and fonts do, so a self-crossing
/// outline (a star drawn in one go) is filled whole and a contour wound
/// against the one around it is a hole.
/// Each vertex is placed by the transform current when it is given, so
/// ofRotate or ofTranslate between vertices moves the ones after it; the
/// outline's width follows the transform at ofEndShape. Curve vertices
/// draw from their second to their last but one, joined by a line to the
/// point before them; a vertex after them draws on from there; a Bezier
/// vertex that starts a contour moves to its end point.
void ofBeginShape();
void ofVertex(float x, float y);
void ofCurveVertex(float x, float y);
void ofBezierVertex(float x1, float y1, float x2, float y2, float x3, float y3);
/// Ends the current contour (closed when bClose) and starts the next one of
/// the same shape; a fill covers all of them together.
void ofNextContour(bool bClose = false);
void ofEndShape(bool bClose = false);
/// The winding rule the fills of the shapes ended from now on go by
/// (OF_POLY_WINDING_NONZERO until set); part of the style, saved by
/// ofPushStyle. Outlines are the same under every rule.
void ofSetPolyMode(ofPolyWindingMode mode);

/// Filled shapes drawn many times, tessellated once. ofTessellateContours
/// appends to points the vertices (x, y) of the triangles that fill the
/// contours by the non-zero rule, each once, and to indices the vertices
/// of each triangle, three to a triangle, counted from the first point it
/// appended: contour i holds the points of xy from ends[i - 1] (0 for the
/// first) up to ends[i]; points that are not finite are left out, as a
/// fill leaves them out.
void ofTessellateContours(const float* xy, const int* ends, int contours,
                          std::vector<float>& points, std::vector<unsigned>& indices);
/// Contours, as ofTessellateContours takes them, and the triangles it made
/// of them, each placed at (x, y).
struct ofPlacedContours {
    const float* xy;
    const int* ends;
    int contours;
    double x, y;
};
struct ofPlacedTriangles {
    const float* points;
    int pointCount;
    const unsigned* indices;
    int indexCount;
    double x, y;
};
/// A shape filled in the current colour, whatever the fill mode, from the
/// triangles made for its contours: the window draws the triangles, and
/// each attached device (ofDevice.h) is handed one filled shape of all the
/// contours, each closed. Where two placed triangle sets overlap, the
/// window draws both, so a translucent colour shows twice there: contours
/// that overlap are tessellated together.
void ofFillTessellated(const ofPlacedContours* contours, int contourCount,
                       const ofPlacedTriangles* triangles, int triangleCount);
/// Pixels of a coverage texture placed in the window: the quad from
/// (x0, y0) to (x1, y1) in window pixels (GL's window coordinates, y up),
/// its corners at texture coordinates (s0, t0) and (s1, t1).
struct ofPlacedCoverage {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
};
/// As ofFillTessellated, with part of the shape's pixels given as coverage
/// instead of triangles: the window also draws, in the current colour, the
/// pixels of each quad whose texel in coverageTexture (an alpha texture,
/// one texel a pixel, 0 where a pixel is not covered) is not 0; the
/// devices are handed the contours alone, as one filled shape.
void ofFillTessellated(const ofPlacedContours* contours, int contourCount,
                       const ofPlacedTriangles* triangles, int triangleCount,
                       const ofPlacedCoverage* coverage, int coverageCount,
                       unsigned int coverageTexture);

/// 8 x 13 bitmap text with the left end of its baseline at (x, y).
void ofDrawBitmapString(std::string textString, float x, float y);

/// Today's spellings of the kit's colour, transform and drawing calls, and
/// the shapes sketches reach for today; all drawn through the devices, so a
/// recording holds them as the window shows them.

/// A grey with alpha, components 0-255: ofSetColor(128, 64).
void ofSetColor(int gray, int alpha);
/// ofBackground under its name of today: the colour every frame is cleared
/// to while the background is auto (alpha is kept at 255, as the window
/// has no see-through frames).
void ofSetBackgroundColor(int r, int g, int b);
void ofSetBackgroundColor(int gray);
void ofSetBackgroundColor(const ofColor& color);
/// From 0xRRGGBB.
void ofSetBackgroundColorHex(int hexColor);
void ofBackgroundHex(int hexColor);
ofColor ofGetBackgroundColor();
bool ofGetBackgroundAuto();
/// ofClear with one grey for r, g and b; or a colour.
void ofClear(float gray, float alpha = 0.0f);
void ofClear(const ofColor& color);

/// ofRotate with the unit in the name: about z (clockwise on screen), or
/// about an axis, or about x, y or z alone.
void ofRotateDeg(float degrees);
void ofRotateDeg(float degrees, float vecX, float vecY, float vecZ);
void ofRotateRad(float radians);
void ofRotateRad(float radians, float vecX, float vecY, float vecZ);
void ofRotateXDeg(float degrees);
void ofRotateYDeg(float degrees);
void ofRotateZDeg(float degrees);
void ofRotateXRad(float radians);
void ofRotateYRad(float radians);
void ofRotateZRad(float radians);
/// The same amount along x, y and z.
void ofScale(float amount);
void ofScale(const ofPoint& amounts);
void ofTranslate(const ofPoint& p);

/// Vertices of ofBeginShape's shapes given as points (glm::vec2 and the
/// like).
void ofVertex(const ofPoint& p);
void ofCurveVertex(const ofPoint& p);
void ofBezierVertex(const ofPoint& control1, const ofPoint& control2, const ofPoint& to);

/// A rectangle placed as ofDrawRectangle places it, its corners rounded
/// by radius (each its own in the second form, clockwise from the top
/// left), each kept to half the shorter side; each corner is a quarter of
/// a circle of ofSetCircleResolution segments (at least one). Filled or
/// outlined by the fill mode.
void ofDrawRectRounded(float x, float y, float w, float h, float radius);
void ofDrawRectRounded(const ofPoint& p, float w, float h, float radius);
void ofDrawRectRounded(float x, float y, float w, float h, float topLeftRadius,
                       float topRightRadius, float bottomRightRadius, float bottomLeftRadius);

/// The shapes at points.
void ofDrawCircle(float x, float y, float z, float radius);
void ofDrawBitmapString(std::string textString, const ofPoint& p);
/// Anything ofToString makes text of.
template <class T> void ofDrawBitmapString(const T& content, float x, float y);
/// Bitmap text over a box of background: the box is upright and
/// unscaled like the text, and reaches 4 pixels past its glyphs, from
/// 11 pixels above the first line's baseline (the font's height above it)
/// to 2 below the last's; the colour is put back afterwards.
void ofDrawBitmapStringHighlight(std::string text, float x, float y,
                                 const ofColor& background = ofColor::black,
                                 const ofColor& foreground = ofColor::white);
void ofDrawBitmapStringHighlight(std::string text, const ofPoint& p,
                                 const ofColor& background = ofColor::black,
                                 const ofColor& foreground = ofColor::white);

/// Smoothing: GL's line smoothing of the one-pixel lines the window draws
/// (hairlines), which shows where alpha blending is on; the kit's wide
/// lines and fills are triangles and stay as they are. Antialiasing: GL's
/// multisampling, which changes nothing in the kit's window, made with no
/// multisample buffers (one sample a pixel keeps the window and its
/// readers' pixels alike). Neither changes what a recording holds: each
/// file's reader smooths it as it draws it. Both off by default.
void ofEnableSmoothing();
void ofDisableSmoothing();
void ofEnableAntiAliasing();
void ofDisableAntiAliasing();
bool ofGetSmoothing();
bool ofGetAntiAliasing();

#include "ofUtils.h"

template <class T> void ofDrawBitmapString(const T& content, float x, float y) {
    ofDrawBitmapString(ofToString(content), x, y);
}
/// Clipping: the kit's drawing that follows shows only inside the clip, in
/// the window and in every attached device (a duoRecorder's file). Each
/// clip intersects the one before it and is placed by the transform
/// current when it is made; ofPushMatrix saves the clip and ofPopMatrix
/// brings back the one its push saw, so a clip made inside a push ends
/// with it (ofPushStyle and ofPopStyle leave it alone); each frame starts
/// unclipped.
/// ofClipRect: the rectangle from the corner (x, y), w wide and h tall
/// (whatever the rectangle mode). One not finite is refused on a line of
/// standard error.
void ofClipRect(float x, float y, float w, float h);
/// The shapes and primitives drawn up to ofEndClip are not drawn but make
/// the clip: their filled area together, each shape by the non-zero rule,
/// whatever the fill mode (a line or an image adds nothing); with invert,
/// everything but that area. ofBeginClip while one is open, or ofEndClip with none, is
/// refused on a line of standard error; one left open at the frame's end
/// is ended there, as is one open at an ofPopMatrix past the pushes before
/// it. Pushes and pops between the two change the transform only. The
/// window keeps clips in its stencil buffer, 127 deep; a clip deeper than
/// that is refused there on a line of standard error. Raw GL drawn while
/// a clip is on is clipped as well.
void ofBeginClip(bool invert = false);
void ofEndClip();
/// No clip from here on: the clips the pushes before it saved are ended
/// too, so their pops bring none back. An open ofBeginClip is dropped.
void ofNoClip();
