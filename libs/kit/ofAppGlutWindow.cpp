#include "ofAppGlutWindow.h"

#include "kitState.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofGraphics.h"
#include "windowState.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <unistd.h>

#include <cstdlib>

namespace {

ofBaseApp* runningApp = nullptr;

void updateMouse(int x, int y) {
    runningApp->mouseX = x;
    runningApp->mouseY = y;
}

void onDisplay() {
    const float* bg = ofBgColorPtr();
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
    ofSetupScreen();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    runningApp->draw();
    glutSwapBuffers();
}

void onIdle() {
    runningApp->update();
    glutPostRedisplay();
}

void onReshape(int w, int h) {
    kit::windowState().width = w;
    kit::windowState().height = h;
    runningApp->windowResized(w, h);
}

void onKeyDown(unsigned char key, int x, int y) {
    updateMouse(x, y);
    runningApp->keyPressed(key);
    if (key == OF_KEY_ESC)
        std::exit(0);
}

void onKeyUp(unsigned char key, int x, int y) {
    updateMouse(x, y);
    runningApp->keyReleased(key);
}

void onSpecialDown(int key, int x, int y) {
    updateMouse(x, y);
    runningApp->keyPressed(key | OF_KEY_MODIFIER);
}

void onSpecialUp(int key, int x, int y) {
    updateMouse(x, y);
    runningApp->keyReleased(key | OF_KEY_MODIFIER);
}

void onMouseButton(int button, int state, int x, int y) {
    updateMouse(x, y);
    if (state == GLUT_DOWN) {
        runningApp->mousePressed(x, y, button);
    } else {
        runningApp->mouseReleased(x, y, button);
        runningApp->mouseReleased();
    }
}

void onMouseDrag(int x, int y) {
    updateMouse(x, y);
    runningApp->mouseDragged(x, y, 0);
}

void onMouseMove(int x, int y) {
    updateMouse(x, y);
    runningApp->mouseMoved(x, y);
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
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH);
    glutInitWindowSize(w, h);
    glutCreateWindow("");
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_EXIT);
    publishProcessId();

    windowMode = screenMode;
    if (screenMode == OF_FULLSCREEN) {
        glutFullScreen();
        w = glutGet(GLUT_SCREEN_WIDTH);
        h = glutGet(GLUT_SCREEN_HEIGHT);
    }
    kit::windowState().width = w;
    kit::windowState().height = h;
    kit::initDrawing();
}

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* appPtr) {
    runningApp = appPtr;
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

    runningApp->setup();
    runningApp->update();
    glutMainLoop();
}

int ofAppGlutWindow::getWidth() {
    return kit::windowState().width;
}

int ofAppGlutWindow::getHeight() {
    return kit::windowState().height;
}

int ofAppGlutWindow::getWindowMode() {
    return windowMode;
}

void ofAppGlutWindow::setWindowTitle(const char* title) {
    glutSetWindowTitle(title);
}
