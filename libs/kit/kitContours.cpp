#include "kitContours.h"

#include "kitDevices.h"

namespace kit {

void drawContours(const float* xy, const int* ends, const bool* closed, int contours, bool fill) {
    if (contours <= 0)
        return;
    ofDeviceStyle style = state().graphics.style;
    style.bFill = fill;
    dispatch(
        [&](auto& device, const float* m) { device.shape(style, m, xy, ends, closed, contours); });
}

} // namespace kit
