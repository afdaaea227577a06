#pragma once

#include "ofDevice.h"

// The window's own device: the kit's drawing batched into GL (kitBatch.h).
// Not part of the public interface.
namespace kit {

// The most segments a circle gets. A chord of an n-gon strays
// r * (1 - cos(pi / n)) from the true circle: at 1024 that is a hundredth
// of a pixel for a radius of 2048, so more would change no pixel.
const int maxCircleResolution = 1024;

// Draws under the modelview as the batch holds it (currentModelview, read
// when the batch first needs it), so the matrix it is handed is not read;
// the dispatcher hands it the held one as it stands, spending no read of
// GL's the drawing would not make. Likewise its colour and line width are
// the kit's style, which s is. Final, so the dispatcher's calls to it are
// direct ones.
class GlDevice final : public ofBaseDevice {
  public:
    void ellipse(const ofDeviceStyle& s, const float* m, float cx, float cy, float rx,
                 float ry) override;
    void rect(const ofDeviceStyle& s, const float* m, float x, float y, float w, float h) override;
    void line(const ofDeviceStyle& s, const float* m, float x1, float y1, float x2,
              float y2) override;
    void triangle(const ofDeviceStyle& s, const float* m, const float* xy) override;
    void bezier(const ofDeviceStyle& s, const float* m, const float* xy) override;
    void curve(const ofDeviceStyle& s, const float* m, const float* xy) override;
    void shape(const ofDeviceStyle& s, const float* m, const float* xy, const int* ends,
               const bool* closed, int contours) override;
    void bitmapText(const ofDeviceStyle& s, const ofBitmapGlyph* glyphs, int count,
                    const ofBitmapFont& font) override;
    void clear(const float* rgba) override;
    void frameStarted(const float* background, bool cleared) override;

    // Clipping, in the stencil buffer (kitGlClip.cpp).
    void clipRect(const float* m, float x, float y, float w, float h) override;
    void beginClip(bool invert) override;
    void endClip() override;
    void noClip() override;
    void pushClip() override;
    void popClip() override;
    // Images: kitGlDeviceImage.cpp.
    void image(const ofDeviceStyle& s, const float* m, const ofDeviceImage& img, float x, float y,
               float w, float h, float sx, float sy, float sw, float sh) override;
};

// Between beginClip and endClip, when the shapes drawn fill the stencil
// whatever their fill mode, and lines leave it as it is.
bool buildingClip();
// What ofClear does inside a clip: rgba painted where the clip shows.
bool clearInsideClip(const float* rgba);
// A new frame's stencil is cleared: no clip is left.
void clipsCleared();

// Made on first use and never destroyed, like the kit's state: the exit
// handler's drawing may reach it.
inline GlDevice& glDevice() {
    static GlDevice* const device = new GlDevice;
    return *device;
}

} // namespace kit
