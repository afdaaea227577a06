#include "ofAppRunner.h"

#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "windowState.h"

#include <GL/glx.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace kit {

WindowState& windowState() {
    static WindowState state;
    return state;
}

static_assert(std::is_trivially_destructible<LoopState>::value,
              "the app's exit() may read the clock after static destructors ran");

LoopState& loopState() {
    static LoopState state;
    return state;
}

} // namespace kit

namespace {

ofBaseApp* ownedApp = nullptr;
bool bExiting = false;

// Runs on every normal process exit, Escape included, so the app's
// destructor (and whatever its members must complete) always runs.
void releaseApp() {
    bExiting = true;
    ofBaseApp* app = ownedApp;
    ownedApp = nullptr;
    if (app != nullptr) {
        app->exit();
        delete app;
    }
}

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

void* glxProc(const char* name) {
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

} // namespace

void ofSetupOpenGL(ofAppBaseWindow* windowPtr, int w, int h, int screenMode) {
    kit::windowState().window = windowPtr;
    windowPtr->setupOpenGL(w, h, screenMode);
    windowPtr->initializeWindow();
}

void ofRunApp(ofBaseApp* app) {
    ownedApp = app;
    std::atexit(releaseApp);
    kit::loopState().start = kit::Clock::now();
    kit::windowState().window->runAppViaInfiniteLoop(app);
}

void ofExit(int status) {
    // exit() from inside the exit handlers would be undefined.
    if (bExiting)
        return;
    std::exit(status);
}

int ofGetFrameNum() {
    return kit::loopState().frameNum;
}

float ofGetFrameRate() {
    const float period = kit::loopState().framePeriod;
    return period > 0.0f ? 1.0f / period : 0.0f;
}

void ofSetFrameRate(int targetRate) {
    kit::LoopState& loop = kit::loopState();
    loop.targetFrameRate = targetRate > 0 ? targetRate : 0;
    loop.nextFrame = kit::Clock::now();
}

// Before ofSetupOpenGL there is no window to change.
void ofSetWindowTitle(std::string title) {
    if (ofAppBaseWindow* window = kit::windowState().window)
        window->setWindowTitle(title.c_str());
}

void ofSetWindowShape(int width, int height) {
    if (ofAppBaseWindow* window = kit::windowState().window)
        window->setWindowShape(width, height);
}

void ofSetFullscreen(bool fullscreen) {
    if (ofAppBaseWindow* window = kit::windowState().window)
        window->setFullscreen(fullscreen);
}

void ofToggleFullscreen() {
    if (ofAppBaseWindow* window = kit::windowState().window)
        window->toggleFullscreen();
}

void ofHideCursor() {
    if (ofAppBaseWindow* window = kit::windowState().window)
        window->hideCursor();
}

void ofShowCursor() {
    if (ofAppBaseWindow* window = kit::windowState().window)
        window->showCursor();
}

int ofGetWidth() {
    return kit::windowState().width;
}

int ofGetHeight() {
    return kit::windowState().height;
}

void ofSetVerticalSync(bool bSync) {
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0)
        return;
    const int interval = bSync ? 1 : 0;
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
    const int w = ofGetWidth();
    const int h = ofGetHeight();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, w, h, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
