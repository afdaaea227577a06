#include "ofAppGlutWindow.h"

#include "kitClip.h"
#include "kitDevices.h"
#include "kitDraw.h"
#include "kitState.h"
#include "kitWindowLoss.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

ofBaseApp* runningApp() {
    return kit::state().app.running;
}

// The frame rate is the inverse of the mean time between frames, over all
// frames up to the tenth and then with each new frame weighing a tenth:
// steady, yet following a change within a fraction of a second. Averaging
// times rather than rates keeps a frame drawn right after another (on an
// expose, say) from swinging it far.
const int frameRateWindow = 10;

// Only mouse events move mouseX and mouseY. Key events carry a pointer
// position too, but one sent to the window by another program (a test
// driver, a remote control) carries whatever it was given, often 0 or 1,
// and a sketch following the mouse would jump there on every key.
void updateMouse(int x, int y) {
    runningApp()->mouseX = x;
    runningApp()->mouseY = y;
    kit::InputState& input = kit::state().input;
    input.previousMouseX = input.mouseX;
    input.previousMouseY = input.mouseY;
    input.mouseX = x;
    input.mouseY = y;
}

// The held keys and buttons change before the app hears of them, so a
// callback asking ofGetKeyPressed or ofGetMousePressed sees its own event.
void holdKey(int code, bool down) {
    std::bitset<0x200>& keys = kit::state().input.keysHeld;
    if (code >= 0 && size_t(code) < keys.size())
        keys[size_t(code)] = down;
}

// A character goes up as the modifiers held at its release make it, which
// need not be what it went down as: shift+a goes down as 'A' and, shift
// let go first, up as 'a'; control+a down as 1. Its release lets go of
// each of them.
void releaseCharacter(unsigned char key) {
    holdKey(key, false);
    if (std::isalpha(key)) {
        holdKey(std::toupper(key), false);
        holdKey(std::tolower(key), false);
        holdKey(std::toupper(key) - 'A' + 1, false);
    }
}

// The toolkit's special keys, as keyPressed is handed them: its code plus
// OF_KEY_MODIFIER, but for the keypad's Delete, which is the main block's
// character.
int specialKeyOf(int glutKey) {
    return glutKey == GLUT_KEY_DELETE ? OF_KEY_DEL : glutKey | OF_KEY_MODIFIER;
}

void holdButton(int button, bool down) {
    unsigned& held = kit::state().input.buttonsHeld;
    if (button < 0 || button >= 32)
        return;
    held = down ? held | 1u << button : held & ~(1u << button);
}

void countFrame() {
    kit::LoopState& loop = kit::state().loop;
    const kit::Clock::time_point now = kit::Clock::now();
    if (loop.frameNum > 0) {
        const float seconds = std::chrono::duration<float>(now - loop.lastFrame).count();
        const int weight = std::min(loop.frameNum, frameRateWindow);
        loop.framePeriod += (seconds - loop.framePeriod) / float(weight);
    }
    loop.lastFrame = now;
    ++loop.frameNum;
}

void startFrame() {
    kit::LoopState& loop = kit::state().loop;
    const kit::Clock::time_point now = kit::Clock::now();
    if (loop.frameNum > 0)
        loop.lastFrameTime = std::chrono::duration<float>(now - loop.frameStart).count();
    loop.frameStart = now;
}

void onDisplay() {
    kit::LoopState& loop = kit::state().loop;
    startFrame();
    const float* bg = ofBgColorPtr();
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
    ofSetupScreen();
    kit::viewChanged();
    // Depth and stencil are cleared every frame: drawing over the last
    // frame means its colours, not that its depth should hide what comes
    // next or its translucent strokes' stencil values keep new ones off.
    const bool cleared = kit::state().graphics.bBackgroundAuto || loop.bBufferUndefined;
    if (cleared)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    else
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    kit::stencilCleared();
    loop.bBufferUndefined = false;
    kit::frameStarted(bg, cleared);
    runningApp()->draw();
    kit::clipFrameEnded();
    kit::flushDrawing();
    kit::frameEnded();
    kit::flushDrawing();
    glutSwapBuffers();
    countFrame();
}

// Holds the loop to the frame cap: frames start one period apart, from a
// schedule rather than from the end of the last frame, so the time update
// and draw take does not lower the rate. A loop that falls behind starts
// afresh instead of rushing to catch up.
void waitForFrameSlot() {
    kit::LoopState& loop = kit::state().loop;
    if (loop.targetFrameRate <= 0)
        return;
    kit::Clock::time_point now = kit::Clock::now();
    if (loop.nextFrame > now) {
        std::this_thread::sleep_until(loop.nextFrame);
        now = loop.nextFrame;
    }
    const auto period = std::chrono::duration_cast<kit::Clock::duration>(
        std::chrono::duration<double>(1.0 / loop.targetFrameRate));
    loop.nextFrame = std::max(loop.nextFrame, now) + period;
}

void onIdle() {
    kit::endIfTheWindowWasDestroyed();
    waitForFrameSlot();
    runningApp()->update();
    glutPostRedisplay();
}

void onReshape(int w, int h) {
    kit::state().window.width = w;
    kit::state().window.height = h;
    kit::state().loop.bBufferUndefined = true;
    runningApp()->windowResized(w, h);
}

void onKeyDown(unsigned char key, int, int) {
    holdKey(key, true);
    runningApp()->keyPressed(key);
    if (key == OF_KEY_ESC)
        ofExit(0);
}

void onKeyUp(unsigned char key, int, int) {
    releaseCharacter(key);
    runningApp()->keyReleased(key);
}

void onSpecialDown(int key, int, int) {
    holdKey(specialKeyOf(key), true);
    runningApp()->keyPressed(specialKeyOf(key));
}

void onSpecialUp(int key, int, int) {
    holdKey(specialKeyOf(key), false);
    runningApp()->keyReleased(specialKeyOf(key));
}

// The toolkit reports the wheel as buttons past the three real ones: a
// press for each step, then a release at once. Steps up and right count
// positive.
const int wheelUp = 3, wheelDown = 4, wheelLeft = 5, wheelRight = 6;

void onMouseButton(int button, int state, int x, int y) {
    updateMouse(x, y);
    if (button >= wheelUp && button <= wheelRight) {
        if (state != GLUT_DOWN)
            return;
        const float scrollX = button == wheelRight ? 1.0f : button == wheelLeft ? -1.0f : 0.0f;
        const float scrollY = button == wheelUp ? 1.0f : button == wheelDown ? -1.0f : 0.0f;
        runningApp()->mouseScrolled(x, y, scrollX, scrollY);
        return;
    }
    holdButton(button, state == GLUT_DOWN);
    if (state == GLUT_DOWN) {
        kit::state().window.mouseButton = button;
        runningApp()->mousePressed(x, y, button);
    } else {
        runningApp()->mouseReleased(x, y, button);
        runningApp()->mouseReleased();
    }
}

void onMouseDrag(int x, int y) {
    updateMouse(x, y);
    // The toolkit does not say which button drags; the one pressed last is
    // reported, which is right whenever one button is held.
    runningApp()->mouseDragged(x, y, kit::state().window.mouseButton);
}

void onMouseMove(int x, int y) {
    updateMouse(x, y);
    runningApp()->mouseMoved(x, y);
}

// The window manager's close button ends the program as Escape does;
// left to the toolkit, it would exit with the app's exit() still to run.
void onClose() {
    ofExit(0);
}

// Window managers and desktop tools find a program's windows by this
// property; the toolkit does not set it.
void publishProcessId() {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0)
        return;
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XFlush(display);
}

} // namespace

ofAppGlutWindow::ofAppGlutWindow() : windowMode(OF_WINDOW) {}

ofAppGlutWindow::~ofAppGlutWindow() {}

void ofAppGlutWindow::setupOpenGL(int w, int h, int screenMode) {
    // The program's own command line is not handed to the toolkit.
    int argc = 1;
    char name[] = "of";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    // freeglut destroys the window from its own exit handler, which calls
    // the close callback, which would call exit(0) inside exit(): the
    // process would end with 0 whatever status it was ending with (a
    // failing test's 1 among them). Registered after glutInit, this runs
    // before freeglut's handler and tells ofExit the process is ending already.
    std::atexit([] { kit::state().app.bProcessEnding = true; });
    // The stencil keeps a translucent stroke's own triangles from blending
    // twice where they overlap (kitBatch.cpp).
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(w, h);
    // With no window manager to place it, the toolkit's "anywhere" puts a
    // window at (-1, -1), a pixel off the screen's corner: it goes to the
    // corner itself. (Centred, the toolkit stopped drawing it once it left
    // full screen.)
    glutInitWindowPosition(0, 0);
    glutCreateWindow("");
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_EXIT);
    glutCloseFunc(onClose);
    publishProcessId();
    kit::endWhenTheWindowIsLost();

    windowMode = screenMode;
    if (screenMode == OF_FULLSCREEN) {
        glutFullScreen();
        w = glutGet(GLUT_SCREEN_WIDTH);
        h = glutGet(GLUT_SCREEN_HEIGHT);
    }
    kit::state().window.width = w;
    kit::state().window.height = h;
    kit::initDrawing();
}

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* appPtr) {
    kit::state().app.running = appPtr;
    glutDisplayFunc(onDisplay);
    glutIdleFunc(onIdle);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyDown);
    glutKeyboardUpFunc(onKeyUp);
    glutSpecialFunc(onSpecialDown);
    glutSpecialUpFunc(onSpecialUp);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMouseDrag);
    glutPassiveMotionFunc(onMouseMove);

    appPtr->setup();
    appPtr->update();
    glutMainLoop();
}

int ofAppGlutWindow::getWidth() {
    return kit::state().window.width;
}

int ofAppGlutWindow::getHeight() {
    return kit::state().window.height;
}

int ofAppGlutWindow::getWindowMode() {
    return windowMode;
}

void ofAppGlutWindow::setWindowTitle(const char* title) {
    glutSetWindowTitle(title);
}

void ofAppGlutWindow::setWindowShape(int w, int h) {
    glutReshapeWindow(w, h);
}

void ofAppGlutWindow::setFullscreen(bool fullscreen) {
    if (fullscreen)
        glutFullScreen();
    else
        glutLeaveFullScreen();
    windowMode = fullscreen ? OF_FULLSCREEN : OF_WINDOW;
}

void ofAppGlutWindow::toggleFullscreen() {
    setFullscreen(windowMode != OF_FULLSCREEN);
}

void ofAppGlutWindow::hideCursor() {
    glutSetCursor(GLUT_CURSOR_NONE);
}

void ofAppGlutWindow::showCursor() {
    glutSetCursor(GLUT_CURSOR_INHERIT);
}
