#pragma once

#include "kitBatchState.h"
#include "kitMath.h"
#include "ofDevice.h"

#include <bitset>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

class ofAppBaseWindow;
class ofBaseApp;

// Everything the kit remembers between calls, in one place: what a later
// call reads back, grouped by concern. Not part of the public interface.
//
// Buffers that only spare the drawing functions an allocation (circle and
// curve points, the tessellator's input and output, a string's glyphs) and
// caches remade from this state whenever they differ from it (the unit
// circle at the current resolution) stay beside the code that fills them:
// no later call depends on what they hold.
namespace kit {

// The app the kit runs and how far the program is in ending.
struct AppState {
    // Handed to ofRunApp; deleted by the exit handler.
    ofBaseApp* owned = nullptr;
    // The app the window's callbacks go to.
    ofBaseApp* running = nullptr;
    // Set once the exit handler runs, when exit() may no longer be called.
    bool bExiting = false;
    // Set once the process is ending (exit() has been called, its handlers
    // run): the kit's teardown may still be owed, but exit() is not called
    // again, which would replace the status the process ends with.
    bool bProcessEnding = false;
};

struct WindowState {
    ofAppBaseWindow* window = nullptr;
    // Set by ofSetupHeadless: the app runs once, with no window to run in.
    bool bHeadless = false;
    int width = 0;
    int height = 0;
    // The button of the last press, which the toolkit's drags leave out.
    int mouseButton = 0;
};

// What the pointer and the keyboard are doing, as the window's events
// said last: what ofGetMouseX, ofGetMousePressed and ofGetKeyPressed read.
struct InputState {
    int mouseX = 0, mouseY = 0;
    // Where the pointer was before the last mouse event.
    int previousMouseX = 0, previousMouseY = 0;
    // Bit b set while button b is held.
    unsigned buttonsHeld = 0;
    // Every code keyPressed can be handed (characters, and special keys
    // offset by OF_KEY_MODIFIER), set from its press to its release.
    std::bitset<0x200> keysHeld;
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

// What ofPushStyle saves and ofPopStyle puts back: what every device is
// handed with each call (colour, GL's initial current one, fill, line
// width, blending, circle resolution), by reference, and what only the
// kit's own calls read. With a screen, the GL side of each member (colour,
// line width, blending) is set the moment it changes, so raw GL calls see
// it.
// The dash pattern lives in the style itself, so that saving a style saves
// its pattern without an allocation; dash points into dashStore whenever
// dashCount is not 0 (Style's copies point it again, the pointer a copy
// brings being the original's). Members go in StyleFields, copied as they
// are.
const int maxDashLength = maxDashPattern;
struct StyleFields : ofDeviceStyle {
    int rectMode = 0; // OF_RECTMODE_CORNER
    int polyMode = 1; // OF_POLY_WINDING_NONZERO
    float dashStore[maxDashLength] = {};
};
struct Style : StyleFields {
    Style() = default;
    Style(const Style& other) : StyleFields(other) { repoint(); }
    Style& operator=(const Style& other) {
        StyleFields::operator=(other);
        repoint();
        return *this;
    }

  private:
    void repoint() { dash = dashCount > 0 ? dashStore : nullptr; }
};

// Deep enough for styles nested in helpers nested in a sketch's draw, and a
// fixed array, so pushing never allocates.
const int maxStyleDepth = 32;

struct GraphicsState {
    Style style;
    Style savedStyles[maxStyleDepth];
    int styleDepth = 0; // pushes not yet popped, saved or not
    bool bWarnedStyleDepth = false;
    float bgColor[4] = {unitOf<float>(200), unitOf<float>(200), unitOf<float>(200), 1.0f};
    bool bBackgroundAuto = true;
};

// The shape between ofBeginShape and ofEndShape.
struct ShapeState {
    // x, y pairs collected so far. Cleared rather than freed, so once a
    // sketch has drawn its largest shape, building one stops allocating.
    std::vector<float> points;
    // Where each contour ended by ofNextContour stops (a count of points)
    // and whether it is closed; the last contour runs to the end of points.
    // The flags are the bools devices are handed, which a vector of bool
    // would pack into bits: closedRoom of them made, as many used as
    // contourEnds holds.
    std::vector<int> contourEnds;
    std::unique_ptr<bool[]> contourClosed;
    size_t closedRoom = 0;
    // A Catmull-Rom segment needs only the last four curve vertices;
    // curveCount counts the whole run so the first segment knows to place
    // its start point.
    float curveWindow[8] = {};
    int curveCount = 0;
    // The modelview the points are in: the one at the shape's first
    // vertex, which a vertex given under another is brought into, so that
    // each vertex lands where the transform current when it was given puts
    // it. frameRead is the TransformState::reads it was last found equal
    // at, which spares comparing the matrices while no new one is held.
    bool bFramed = false;
    float frame[16] = {};
    unsigned long frameRead = 0;

    ShapeState() { points.reserve(2048); }
};

// The modelview the kit draws under. With a screen it is GL's, which raw
// GL calls share: read back at the first use after the kit changes it or
// is told it changed (bHeld false), and held until then. With no screen it
// is the kit's own, with a stack of its own, and the window is the
// drawing's projection (ofSetupScreen's: one unit a pixel, y down).
const int maxMatrixDepth = 32;
struct TransformState {
    float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool bHeld = false;
    // Counts the matrices held, so what is worked out from one is known by
    // it.
    unsigned long reads = 0;
    // Counts changes of the projection and viewport the kit cannot see (raw
    // GL calls, announced by ofFlush, and a new frame's setup).
    unsigned long viewEpoch = 0;
    // With a screen: GL's projection and viewport as read at viewRead, once
    // after each change of viewEpoch rather than for every point placed.
    unsigned long viewRead = ~0ul;
    float projection[16] = {};
    int viewport[4] = {};
    // With no screen: ofPushMatrix's saves; pushes past the limit are
    // counted but not saved, and their pops leave the matrix as it is, as
    // the style's do.
    float saved[maxMatrixDepth][16] = {};
    int depth = 0;
};

// The bitmap font's atlas, made from GLUT's font on the first string drawn
// with a screen, and the view text is placed through.
struct BitmapTextState {
    bool bAtlasTried = false;
    // GL's texture name, 0 where the atlas could not be made.
    unsigned int atlas = 0;
    // A CPU copy of the atlas's cells for the devices, as ofBitmapFont
    // describes them; empty until the atlas is made.
    std::vector<unsigned char> cells;
};

// The devices attached with ofAttachDevice, in the order they were. A
// device detached while calls are being handed out leaves a null in its
// place until the outermost handing out ends, so no device is skipped or
// handed a call twice.
struct DeviceState {
    std::vector<ofBaseDevice*> attached;
    int dispatching = 0;
    bool bDetachedWhileDispatching = false;
};

// The clip calls as the kit hands them out; each device keeps its own clip.
struct ClipState {
    // Between ofBeginClip and ofEndClip.
    bool bBuilding = false;
    // ofPushMatrix calls of the frame not yet popped, and how many there
    // were at ofBeginClip: pushes and pops inside the clip's calls change
    // no clip, and a pop past them ends the clip first.
    int pushes = 0;
    int buildingPushes = 0;
};

struct DataPathState {
    bool bEnabled = true;
    std::string root = "../../../data/";
};

struct KitState {
    AppState app;
    WindowState window;
    InputState input;
    LoopState loop;
    GraphicsState graphics;
    ShapeState shape;
    TransformState transform;
    BatchState batch;
    BitmapTextState bitmapText;
    DeviceState devices;
    ClipState clip;
    DataPathState dataPath;
    // The generator behind ofRandom and friends. The kit's own, so a
    // library calling rand() cannot shift a sequence a sketch seeded for
    // repeatability.
    std::mt19937 random{std::random_device{}()};
};

// Made on first use and never destroyed. The app is deleted from an exit
// handler, which runs after the destructors of statics made later than it
// was registered, and its exit() or destructor may still draw, pop a
// style, read the clock or resolve a data path. Inline, as every drawing
// call reaches it several times.
inline KitState& state() {
    // On the heap and never deleted; the pointer keeps it reachable, so
    // leak checkers do not count it.
    static KitState* const instance = new KitState;
    return *instance;
}

// Whether there is a window and its GL context to draw in (ofHasScreen).
inline bool hasScreen() {
    return state().window.window != nullptr;
}

} // namespace kit
