#pragma once

#include "ofDevice.h"

// Images handed to the devices, and their textures in the window. Not part
// of the public interface.
namespace kit {

// The part sw x sh from (sx, sy) of img drawn over w x h at (x, y), in the
// rectangle mode, to every device: nothing when a number is not finite, a
// size is 0 or the part misses the image, which it is cut to.
void drawImage(const ofDeviceImage& img, float x, float y, float w, float h, float sx, float sy,
               float sw, float sh);

// The window's texture of img, uploaded at its first use and kept for its
// id until releaseImageTexture; 0 when it cannot be made (no screen, or an
// image larger than GL's textures). Its filters are img.smooth's.
unsigned int imageTexture(const ofDeviceImage& img);

// Frees the texture made for id, if any: deleted once the batch's quads
// of it are drawn, on the thread its context is current on, else at that
// context's next image; only forgotten once the screen is gone, the
// context having taken it along. Safe on any thread.
void releaseImageTexture(unsigned long long id);

} // namespace kit
