#pragma once

// State the kit's own sources share; not part of the public interface.
namespace kit {

struct GraphicsState {
    bool bFill = true;
    int rectMode = 0; // OF_RECTMODE_CORNER
    float bgColor[4] = {200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
};

GraphicsState& graphicsState();

// Called once the GL context exists: client state the drawing functions
// rely on being on.
void initDrawing();

} // namespace kit
