#pragma once

#include <random>

// State the kit's own sources share; not part of the public interface.
//
// Every member is trivially destructible on purpose: the app is deleted
// from an exit handler, which runs after the destructors of statics made
// later than it was registered, and its exit() or destructor may still
// draw or pop a style.
namespace kit {

// What ofPushStyle saves and ofPopStyle puts back. The GL side of each
// member (colour, line width, blending) is set the moment it changes, so
// raw GL calls see it; the rest is read by the kit's drawing functions.
struct Style {
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // GL's initial current colour
    bool bFill = true;
    float lineWidth = 1.0f;
    int rectMode = 0; // OF_RECTMODE_CORNER
    bool bBlending = false;
    int circleResolution = 72;
};

// Deep enough for styles nested in helpers nested in a sketch's draw, and a
// fixed array, so pushing never allocates.
const int maxStyleDepth = 32;

struct GraphicsState {
    Style style;
    Style savedStyles[maxStyleDepth];
    int styleDepth = 0; // pushes not yet popped, saved or not
    bool bWarnedStyleDepth = false;
    float bgColor[4] = {200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    bool bBackgroundAuto = true;
};

GraphicsState& graphicsState();

// Called once the GL context exists: client state the drawing functions
// rely on being on.
void initDrawing();

// The generator behind ofRandom and friends. The kit's own, so a library
// calling rand() cannot shift a sequence a sketch seeded for repeatability.
std::mt19937& randomEngine();

} // namespace kit
