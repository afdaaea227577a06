#include "kitWindowLoss.h"

#include "kitState.h"
#include "ofAppRunner.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

namespace {

Window watchedWindow = 0;
// GLX's first error code on this display: its BadDrawable is the window
// gone too, as glXSwapBuffers meets it.
int glxErrorBase = -1;
// GLXBadDrawable, from GL/glxproto.h, which is the protocol's, not an app's.
const int glxBadDrawable = 2;
XErrorHandler previousErrorHandler = nullptr;

// From here on the kit draws as it does with no screen: nothing reaches GL
// or the connection again, which may be gone. The matrix last read from GL
// stays the kit's own, so exit()'s drawing starts where the frame's was.
[[noreturn]] void endWithoutScreen() {
    kit::state().window.window = nullptr;
    ofExit(0);
    // Lost while the program was ending already (in exit() or the
    // destructor): the exit handlers save what is still open.
    std::exit(0);
}

// Xlib calls this when the connection fails and exits if it returns.
int onConnectionLost(Display*) {
    endWithoutScreen();
}

// A request on the window after another client destroyed it fails with
// BadWindow or BadDrawable; the toolkit itself ignores the window's
// DestroyNotify and would go on drawing into nothing. The program cannot
// end from here: Xlib is inside a request, and the exit handlers' own
// requests would wait for ever on its reply. The loss is noted and the
// loop ends the program at its next turn. Other errors are handed on as
// before.
bool windowDestroyed = false;

int onError(Display* display, XErrorEvent* error) {
    // Once the window is known lost, what the program's end still asks of
    // it (the toolkit's exit handler swaps and destroys it: GLXBadDrawable)
    // fails too; the default handler would turn that into exit(1).
    if (windowDestroyed)
        return 0;
    const bool windowGone =
        error->error_code == BadWindow || error->error_code == BadDrawable ||
        (glxErrorBase >= 0 && error->error_code == glxErrorBase + glxBadDrawable);
    if (windowGone && watchedWindow != 0 && error->resourceid == watchedWindow) {
        windowDestroyed = true;
        return 0;
    }
    return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
}

} // namespace

namespace kit {

void endWhenTheWindowIsLost() {
    watchedWindow = glXGetCurrentDrawable();
    int eventBase = 0;
    if (Display* display = glXGetCurrentDisplay())
        if (!glXQueryExtension(display, &glxErrorBase, &eventBase))
            glxErrorBase = -1;
    XSetIOErrorHandler(onConnectionLost);
    previousErrorHandler = XSetErrorHandler(onError);
    // Writing to a connection the server has closed raises SIGPIPE, which
    // would end the program before Xlib could report the loss. Ignored
    // only where nothing else asked for it.
    struct sigaction current = {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
        !(current.sa_flags & SA_SIGINFO))
        std::signal(SIGPIPE, SIG_IGN);
}

void endIfTheWindowWasDestroyed() {
    // A destroyed window is also unmapped, and the toolkit stops drawing
    // an unmapped one, so no request of the loop fails: while no frame is
    // drawn, the window is asked after, at most ten times a second.
    static int lastFrame = -1;
    static Clock::time_point lastAsked;
    const int frame = state().loop.frameNum;
    if (frame != lastFrame) {
        lastFrame = frame;
    } else if (!windowDestroyed && Clock::now() - lastAsked > std::chrono::milliseconds(100)) {
        lastAsked = Clock::now();
        XWindowAttributes attributes;
        if (Display* display = glXGetCurrentDisplay())
            windowDestroyed = XGetWindowAttributes(display, watchedWindow, &attributes) == 0;
    }
    if (windowDestroyed && state().window.window != nullptr)
        endWithoutScreen();
}

} // namespace kit
