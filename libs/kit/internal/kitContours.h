#pragma once

// Polylines and paths drawn as the kit's shapes are. Not part of the public
// interface.
namespace kit {

// Contours of flattened points, as a device's shape takes them (ofDevice.h),
// handed to the window's device and every attached one in the kit's colour
// and line width: filled all together by the non-zero rule when fill, else
// outlined, whatever the fill mode.
void drawContours(const float* xy, const int* ends, const bool* closed, int contours, bool fill);

} // namespace kit
