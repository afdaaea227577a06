#pragma once

#include "pdfRender.h"

#include <string>

// The screen of the display the test runs on, cut to w x h pixels from
// (x, y), read with ImageMagick's import through rawFile; empty when the
// capture failed. Without a window manager a window shows on the screen
// exactly as the program drew it.
Image captureScreen(int x, int y, int w, int h, const std::string& rawFile);
