/*
 * Gathers points into contours, each closed off by endContour with its flag, and passes them all
 * to a device in one shape call.
 */
#include "kitContours.h"

#include "kitDevices.h"

#include <algorithm>

namespace kit {

void Contours::clear() {
    xy.clear();
    // The closed flags keep their room and are overwritten by later contours.
    ends.clear();
}

void Contours::endContour(bool isClosed) {
    const std::size_t contour = ends.size();
    if (contour == closedRoom) {
        // With 16 flags full, the next contour makes room for 32.
        const std::size_t room = std::max<std::size_t>(16, 2 * contour);
        std::unique_ptr<bool[]> grown(new bool[room]);
        std::copy(closed.get(), closed.get() + contour, grown.get());
        closed = std::move(grown);
        closedRoom = room;
    }
    closed[contour] = isClosed;
    // Counted in points, not floats: 8 floats in xy give 4.
    ends.push_back(int(xy.size() / 2));
}

Contours& contoursToDraw() {
    // Made on first use and never destroyed, like the kit's state: the exit
    // handler's drawing may reach it.
    static Contours* const contours = new Contours;
    return *contours;
}

void drawContours(const Contours& contours, bool fill) {
    const int count = contours.count();
    if (count <= 0)
        return;
    // A copy, so setting bFill leaves the shared style alone.
    ofDeviceStyle style = state().graphics.style;
    style.bFill = fill;
    const float* xy = contours.xy.data();
    const int* ends = contours.ends.data();
    const bool* closed = contours.closedFlags();
    dispatch(
        [&](auto& device, const float* m) { device.shape(style, m, xy, ends, closed, count); });
}

} // namespace kit
