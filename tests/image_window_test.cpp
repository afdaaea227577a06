// ofImage in the kit's window, by the pixels read back from a real GL
// context: drawn where and as large as asked, a part of it, tinted,
// blended or not, crisp or smooth, in the batch's order among shapes,
// under the transform; nothing drawn for sizes that are none; the window
// grabbed and saved; one texture an image, freed with it.

#include "deviceLog.h"
#include "glScreen.h"
#include "kitImage.h"
#include "scratch.h"

#include "ofMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

uint32_t rgbAt(const Image& frame, int x, int y) {
    return frame.at(x, y) & 0xffffff;
}

uint32_t rgbOf(const ofColor& c) {
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

// Each pixel a colour of its own, so a pixel drawn from the wrong texel
// shows.
ofImage distinct(int width, int height, ofImageType type = OF_IMAGE_COLOR) {
    ofPixels pixels;
    pixels.allocate(width, height, type);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setColor(x, y, ofColor(40 * x + 15, 50 * y + 10, 255 - 30 * (x + y), 255));
    ofImage image;
    image.setFromPixels(pixels);
    return image;
}

Image framed(const std::function<void()>& draw) {
    beginFrame();
    ofSetColor(255, 255, 255);
    ofFill();
    ofDisableAlphaBlending();
    ofSetRectMode(OF_RECTMODE_CORNER);
    draw();
    return captureFrame();
}

// Every pixel of the image, scaled by a whole number, is a square of its
// colour at (x, y) in the window.
void expectSquares(const Image& frame, const ofImage& image, int x, int y, int scale) {
    for (int sy = 0; sy < image.getHeight(); ++sy)
        for (int sx = 0; sx < image.getWidth(); ++sx) {
            const uint32_t want = rgbOf(image.getPixels().getColor(sx, sy));
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    ASSERT_EQ(rgbAt(frame, x + sx * scale + dx, y + sy * scale + dy), want)
                        << "source pixel " << sx << "," << sy << " at " << dx << "," << dy;
        }
}

TEST(ImageInTheWindow, DrawnPixelForPixelAndEachSourcePixelACrispSquareWhenNearest) {
    const ofImage image = distinct(6, 5);
    const Image oneToOne = framed([&] { image.draw(10, 20); });
    expectSquares(oneToOne, image, 10, 20, 1);
    // Outside it, the background.
    EXPECT_EQ(rgbAt(oneToOne, 9, 20), rgbAt(oneToOne, 100, 100));
    EXPECT_EQ(rgbAt(oneToOne, 16, 25), rgbAt(oneToOne, 100, 100));

    ofImage pixelArt = distinct(6, 5);
    pixelArt.getTexture().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    expectSquares(framed([&] { pixelArt.draw(30, 40, 6 * 7, 5 * 7); }), pixelArt, 30, 40, 7);

    // Linear, the same draw blends neighbours: colours no source pixel has.
    ofImage smooth = distinct(6, 5);
    const Image blended = framed([&] { smooth.draw(30, 40, 6 * 7, 5 * 7); });
    std::vector<uint32_t> sources;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            sources.push_back(rgbOf(smooth.getPixels().getColor(x, y)));
    int between = 0;
    for (int y = 40; y < 40 + 35; ++y)
        for (int x = 30; x < 30 + 42; ++x)
            between +=
                std::find(sources.begin(), sources.end(), rgbAt(blended, x, y)) == sources.end();
    EXPECT_GT(between, 42 * 35 / 3);
}

// A checkerboard of single pixels drawn at a seventh of its size (so the
// window's pixel centres fall anywhere among the image's): smooth, each
// window pixel about the mean of those it covers, as cairo's filter makes
// it in the file; nearest, one of them.
TEST(ImageInTheWindow, DrawnSmallerSmoothIsAveragedAndNearestPicksPixels) {
    ofPixels board;
    board.allocate(64, 64, OF_IMAGE_COLOR);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            board.setColor(x, y, (x + y) % 2 ? ofColor(255, 255, 255) : ofColor(0, 0, 0));
    ofImage smooth, nearest;
    smooth.setFromPixels(board);
    nearest.setFromPixels(board);
    nearest.getTexture().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    const Image frame = framed([&] {
        smooth.draw(10, 10, 9, 9);
        nearest.draw(30, 10, 9, 9);
    });
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const int grey = int(rgbAt(frame, 10 + x, 10 + y) & 255);
            EXPECT_NEAR(grey, 128, 8) << x << "," << y;
            const uint32_t picked = rgbAt(frame, 30 + x, 10 + y);
            EXPECT_TRUE(picked == 0u || picked == 0xffffffu) << std::hex << picked;
        }
}

TEST(ImageInTheWindow, APartIsTheSourcePixelsItCovers) {
    ofImage image = distinct(6, 5);
    image.getTexture().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    const Image frame = framed([&] { image.drawSubsection(50, 60, 3 * 4, 2 * 4, 2, 1, 3, 2); });
    ofImage part = image;
    part.crop(2, 1, 3, 2);
    expectSquares(frame, part, 50, 60, 4);
    EXPECT_EQ(rgbAt(frame, 50 + 12, 60), rgbAt(frame, 200, 200));
    EXPECT_EQ(rgbAt(frame, 50, 60 + 8), rgbAt(frame, 200, 200));

    // A part reaching past the image is cut to it, the drawing with it.
    const Image cut = framed([&] { image.drawSubsection(50, 60, 8 * 4, 2 * 4, 2, 1, 8, 2); });
    part = image;
    part.crop(2, 1, 4, 2);
    expectSquares(cut, part, 50, 60, 4);
    EXPECT_EQ(rgbAt(cut, 50 + 16, 60), rgbAt(cut, 200, 200));

    // Centred in the centre rectangle mode.
    const Image centred = framed([&] {
        ofSetRectMode(OF_RECTMODE_CENTER);
        image.draw(100, 100, 24, 20);
    });
    ofImage scaled = image;
    expectSquares(centred, scaled, 88, 90, 4);
}

TEST(ImageInTheWindow, TintedByTheColourAndBlendedOnlyWhenBlendingIsOn) {
    ofPixels pixels;
    pixels.allocate(2, 1, OF_IMAGE_COLOR_ALPHA);
    pixels.setColor(0, 0, ofColor(200, 100, 50, 255));
    pixels.setColor(1, 0, ofColor(255, 0, 0, 128));
    ofImage image;
    image.setFromPixels(pixels);
    image.getTexture().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    const auto over = [&](bool blending, const ofColor& tint) {
        return framed([&] {
            ofSetColor(0, 0, 255);
            ofDrawRectangle(0, 0, 100, 100);
            blending ? ofEnableAlphaBlending() : ofDisableAlphaBlending();
            ofSetColor(tint);
            image.draw(10, 10, 20, 10);
        });
    };
    const auto close = [](uint32_t got, int r, int g, int b) {
        const int gr = int(got >> 16), gg = int(got >> 8 & 255), gb = int(got & 255);
        return std::abs(gr - r) <= 1 && std::abs(gg - g) <= 1 && std::abs(gb - b) <= 1;
    };
    Image frame = over(false, ofColor(255, 255, 255));
    EXPECT_EQ(rgbAt(frame, 12, 12), 0xc86432u);
    EXPECT_EQ(rgbAt(frame, 25, 12), 0xff0000u) << "blending off: replaced, alpha and all";
    frame = over(true, ofColor(255, 255, 255));
    EXPECT_EQ(rgbAt(frame, 12, 12), 0xc86432u);
    EXPECT_TRUE(close(rgbAt(frame, 25, 12), 128, 0, 127)) << std::hex << rgbAt(frame, 25, 12);
    // The colour multiplies every component, alpha too.
    frame = over(true, ofColor(255, 0, 255, 128));
    EXPECT_TRUE(close(rgbAt(frame, 12, 12), 100, 0, 152)) << std::hex << rgbAt(frame, 12, 12);
    EXPECT_TRUE(close(rgbAt(frame, 25, 12), 64, 0, 191)) << std::hex << rgbAt(frame, 25, 12);
    frame = over(false, ofColor(128, 255, 0));
    EXPECT_TRUE(close(rgbAt(frame, 12, 12), 100, 100, 0)) << std::hex << rgbAt(frame, 12, 12);
}

// Images and shapes alternate over the same pixels: each lands over what
// was drawn before it, as the calls came, however the batch queues them.
TEST(ImageInTheWindow, KeepsItsPlaceAmongShapesAndOtherImages) {
    ofImage red, green;
    ofPixels pixels;
    pixels.allocate(1, 1, OF_IMAGE_COLOR);
    pixels.setColor(0, 0, ofColor(255, 0, 0));
    red.setFromPixels(pixels);
    pixels.setColor(0, 0, ofColor(0, 255, 0));
    green.setFromPixels(pixels);
    const Image frame = framed([&] {
        for (int i = 0; i < 20; ++i) {
            const float x = 10.0f + 12 * i;
            ofSetColor(0, 0, 255);
            ofDrawRectangle(x, 10, 30, 30); // A blue square
            ofSetColor(255, 255, 255);
            red.draw(x + 5, 15, 30, 30);    // under a red one
            green.draw(x + 10, 20, 30, 30); // under a green one
            ofSetColor(255, 255, 0);
            ofDrawCircle(x + 30, 45, 6); // under a yellow circle
        }
        // and one draw ending over all the rest.
        ofSetColor(255, 255, 255);
        red.draw(0, 60, 300, 10);
        ofSetColor(0, 0, 0);
        ofDrawRectangle(100, 55, 10, 20);
    });
    // The last square's corners show which came last.
    const float x = 10.0f + 12 * 19;
    EXPECT_EQ(rgbAt(frame, int(x) + 1, 11), 0x0000ffu);
    EXPECT_EQ(rgbAt(frame, int(x) + 6, 16), 0xff0000u);
    EXPECT_EQ(rgbAt(frame, int(x) + 12, 22), 0x00ff00u);
    EXPECT_EQ(rgbAt(frame, int(x) + 30, 45), 0xffff00u);
    // Each earlier group under the next one's blue square.
    EXPECT_EQ(rgbAt(frame, 10 + 12 + 2, 38), 0x0000ffu);
    EXPECT_EQ(rgbAt(frame, 50, 65), 0xff0000u);
    EXPECT_EQ(rgbAt(frame, 105, 65), 0x000000u);
    EXPECT_EQ(rgbAt(frame, 105, 57), 0x000000u);
}

TEST(ImageInTheWindow, TurnedAndMovedByTheTransform) {
    ofImage image = distinct(4, 3);
    image.getTexture().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    const Image frame = framed([&] {
        ofTranslate(100, 50);
        ofRotate(90); // clockwise on screen: x goes down, y goes left
        image.draw(0, 0, 40, 30);
    });
    for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            EXPECT_EQ(rgbAt(frame, 100 - 10 * sy - 5, 50 + 10 * sx + 5),
                      rgbOf(image.getPixels().getColor(sx, sy)))
                << sx << "," << sy;
}

// Clipped as shapes are; drawn while a clip is made, neither drawn nor
// part of it.
TEST(ImageInTheWindow, ClippedAsShapesAreAndAddingNothingToAClip) {
    ofImage image = distinct(4, 4);
    image.getTexture().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    const Image frame = framed([&] {
        ofClipRect(20, 20, 10, 10);
        image.draw(10, 10, 40, 40);
        ofNoClip();
        ofBeginClip();
        image.draw(100, 10, 40, 40);
        ofDrawRectangle(150, 10, 40, 40);
        ofEndClip();
        image.draw(100, 10, 90, 40);
        ofNoClip();
    });
    const uint32_t background = rgbAt(frame, 300, 200);
    const auto source = [&](int x, int y) { return rgbOf(image.getPixels().getColor(x, y)); };
    EXPECT_EQ(rgbAt(frame, 15, 15), background);
    EXPECT_EQ(rgbAt(frame, 25, 25), source(1, 1));
    EXPECT_EQ(rgbAt(frame, 35, 35), background);
    EXPECT_EQ(rgbAt(frame, 120, 30), background);
    EXPECT_EQ(rgbAt(frame, 160, 30), source(2, 2));
    EXPECT_EQ(rgbAt(frame, 185, 45), source(3, 3));
}

TEST(ImageInTheWindow, SizesThatAreNoneDrawNothingAndReachNoDevice) {
    const ofImage image = distinct(3, 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Image before = framed([] {});
    LoggingDevice device;
    ofAttachDevice(&device);
    const Image after = framed([&] {
        image.draw(10, 10, 0, 20);
        image.draw(10, 10, 20, 0);
        image.draw(10, 10, nan, 20);
        image.draw(nan, 10, 20, 20);
        image.draw(10, 10, inf, 20);
        image.drawSubsection(10, 10, 20, 20, 0, 0, 0, 3);
        image.drawSubsection(10, 10, 20, 20, 0, 0, -3, 3);
        image.drawSubsection(10, 10, 20, 20, 5, 0, 3, 3); // past the image
        image.drawSubsection(10, 10, 20, 20, 0, nan, 3, 3);
        ofImage().draw(10, 10, 20, 20);
    });
    ofDetachDevice(&device);
    EXPECT_EQ(after.pixels, before.pixels);
    EXPECT_TRUE(device.calls.empty());
}

TEST(ImageInTheWindow, GrabbedAndSavedAsTheWindowShowsIt) {
    const ofImage image = distinct(6, 5);
    const auto scene = [&] {
        ofSetColor(255, 128, 0);
        ofDrawCircle(160, 120, 90);
        ofSetColor(255, 255, 255);
        image.draw(20, 30, 60, 50);
    };
    const Image frame = framed(scene);
    // The batch still holds the drawing when it is grabbed.
    ofImage grabbed;
    beginFrame();
    ofDisableAlphaBlending();
    scene();
    grabbed.grabScreen(10, 20, 100, 50);
    ASSERT_EQ(grabbed.getWidth(), 100);
    ASSERT_EQ(grabbed.getHeight(), 50);
    EXPECT_EQ(grabbed.getImageType(), OF_IMAGE_COLOR);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(rgbOf(grabbed.getPixels().getColor(x, y)), rgbAt(frame, 10 + x, 20 + y))
                << x << "," << y;
    // Cut to the window.
    grabbed.grabScreen(screenWidth() - 10, -5, 50, 20);
    EXPECT_EQ(grabbed.getWidth(), 10);
    EXPECT_EQ(grabbed.getHeight(), 15);

    ScratchDir dir;
    ofDisableDataPath();
    ASSERT_TRUE(ofSaveScreen(dir / "screen.png"));
    ofImage saved;
    ASSERT_TRUE(saved.load(dir / "screen.png"));
    ofEnableDataPath();
    ASSERT_EQ(saved.getWidth(), screenWidth());
    ASSERT_EQ(saved.getHeight(), screenHeight());
    for (int y = 0; y < screenHeight(); ++y)
        for (int x = 0; x < screenWidth(); ++x)
            ASSERT_EQ(rgbOf(saved.getPixels().getColor(x, y)), rgbAt(frame, x, y)) << x << "," << y;
}

TEST(ImageInTheWindow, OneTextureAnImageUploadedOnceAndFreedWithIt) {
    GLuint first = 0, second = 0;
    {
        ofImage image = distinct(4, 4);
        framed([&] {
            image.draw(0, 0);
            image.draw(10, 0);
        });
        first = kit::imageTexture(image.getDeviceImage());
        ASSERT_NE(first, 0u);
        EXPECT_TRUE(glIsTexture(first));
        framed([&] { image.draw(0, 0); });
        EXPECT_EQ(kit::imageTexture(image.getDeviceImage()), first);

        // New pixels, a new texture in place of the old.
        image.getPixels().setColor(0, 0, ofColor(1, 2, 3));
        image.update();
        EXPECT_FALSE(glIsTexture(first));
        const Image frame = framed([&] { image.draw(0, 0); });
        EXPECT_EQ(rgbAt(frame, 0, 0), 0x010203u);
        second = kit::imageTexture(image.getDeviceImage());
        EXPECT_TRUE(glIsTexture(second));

        // Destroyed with its quads still in the batch: they are drawn first.
        beginFrame();
        ofSetColor(255, 255, 255);
        image.draw(50, 50, 8, 8);
    }
    const Image frame = captureFrame();
    EXPECT_EQ(rgbAt(frame, 50, 50), 0x010203u);
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ImageInTheWindow, ATextureReleasedOnAnotherThreadIsDeletedAtTheNextImage) {
    auto image = std::make_unique<ofImage>(distinct(2, 2));
    framed([&] { image->draw(0, 0); });
    const GLuint name = kit::imageTexture(image->getDeviceImage());
    ASSERT_TRUE(glIsTexture(name));
    // That thread has no GL context to delete it in.
    std::thread([&] { image.reset(); }).join();
    EXPECT_TRUE(glIsTexture(name));
    const ofImage next = distinct(1, 1);
    framed([&] { next.draw(0, 0); });
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ImageInTheWindow, AnImageLargerThanGlsTexturesIsSaidOnceAndStillHandedToDevices) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ASSERT_LT(largest, ofImageMaxSide);
    ofPixels pixels;
    pixels.allocate(largest + 1, 1, OF_IMAGE_COLOR);
    ofImage wide;
    wide.setFromPixels(pixels);
    LoggingDevice device;
    ofAttachDevice(&device);
    const Image before = framed([] {});
    testing::internal::CaptureStderr();
    const Image after = framed([&] {
        wide.draw(0, 0, 100, 100);
        wide.draw(0, 0, 100, 100);
    });
    const std::string printed = testing::internal::GetCapturedStderr();
    ofDetachDevice(&device);
    EXPECT_EQ(printed, "ofImage: an image of " + std::to_string(largest + 1) +
                           " x 1 pixels is larger than the window's textures (" +
                           std::to_string(largest) + " a side): not drawn in the window\n");
    EXPECT_EQ(after.pixels, before.pixels);
    EXPECT_EQ(device.calls.size(), 2u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
