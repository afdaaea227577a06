#pragma once

#include "ofDevice.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// What a device was handed by one call of the kit: the call's name, its
// style and modelview (where it carries them), and its numbers, as the
// kit's device interface describes them.
struct DeviceCall {
    std::string kind; // ellipse, rect, line, triangle, bezier, curve, shape,
                      // bitmapText, clear, frameStarted, image
    ofDeviceStyle style;
    std::array<float, 16> m{};
    // The coordinates, the clear colour or the background.
    std::vector<float> values;
    // A shape's contours.
    std::vector<int> ends;
    std::vector<bool> closed;
    // Bitmap text.
    std::vector<ofBitmapGlyph> glyphs;
    ofBitmapFont font;
    bool cleared = false;
    // An image: what the device was handed of it (its pixels' pointer
    // valid only during the call).
    ofDeviceImage image;
};

// A device of the test's own, using the kit's public interface as a
// recorder would: it keeps every call it is handed, then calls onCall.
class LoggingDevice : public ofBaseDevice {
  public:
    std::vector<DeviceCall> calls;
    std::function<void(const DeviceCall&)> onCall;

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
    // Values: x, y, w, h, sx, sy, sw, sh.
    void image(const ofDeviceStyle& s, const float* m, const ofDeviceImage& img, float x, float y,
               float w, float h, float sx, float sy, float sw, float sh) override;

  private:
    void keep(DeviceCall call);
};

// Every kind of kit drawing call, each after the style and transform calls
// that set up what it is drawn with, and what a device must be handed for
// it. Run in order from the first, each case makes exactly one device call.
struct KitCallCase {
    const char* what;
    std::function<void()> draw;
    DeviceCall expected;
};
std::vector<KitCallCase> kitCallTable();

// Checks got against the case's expectation (matrices to single precision).
void expectCall(const DeviceCall& got, const KitCallCase& c);
