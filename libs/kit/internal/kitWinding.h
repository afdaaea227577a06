#pragma once

#include <vector>

// Fills by the rules other than non-zero, for devices that fill by non-zero
// alone. Not part of the public interface.
namespace kit {

// The region the contours at xy (contour i ending at ends[i], as a device's
// shape takes them) cover under the winding rule mode (an
// ofPolyWindingMode), as closed contours that cover the same region by the
// non-zero rule: outer ones wound with positive area, holes against them.
// Replaces what outXY and outEnds held. Points that are not finite are left
// out of their contour.
void nonZeroFill(const float* xy, const int* ends, int contours, int mode,
                 std::vector<float>& outXY, std::vector<int>& outEnds);

} // namespace kit
