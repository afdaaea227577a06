#pragma once

#include "pdfRender.h"
#include "process.h"
#include "scratch.h"

#include <string>

// The gallery program started in a data layout of its own under a virtual
// display, its window found and moved to the screen's top-left corner so
// a capture of the screen lines up with the window's pixels.
class GalleryProgram {
  public:
    // Starts the program; false (with the reason in failure()) when it or
    // its window did not appear.
    bool start();

    void press(const std::string& key);
    // The window as it is on screen now, window pixels top row first.
    Image capture();

    const std::string& failure() const { return reason; }
    std::string pdfPath() const { return scratch / "data/gallery.pdf"; }
    std::string dataDir() const { return scratch / "data"; }

    static constexpr int width = 1024;
    static constexpr int height = 768;
    static const char savedLine[];

    ChildProcess app;

  private:
    ScratchDir scratch;
    std::string window;
    std::string reason;
};
