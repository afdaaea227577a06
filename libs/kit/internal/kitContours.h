#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Polylines and paths drawn as the kit's shapes are. Not part of the public
// interface.
namespace kit {

// The points, ends and closing flags of the contours about to be drawn, in
// the form a device's shape takes them (ofDevice.h). One set for the kit,
// cleared rather than freed, so that once the largest has been drawn,
// drawing polylines and paths stops allocating.
struct Contours {
    std::vector<float> xy;
    std::vector<int> ends;

    void clear();
    // Ends the contour whose points were added since the last, closed or
    // not.
    void endContour(bool closed);
    int count() const { return int(ends.size()); }
    const bool* closedFlags() const { return closed.get(); }

  private:
    // bools rather than a vector of bool, which packs them into bits.
    std::unique_ptr<bool[]> closed;
    std::size_t closedRoom = 0;
};

Contours& contoursToDraw();

// The contours handed to the window's device and every attached one in the
// kit's colour and line width: filled all together by the non-zero rule
// when fill, else outlined, whatever the fill mode.
void drawContours(const Contours& contours, bool fill);

} // namespace kit
