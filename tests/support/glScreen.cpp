#include "glScreen.h"

#include "ofMain.h"

#include <gtest/gtest.h>

namespace {

const int windowWidth = 320;
const int windowHeight = 240;

class KitWindow : public ::testing::Environment {
  public:
    void SetUp() override { ofSetupOpenGL(&window, windowWidth, windowHeight, OF_WINDOW); }

  private:
    ofAppGlutWindow window;
};

// Registered before main runs, like the kit's window in a real program.
::testing::Environment* const kitWindow = ::testing::AddGlobalTestEnvironment(new KitWindow);

} // namespace

int screenWidth() {
    return windowWidth;
}

int screenHeight() {
    return windowHeight;
}

void beginFrame() {
    // Whatever an earlier test left pending belongs to its own frame.
    ofFlush();
    const float* bg = ofBgColorPtr();
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
    ofSetupScreen();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A new frame starts unclipped, as the loop's do.
    ofNoClip();
}

Image captureFrame() {
    ofFlush();
    glFinish();
    Image out;
    out.width = windowWidth;
    out.height = windowHeight;
    std::vector<unsigned char> rgba(static_cast<size_t>(windowWidth) * windowHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    out.pixels.resize(static_cast<size_t>(windowWidth) * windowHeight);
    for (int y = 0; y < windowHeight; ++y) {
        // OpenGL's first row is the bottom one and Image's is the top, so y 0 reads row 239 of
        // 240. Each pixel is repacked from RGBA bytes to 0xAARRGGBB: opaque red becomes
        // 0xffff0000.
        const unsigned char* row =
            &rgba[static_cast<size_t>(windowHeight - 1 - y) * windowWidth * 4];
        for (int x = 0; x < windowWidth; ++x) {
            const unsigned char* p = row + 4 * x;
            out.pixels[static_cast<size_t>(y) * windowWidth + x] =
                (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    return out;
}
