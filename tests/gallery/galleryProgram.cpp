#include "galleryProgram.h"

#include "screenCapture.h"
#include "xdotool.h"

#include <utility>

const char GalleryProgram::savedLine[] = "PDF Saved...";

GalleryProgram::GalleryProgram(std::string binary, std::string pdfName,
                               std::vector<std::string> environment, int windowHeight)
    : windowHeight(windowHeight), binary(std::move(binary)), pdfName(std::move(pdfName)),
      environment(std::move(environment)) {}

bool GalleryProgram::start() {
    // Once the window is mapped the loop runs; keys sent from then on wait
    // in the queue until it takes them.
    window = startWithWindow(app, {binary}, dataLayout(scratch.path()), environment);
    if (window.empty()) {
        reason = "no window appeared: " + app.err();
        return false;
    }
    // Without a window manager the toolkit's "anywhere" puts the window at
    // (-1, -1), one pixel off the screen.
    xdotool("windowmove --sync " + window + " 0 0");
    xdotool("windowfocus --sync " + window);
    xdotool("mousemove --window " + window + " 8 8");
    return true;
}

void GalleryProgram::press(const std::string& key) {
    xdotool("key --window " + window + " " + key);
}

void GalleryProgram::moveMouse(int x, int y) {
    xdotool("mousemove --sync --window " + window + " " + std::to_string(x) + " " +
            std::to_string(y));
}

Image GalleryProgram::capture() {
    return captureScreen(0, 0, width, windowHeight, scratch / "screen.rgb");
}
