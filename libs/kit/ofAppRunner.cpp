#include "ofAppRunner.h"

#include "kitClip.h"
#include "kitDevices.h"
#include "kitState.h"
#include "ofAppBaseWindow.h"
#include "ofAppGlutWindow.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The kit's teardown: the app's exit(), then its destructor. The kit's
// own ways out (Escape, ofExit, the end of a headless run) run it before
// they exit, so that it comes before every exit handler: what exit() draws
// and ends reaches its recordings before the handlers save what is still
// open. An exit the kit does not make (exit() called by the app) runs it
// from the exit handler registered when the app started.
void releaseApp() {
    kit::AppState& state = kit::state().app;
    // Raised before app->exit() and the destructor run, because ofExit tests it and returns when
    // either of them calls it.
    state.bExiting = true;
    ofBaseApp* app = state.owned;
    state.owned = nullptr;
    if (app != nullptr) {
        app->exit();
        delete app;
    }
}

// Matches whole names in the space-separated list. Looking for GLX_EXT_swap_control, a hit inside
// GLX_EXT_swap_control_tear is followed by '_', so the search moves on past it.
bool hasGlxExtension(Display* display, const char* name) {
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (extensions == nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr;
         at = std::strstr(at + length, name)) {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// A non-null result does not prove that the driver supports the function, so callers check the
// extension list first.
void* glxProc(const char* name) {
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

} // namespace

void ofSetupOpenGL(ofAppBaseWindow* windowPtr, int w, int h, int screenMode) {
    if (windowPtr == nullptr) {
        std::fputs("ofSetupOpenGL: no window to set up; pass an ofAppGlutWindow\n", stderr);
        std::exit(EXIT_FAILURE);
    }
    // Stored before the window opens, so ofHasScreen() is already true for code that runs during
    // setup.
    kit::state().window.window = windowPtr;
    windowPtr->setupOpenGL(w, h, screenMode);
    windowPtr->initializeWindow();
}

void ofSetupOpenGL(int w, int h, int screenMode) {
    // Made once and never deleted: the kit's state points at it until the
    // last exit handler has run.
    static ofAppGlutWindow* const window = new ofAppGlutWindow;
    ofSetupOpenGL(window, w, h, screenMode);
}

void ofSetupHeadless(int w, int h) {
    kit::WindowState& window = kit::state().window;
    if (window.window != nullptr) {
        std::fputs("ofSetupHeadless: a window is open already; the program keeps it\n", stderr);
        return;
    }
    window.bHeadless = true;
    window.width = w > 0 ? w : 0;
    window.height = h > 0 ? h : 0;
}

bool ofHasScreen() {
    return kit::hasScreen();
}

void ofRunApp(ofBaseApp* app) {
    kit::KitState& state = kit::state();
    ofAppBaseWindow* window = state.window.window;
    if (window == nullptr && state.window.bHeadless) {
        state.app.owned = app;
        state.app.running = app;
        std::atexit(releaseApp);
        state.loop.start = kit::Clock::now();
        app->setup();
        app->update();
        // The one frame, as the loop's first: the drawing's transform set
        // up, and a page that starts cleared to the background.
        ofSetupScreen();
        kit::frameStarted(ofBgColorPtr(), true);
        app->draw();
        kit::clipFrameEnded();
        kit::frameEnded();
        releaseApp();
        std::exit(EXIT_SUCCESS);
    }
    if (window == nullptr) {
        // Nothing to run the app in. The app is the kit's now, and its
        // setup() never ran, so only its destructor is owed.
        std::fputs("ofRunApp: no window to run the app in; call ofSetupOpenGL first\n", stderr);
        delete app;
        std::exit(EXIT_FAILURE);
    }
    state.app.owned = app;
    std::atexit(releaseApp);
    state.loop.start = kit::Clock::now();
    window->runAppViaInfiniteLoop(app);
}

void ofExit(int status) {
    // exit() from inside the exit handlers would be undefined.
    if (kit::state().app.bExiting)
        return;
    releaseApp();
    // Ending already: the status is the one exit() was called with.
    if (kit::state().app.bProcessEnding)
        return;
    std::exit(status);
}

int ofGetFrameNum() {
    return kit::state().loop.frameNum;
}

float ofGetFrameRate() {
    const float period = kit::state().loop.framePeriod;
    // The period stays 0 until a second frame gives countFrame an interval; a mean of 0.02 seconds
    // then reads as 50.
    return period > 0.0f ? 1.0f / period : 0.0f;
}

float ofGetLastFrameTime() {
    return kit::state().loop.lastFrameTime;
}

void ofSetFrameRate(int targetRate) {
    kit::LoopState& loop = kit::state().loop;
    loop.targetFrameRate = targetRate > 0 ? targetRate : 0;
    // Drops the slot scheduled under the old rate; going from 1 to 60 frames a second could
    // otherwise still wait out most of a second.
    loop.nextFrame = kit::Clock::now();
}

// Before ofSetupOpenGL there is no window to change.
void ofSetWindowTitle(std::string title) {
    if (ofAppBaseWindow* window = kit::state().window.window)
        window->setWindowTitle(title.c_str());
}

void ofSetWindowShape(int width, int height) {
    if (ofAppBaseWindow* window = kit::state().window.window)
        window->setWindowShape(width, height);
}

void ofSetFullscreen(bool fullscreen) {
    if (ofAppBaseWindow* window = kit::state().window.window)
        window->setFullscreen(fullscreen);
}

void ofToggleFullscreen() {
    if (ofAppBaseWindow* window = kit::state().window.window)
        window->toggleFullscreen();
}

void ofHideCursor() {
    if (ofAppBaseWindow* window = kit::state().window.window)
        window->hideCursor();
}

void ofShowCursor() {
    if (ofAppBaseWindow* window = kit::state().window.window)
        window->showCursor();
}

int ofGetWidth() {
    return kit::state().window.width;
}

int ofGetHeight() {
    return kit::state().window.height;
}

int ofGetWindowWidth() {
    return ofGetWidth();
}

int ofGetWindowHeight() {
    return ofGetHeight();
}

glm::vec2 ofGetWindowSize() {
    return glm::vec2(ofGetWidth(), ofGetHeight());
}

int ofGetScreenWidth() {
    return kit::hasScreen() ? glutGet(GLUT_SCREEN_WIDTH) : ofGetWidth();
}

int ofGetScreenHeight() {
    return kit::hasScreen() ? glutGet(GLUT_SCREEN_HEIGHT) : ofGetHeight();
}

int ofGetWindowMode() {
    ofAppBaseWindow* window = kit::state().window.window;
    return window != nullptr ? window->getWindowMode() : OF_WINDOW;
}

void ofSetVerticalSync(bool bSync) {
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0)
        return;
    const int interval = bSync ? 1 : 0;
    // The first extension listed decides the branch; if its function cannot be found, the later
    // ones are not tried.
    if (hasGlxExtension(display, "GLX_EXT_swap_control")) {
        using SwapIntervalEXT = void (*)(Display*, GLXDrawable, int);
        if (auto set = reinterpret_cast<SwapIntervalEXT>(glxProc("glXSwapIntervalEXT")))
            set(display, drawable, interval);
    } else if (hasGlxExtension(display, "GLX_MESA_swap_control")) {
        using SwapIntervalMESA = int (*)(unsigned);
        if (auto set = reinterpret_cast<SwapIntervalMESA>(glxProc("glXSwapIntervalMESA")))
            set(interval);
    } else if (bSync && hasGlxExtension(display, "GLX_SGI_swap_control")) {
        // SGI's variant cannot turn syncing off again.
        using SwapIntervalSGI = int (*)(int);
        if (auto set = reinterpret_cast<SwapIntervalSGI>(glxProc("glXSwapIntervalSGI")))
            set(interval);
    }
}

void ofSetupScreen() {
    // With no screen the kit's own matrix is the drawing's transform, and
    // the window its projection.
    if (!kit::hasScreen()) {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        ofLoadMatrix(identity);
        return;
    }
    // What is pending is drawn under the matrices it was added with.
    ofFlush();
    const int w = ofGetWidth();
    const int h = ofGetHeight();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, w, h, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
