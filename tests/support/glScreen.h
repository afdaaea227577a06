#pragma once

#include "pdfRender.h"

// The kit's window, made once per test program: a real GL context on the
// display the test runs on.
int screenWidth();
int screenHeight();

// Starts a frame as the kit's loop does: window-pixel transform, cleared to
// the background.
void beginFrame();

// The frame drawn so far (the back buffer), top row first.
Image captureFrame();
