#include "kitBatch.h"
#include "kitGlDevice.h"
#include "kitImage.h"

// The window's images: a quad of the image's texture, queued in the batch
// under the modelview, its corners' texture coordinates the part's.
namespace kit {

void GlDevice::image(const ofDeviceStyle&, const float*, const ofDeviceImage& img, float x, float y,
                     float w, float h, float sx, float sy, float sw, float sh) {
    // An image is no shape: it adds nothing to a clip being made.
    if (buildingClip())
        return;
    const GLuint texture = imageTexture(img);
    if (texture == 0)
        return;
    const float xy[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    const float s0 = sx / float(img.width), s1 = (sx + sw) / float(img.width);
    const float t0 = sy / float(img.height), t1 = (sy + sh) / float(img.height);
    const float st[8] = {s0, t0, s1, t0, s1, t1, s0, t1};
    addImageQuad(xy, st, texture, img.smooth);
}

} // namespace kit
