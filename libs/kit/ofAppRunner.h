#pragma once

#include <glm/vec2.hpp>

#include <string>

class ofAppBaseWindow;
class ofBaseApp;

/// Creates the window and its GL context at once, so drawing can start before
/// the loop does.
void ofSetupOpenGL(ofAppBaseWindow* windowPtr, int w, int h, int screenMode);
/// The same in a GLUT window the kit makes and keeps for the whole program.
void ofSetupOpenGL(int w, int h, int screenMode);

/// For a program that only writes files: no window, no X server, no GL.
/// ofGetWidth and ofGetHeight are w and h, a duoCanvas draws nothing on
/// screen and records all the same, and ofRunApp runs the app once.
/// Instead of ofSetupOpenGL, not after it.
void ofSetupHeadless(int w, int h);

/// Whether there is a window and its GL context to draw in: false before
/// ofSetupOpenGL and after ofSetupHeadless.
bool ofHasScreen();

/// Takes ownership of the app: it is deleted when the process exits.
/// After ofSetupHeadless it runs the app's setup(), update() and draw() once
/// each (the devices told of the frame before the draw) and ends the
/// program with status 0 as Escape does (exit(), then the destructor). Without a window from
/// ofSetupOpenGL and with no ofSetupHeadless there is nothing to run it in: the app is deleted, one
/// line on standard error says so and the program ends with status 1.
void ofRunApp(ofBaseApp* app);

/// Ends the program with status by the path Escape takes: the app's exit()
/// runs, then its destructor, both before the process's exit handlers, so
/// what exit() draws and ends reaches its recordings before the recordings
/// still open are saved. Does not return, except when called from that
/// exit() or destructor, where the program is ending already.
void ofExit(int status = 0);

/// The window's size in pixels (the headless size after ofSetupHeadless).
int ofGetWidth();
int ofGetHeight();
/// The same under the names sketches use today, and the window's size as
/// a vector (width, height).
int ofGetWindowWidth();
int ofGetWindowHeight();
glm::vec2 ofGetWindowSize();
/// The screen the window is on, in pixels; with no window, the window's
/// size.
int ofGetScreenWidth();
int ofGetScreenHeight();
/// OF_WINDOW or OF_FULLSCREEN, as last asked for (OF_WINDOW with no window).
int ofGetWindowMode();
/// Whether buffer swaps wait for the display's refresh.
void ofSetVerticalSync(bool bSync);

/// Frames drawn so far: 0 during the first draw().
int ofGetFrameNum();
/// Frames per second as measured, smoothed over about the last ten frames;
/// 0 until two frames have been drawn.
float ofGetFrameRate();
/// Seconds from the start of the frame before to the start of this one, on
/// the clock of ofGetElapsedTimef, unsmoothed; 0 during the first frame.
float ofGetLastFrameTime();
/// At most this many frames a second (0, the default: as many as can be
/// drawn). The loop sleeps between frames rather than spin.
void ofSetFrameRate(int targetRate);

/// The window. ofSetWindowShape and the full-screen calls take effect when
/// the window system has done them, in a later frame: windowResized() is
/// called then and ofGetWidth/ofGetHeight follow.
void ofSetWindowTitle(std::string title);
void ofSetWindowShape(int width, int height);
void ofSetFullscreen(bool fullscreen);
void ofToggleFullscreen();
void ofHideCursor();
void ofShowCursor();

/// Viewport over the whole window and a transform in window pixels: origin
/// top-left, y down, one unit a pixel in the plane z = 0. The loop calls it
/// before every draw, and the headless run before its one. With no screen
/// it sets the kit's own matrix to the identity.
void ofSetupScreen();
