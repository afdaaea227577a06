#include "kitImage.h"

#include "kitBatch.h"
#include "kitDevices.h"
#include "kitState.h"
#include "ofConstants.h"

#include <GL/glx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct Texture {
    GLuint name = 0;
    // The context it was made in: a window lost, or made again, takes its
    // textures with it.
    GLXContext context = nullptr;
};

// The textures made, by image id, and those released on a thread without
// their context, deleted at the next use of that context. An image may be
// destroyed on any thread (one that loaded it, say), so both are kept
// under a lock. On the heap and never deleted, as the kit's state: an image
// destroyed by the exit handler, after the statics, still finds them.
struct Textures {
    std::mutex lock;
    std::unordered_map<unsigned long long, Texture> made;
    std::vector<Texture> released;
};

Textures& textures() {
    static auto* const all = new Textures;
    return *all;
}

// Deletes what was released elsewhere for this context; under the lock.
void deleteReleased(Textures& all, GLXContext context) {
    for (size_t i = 0; i < all.released.size();) {
        Texture& t = all.released[i];
        if (t.context != context) {
            ++i;
            continue;
        }
        kit::deleteImageTexture(t.name);
        t = all.released.back();
        all.released.pop_back();
    }
}

// Images GL cannot hold, said once each.
bool tooLarge(const ofDeviceImage& img) {
    static GLint largest = 0;
    static unsigned long long lastSaid = 0;
    if (largest == 0)
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (img.width <= largest && img.height <= largest)
        return false;
    if (lastSaid != img.id) {
        std::fprintf(stderr,
                     "ofImage: an image of %d x %d pixels is larger than the window's textures "
                     "(%d a side): not drawn in the window\n",
                     img.width, img.height, int(largest));
        lastSaid = img.id;
    }
    return true;
}

GLuint upload(const ofDeviceImage& img) {
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        return 0;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, name);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Smaller levels made with it, so an image drawn smaller than its
    // pixels is averaged, as cairo's filter averages it in the file, not
    // sampled at scattered texels.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.pixels);
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    return name;
}

bool finite(float v) {
    return std::isfinite(v);
}

} // namespace

namespace kit {

unsigned int imageTexture(const ofDeviceImage& img) {
    if (!hasScreen() || img.pixels == nullptr || img.id == 0)
        return 0;
    const GLXContext context = glXGetCurrentContext();
    Textures& all = textures();
    std::lock_guard<std::mutex> hold(all.lock);
    if (!all.released.empty())
        deleteReleased(all, context);
    auto found = all.made.find(img.id);
    if (found != all.made.end()) {
        if (found->second.context == context)
            return found->second.name;
        all.made.erase(found);
    }
    if (tooLarge(img))
        return 0;
    const GLuint name = upload(img);
    if (name != 0)
        all.made[img.id] = Texture{name, context};
    return name;
}

void releaseImageTexture(unsigned long long id) {
    Textures& all = textures();
    std::lock_guard<std::mutex> hold(all.lock);
    auto found = all.made.find(id);
    if (found == all.made.end())
        return;
    const Texture texture = found->second;
    all.made.erase(found);
    // With no screen the context is gone, and its textures with it.
    if (!hasScreen())
        return;
    if (glXGetCurrentContext() != texture.context) {
        all.released.push_back(texture);
        return;
    }
    deleteImageTexture(texture.name);
}

void drawImage(const ofDeviceImage& img, float x, float y, float w, float h, float sx, float sy,
               float sw, float sh) {
    if (img.pixels == nullptr || img.width <= 0 || img.height <= 0)
        return;
    if (!(finite(x) && finite(y) && finite(w) && finite(h) && finite(sx) && finite(sy) &&
          finite(sw) && finite(sh)) ||
        w == 0.0f || h == 0.0f || !(sw > 0.0f) || !(sh > 0.0f))
        return;
    const Style& style = state().graphics.style;
    if (style.rectMode == OF_RECTMODE_CENTER) {
        x -= 0.5f * w;
        y -= 0.5f * h;
    }
    // The part cut to the image, and the drawing with it, in proportion.
    const float x0 = std::max(sx, 0.0f), x1 = std::min(sx + sw, float(img.width));
    const float y0 = std::max(sy, 0.0f), y1 = std::min(sy + sh, float(img.height));
    if (!(x1 > x0 && y1 > y0))
        return;
    const float kx = w / sw, ky = h / sh;
    x += (x0 - sx) * kx;
    y += (y0 - sy) * ky;
    w = (x1 - x0) * kx;
    h = (y1 - y0) * ky;
    dispatch([&](auto& device, const float* m) {
        device.image(style, m, img, x, y, w, h, x0, y0, x1 - x0, y1 - y0);
    });
}

} // namespace kit
