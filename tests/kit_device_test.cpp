// The kit's drawing handed to a device of the test's own beside the
// window's GL device, in a real GL context: every call, in order, with the
// style and GL's modelview in force; bitmap glyphs where the window draws
// their pixels.

#include "deviceLog.h"
#include "glScreen.h"

#include "ofMain.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(KitDevices, EveryCallReachesTheDeviceInOrderWithTheStyleAndGlsModelview) {
    beginFrame();
    const std::vector<KitCallCase> table = kitCallTable();
    LoggingDevice device;
    // GL's modelview as raw GL reads it, at each call the device is handed.
    std::vector<std::array<float, 16>> gl;
    device.onCall = [&](const DeviceCall&) {
        std::array<float, 16> m;
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        gl.push_back(m);
    };
    ofAttachDevice(&device);
    for (const KitCallCase& c : table)
        c.draw();
    ofDetachDevice(&device);
    ASSERT_EQ(device.calls.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        expectCall(device.calls[i], table[i]);
        if (table[i].expected.kind != "clear" && table[i].expected.kind != "bitmapText") {
            EXPECT_EQ(device.calls[i].m, gl[i]) << table[i].what;
        }
    }
    EXPECT_NE(device.calls[11].font.cells, nullptr);
}

// Each glyph's set cells, in white on black, where the device was told the
// glyphs are: the window's pixels exactly, whichever way GL drew them.
TEST(KitDevices, BitmapGlyphsAreWhereTheWindowDrawsTheirCells) {
    std::string every;
    for (int c = 1; c < 256; ++c) {
        if (c != '\n')
            every += char(c);
        if (c % 32 == 0)
            every += '\n';
    }
    struct Case {
        const char* what;
        bool bBlending;
        int alpha;
    };
    const Case cases[] = {
        {"the atlas, opaque", false, 255},
        {"GL's bitmaps: blending off, alpha 0", false, 0},
        {"the atlas, blended", true, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ofBackground(0, 0, 0);
        beginFrame();
        if (c.bBlending)
            ofEnableAlphaBlending();
        else
            ofDisableAlphaBlending();
        ofSetColor(255, 255, 255, c.alpha);
        LoggingDevice device;
        ofAttachDevice(&device);
        ofDrawBitmapString(every, 3.6f, 14.2f);
        ofDrawBitmapString("off the left edge", -5.5f, 235.7f);
        ofPushMatrix();
        ofTranslate(150.25f, 130.75f);
        ofRotate(30);
        ofScale(3, 3);
        ofDrawBitmapString("turned\nstarts only", 10.3f, 0.4f);
        ofPopMatrix();
        ofDetachDevice(&device);
        const Image frame = captureFrame();
        ofDisableAlphaBlending();
        ofBackground(200, 200, 200);

        Image expected{frame.width, frame.height, std::vector<uint32_t>(frame.pixels.size(), 0)};
        ASSERT_EQ(device.calls.size(), 3u);
        for (const DeviceCall& call : device.calls) {
            const ofBitmapFont& font = call.font;
            ASSERT_NE(font.cells, nullptr);
            ASSERT_EQ(font.cellWidth, 16);
            ASSERT_EQ(font.cellHeight, 24);
            for (const ofBitmapGlyph& g : call.glyphs) {
                const unsigned char* cell = font.cells + g.c * font.cellWidth * font.cellHeight;
                for (int row = 0; row < font.cellHeight; ++row)
                    for (int col = 0; col < font.cellWidth; ++col) {
                        const int x = g.x + col, y = g.y + row;
                        if (cell[row * font.cellWidth + col] == 255 && x >= 0 &&
                            x < expected.width && y >= 0 && y < expected.height)
                            expected.pixels[size_t(y) * expected.width + x] = 0xffffff;
                    }
            }
        }
        size_t lit = 0, differing = 0;
        for (size_t i = 0; i < frame.pixels.size(); ++i) {
            lit += expected.pixels[i] != 0;
            differing += (frame.pixels[i] & 0xffffff) != expected.pixels[i];
        }
        EXPECT_GT(lit, 3000u);
        EXPECT_EQ(differing, 0u);
    }
}

// The kit places text without GLUT (with no screen there is none): its
// advances must be GLUT's own, for every byte.
TEST(KitDevices, GlyphsAdvanceAsGlutsFontDoes) {
    beginFrame();
    std::string every;
    for (int c = 0; c < 256; ++c)
        if (c != '\n')
            every += char(c);
    LoggingDevice device;
    ofAttachDevice(&device);
    ofDrawBitmapString(every, 0, 100);
    ofDetachDevice(&device);
    ASSERT_EQ(device.calls.size(), 1u);
    const std::vector<ofBitmapGlyph>& glyphs = device.calls[0].glyphs;
    ASSERT_EQ(glyphs.size(), every.size());
    for (size_t i = 0; i + 1 < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i].c, (unsigned char)every[i]);
        EXPECT_EQ(glyphs[i + 1].x - glyphs[i].x, glutBitmapWidth(GLUT_BITMAP_8_BY_13, glyphs[i].c))
            << "byte " << int(glyphs[i].c);
    }
}

} // namespace
