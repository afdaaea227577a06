#include "ofAppRunner.h"

#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "windowState.h"

#include <GL/glx.h>

#include <cstdlib>
#include <cstring>

namespace kit {

WindowState& windowState() {
    static WindowState state;
    return state;
}

} // namespace kit

namespace {

ofBaseApp* ownedApp = nullptr;

// Runs on every normal process exit, Escape included, so the app's
// destructor (and whatever its members must complete) always runs.
void releaseApp() {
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
    kit::windowState().window->runAppViaInfiniteLoop(app);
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
