#pragma once

#include "pdfRender.h"
#include "process.h"
#include "scratch.h"

#include <string>
#include <vector>

// A 1024 x 768 example program (the sketch; the gallery is windowHeight
// tall) started in a data
// layout of its own under a virtual display, its window found and moved to
// the screen's top-left corner so a capture of the screen lines up with the
// window's pixels.
class GalleryProgram {
  public:
    // binary records into pdfName in its data folder; environment holds
    // NAME=value entries it gets besides the test's own.
    GalleryProgram(std::string binary, std::string pdfName,
                   std::vector<std::string> environment = {}, int windowHeight = height);

    // Starts the program; false (with the reason in failure()) when it or
    // its window did not appear.
    bool start();

    void press(const std::string& key);
    // Moves the pointer to (x, y) in the window.
    void moveMouse(int x, int y);
    // The window as it is on screen now, window pixels top row first.
    Image capture();

    const std::string& failure() const { return reason; }
    // The window's X id, for xdotool.
    const std::string& windowId() const { return window; }
    std::string pdfPath() const { return dataFile(pdfName); }
    // A file the program wrote in its data folder.
    std::string dataFile(const std::string& name) const { return scratch / ("data/" + name); }
    std::string dataDir() const { return scratch / "data"; }

    static constexpr int width = 1024;
    static constexpr int height = 768;
    static const char savedLine[];

    ChildProcess app;
    // The height capture() takes.
    const int windowHeight;

  private:
    std::string binary, pdfName;
    std::vector<std::string> environment;
    ScratchDir scratch;
    std::string window;
    std::string reason;
};
