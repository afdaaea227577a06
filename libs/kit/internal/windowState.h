#pragma once

#include <chrono>

class ofAppBaseWindow;

namespace kit {

struct WindowState {
    ofAppBaseWindow* window = nullptr;
    int width = 0;
    int height = 0;
    // The button of the last press, which the toolkit's drags leave out.
    int mouseButton = 0;
};

WindowState& windowState();

using Clock = std::chrono::steady_clock;

// The loop's clock and frame bookkeeping.
struct LoopState {
    Clock::time_point start = Clock::now();
    int frameNum = 0;
    // Smoothed seconds between frames; 0 until there are two.
    float framePeriod = 0.0f;
    Clock::time_point lastFrame;
    // The frame cap: frames per second (0: none) and when the next frame
    // may start.
    int targetFrameRate = 0;
    Clock::time_point nextFrame;
    // The back buffer holds nothing the sketch drew until the first frame,
    // and after a resize, so those are cleared even with the background
    // left to the sketch.
    bool bBufferUndefined = true;
};

LoopState& loopState();

} // namespace kit
