#include "galleryProgram.h"

#include <algorithm>
#include <chrono>
#include <thread>

const char GalleryProgram::savedLine[] = "PDF Saved...";

namespace {

std::string xdotool(const std::string& args) {
    int status = 0;
    std::string out = runCommand("xdotool " + args + " 2>/dev/null", &status);
    out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
    return status == 0 ? out : std::string();
}

} // namespace

bool GalleryProgram::start() {
    if (!app.start({GALLERY_PATH}, dataLayout(scratch.path()))) {
        reason = "could not start " GALLERY_PATH;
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

Image GalleryProgram::capture() {
    const std::string raw = scratch / "screen.rgb";
    const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "+0+0";
    int status = 0;
    runCommand("import -window root -crop " + geometry + " +repage -depth 8 rgb:" + raw, &status);
    Image image;
    const std::string bytes = readFile(raw);
    if (status != 0 || bytes.size() != static_cast<size_t>(width) * height * 3)
        return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&bytes[3 * i]);
        image.pixels[i] = 0xff000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    return image;
}
