#include "galleryProgram.h"

#include "screenCapture.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

const char GalleryProgram::savedLine[] = "PDF Saved...";

namespace {

std::string xdotool(const std::string& args) {
    int status = 0;
    std::string out = runCommand("xdotool " + args + " 2>/dev/null", &status);
    out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
    return status == 0 ? out : std::string();
}

} // namespace

GalleryProgram::GalleryProgram(std::string binary, std::string pdfName,
                               std::vector<std::string> environment)
    : binary(std::move(binary)), pdfName(std::move(pdfName)), environment(std::move(environment)) {}

bool GalleryProgram::start() {
    if (!app.start({binary}, dataLayout(scratch.path()), environment)) {
        reason = "could not start " + binary;
        return false;
    }
    window = xdotool("search --sync --onlyvisible --pid " + std::to_string(app.pid()));
    if (window.empty()) {
        reason = "no window appeared: " + app.err();
        return false;
    }
    // Without a window manager the toolkit's "anywhere" puts the window at
    // (-1, -1), one pixel off the screen.
    xdotool("windowmove --sync " + window + " 0 0");
    xdotool("windowfocus --sync " + window);
    xdotool("mousemove --window " + window + " 8 8");
    // Let the first frames draw before keys arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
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
    return captureScreen(0, 0, width, height, scratch / "screen.rgb");
}
