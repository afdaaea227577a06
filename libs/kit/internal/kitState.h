#pragma once

#include <chrono>
#include <random>
#include <string>
#include <vector>

class ofAppBaseWindow;
class ofBaseApp;

// Everything the kit remembers between calls, in one place: what a later
// call reads back, grouped by concern. Not part of the public interface.
//
// Buffers that only spare the drawing functions an allocation (circle and
// curve points, the tessellator's input and output) stay beside the code
// that fills them: no later call reads them.
namespace kit {

// The app the kit runs and how far the program is in ending.
struct AppState {
    // Handed to ofRunApp; deleted by the exit handler.
    ofBaseApp* owned = nullptr;
    // The app the window's callbacks go to.
    ofBaseApp* running = nullptr;
    // Set once the exit handler runs, when exit() may no longer be called.
    bool bExiting = false;
};

struct WindowState {
    ofAppBaseWindow* window = nullptr;
    int width = 0;
    int height = 0;
    // The button of the last press, which the toolkit's drags leave out.
    int mouseButton = 0;
};

using Clock = std::chrono::steady_clock;

// The loop's clock and frame bookkeeping.
struct LoopState {
    Clock::time_point start = Clock::now();
    int frameNum = 0;
    // Smoothed seconds between frames; 0 until there are two.
    float framePeriod = 0.0f;
    Clock::time_point lastFrame;
    // When the frame being drawn started, and the time from the one before
    // it: what ofGetLastFrameTime reports, 0 until a second frame starts.
    Clock::time_point frameStart;
    float lastFrameTime = 0.0f;
    // The frame cap: frames per second (0: none) and when the next frame
    // may start.
    int targetFrameRate = 0;
    Clock::time_point nextFrame;
    // The back buffer holds nothing the sketch drew until the first frame,
    // and after a resize, so those are cleared even with the background
    // left to the sketch.
    bool bBufferUndefined = true;
};

// What ofPushStyle saves and ofPopStyle puts back. The GL side of each
// member (colour, line width, blending) is set the moment it changes, so
// raw GL calls see it; the rest is read by the kit's drawing functions.
struct Style {
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // GL's initial current colour
    bool bFill = true;
    float lineWidth = 1.0f;
    int rectMode = 0; // OF_RECTMODE_CORNER
    bool bBlending = false;
    int circleResolution = 72;
};

// Deep enough for styles nested in helpers nested in a sketch's draw, and a
// fixed array, so pushing never allocates.
const int maxStyleDepth = 32;

struct GraphicsState {
    Style style;
    Style savedStyles[maxStyleDepth];
    int styleDepth = 0; // pushes not yet popped, saved or not
    bool bWarnedStyleDepth = false;
    float bgColor[4] = {200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    bool bBackgroundAuto = true;
};

// The shape between ofBeginShape and ofEndShape.
struct ShapeState {
    // x, y pairs collected so far. Cleared rather than freed, so once a
    // sketch has drawn its largest shape, building one stops allocating.
    std::vector<float> points;
    // Where each contour ended by ofNextContour stops (a count of points)
    // and whether it is closed; the last contour runs to the end of points.
    std::vector<int> contourEnds;
    std::vector<char> contourClosed;
    // A Catmull-Rom segment needs only the last four curve vertices;
    // curveCount counts the whole run so the first segment knows to place
    // its start point.
    float curveWindow[8] = {};
    int curveCount = 0;

    ShapeState() { points.reserve(2048); }
};

struct DataPathState {
    bool bEnabled = true;
    std::string root = "../../../data/";
};

struct KitState {
    AppState app;
    WindowState window;
    LoopState loop;
    GraphicsState graphics;
    ShapeState shape;
    DataPathState dataPath;
    // The generator behind ofRandom and friends. The kit's own, so a
    // library calling rand() cannot shift a sequence a sketch seeded for
    // repeatability.
    std::mt19937 random{std::random_device{}()};
};

// Made on first use and never destroyed. The app is deleted from an exit
// handler, which runs after the destructors of statics made later than it
// was registered, and its exit() or destructor may still draw, pop a
// style, read the clock or resolve a data path.
KitState& state();

} // namespace kit
