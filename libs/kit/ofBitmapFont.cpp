#include "kitBatch.h"
#include "kitBitmapFont.h"
#include "kitDevices.h"
#include "kitState.h"
#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <GL/freeglut.h>

#include <cmath>
#include <vector>

namespace {

using kit::atlasHeight;
using kit::atlasWidth;
const int cellWidth = kit::glyphCellWidth, cellHeight = kit::glyphCellHeight;
const int cellColumns = kit::glyphCellColumns;
const int originX = kit::glyphOriginX, originY = kit::glyphOriginY;

// GLUT draws each glyph once into a framebuffer of its own; the pixels it
// set become the alpha of the atlas texture.
// The cells are kept, top row first, for the devices (ofBitmapFont).
bool makeAtlas(kit::BitmapTextState& atlas) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    GLint drawn = 0, read = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    GLuint target = 0, framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasWidth, atlasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    std::vector<unsigned char> rgba(size_t(atlasWidth) * atlasHeight * 4);
    if (complete) {
        glViewport(0, 0, atlasWidth, atlasHeight);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_TEXTURE_2D);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        for (int c = 0; c < 256; ++c) {
            glWindowPos2i((c % cellColumns) * cellWidth + originX,
                          (c / cellColumns) * cellHeight + originY);
            glutBitmapCharacter(GLUT_BITMAP_8_BY_13, c);
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, atlasWidth, atlasHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawn));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    if (complete) {
        std::vector<unsigned char> alpha(size_t(atlasWidth) * atlasHeight);
        for (size_t i = 0; i < alpha.size(); ++i)
            alpha[i] = rgba[4 * i] != 0 ? 255 : 0;
        glGenTextures(1, &atlas.atlas);
        glBindTexture(GL_TEXTURE_2D, atlas.atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, atlasWidth, atlasHeight, 0, GL_ALPHA,
                     GL_UNSIGNED_BYTE, alpha.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const size_t cellBytes = size_t(cellWidth) * cellHeight;
        atlas.cells.assign(256 * cellBytes, 0);
        for (int c = 0; c < 256; ++c)
            for (int row = 0; row < cellHeight; ++row) {
                const int from = (c / cellColumns + 1) * cellHeight - 1 - row;
                const unsigned char* in =
                    &alpha[size_t(from) * atlasWidth + size_t(c % cellColumns) * cellWidth];
                std::copy(in, in + cellWidth,
                          &atlas.cells[c * cellBytes + size_t(row) * cellWidth]);
            }
    }
    glPopClientAttrib();
    glPopAttrib();
    return complete;
}

// The glyphs of the string being drawn, handed to the devices within one
// call: they spare each call an allocation, and no later call reads them.
std::vector<ofBitmapGlyph> placed = [] {
    std::vector<ofBitmapGlyph> glyphs;
    glyphs.reserve(1024);
    return glyphs;
}();

} // namespace

namespace kit {

unsigned int bitmapAtlas() {
    BitmapTextState& text = state().bitmapText;
    if (!text.bAtlasTried) {
        text.bAtlasTried = true;
        if (!makeAtlas(text))
            text.atlas = 0;
    }
    return text.atlas;
}

} // namespace kit

void ofDrawBitmapString(std::string textString, float x, float y) {
    // Only the start point goes through the transform: the glyphs are pixel
    // rectangles and stay upright and unscaled. Placing them in window
    // coordinates keeps a string whose start lies outside the window drawn
    // where it reaches in.
    double wx, wy;
    if (kit::windowPosition(x, y, wx, wy) == 0.0)
        return;
    // Past 2^24 pixels, where a float raster position has no whole pixels
    // left, no string reaches the window, and no int holds its pixels.
    const double farthest = 16777216.0;
    if (!(std::fabs(wx) <= farthest && std::fabs(wy) <= farthest))
        return;
    // The font's cells exist once the screen's context has made them.
    ofBitmapFont font{nullptr, cellWidth, cellHeight};
    if (kit::hasScreen() && kit::bitmapAtlas() != 0)
        font.cells = kit::state().bitmapText.cells.data();
    // The raster position GL would hold, in single precision, advancing
    // glyph by glyph; a bitmap's pixels start at its floor, nudged as GL
    // nudges it so a position a rounding below a whole pixel counts as it.
    // Each glyph's cell goes where its bitmap's pixels would, its corner
    // turned to y down.
    const int windowHeight = ofGetHeight();
    const float nudge = 0.0001f;
    const float startX = float(wx);
    float rx = startX, ry = float(wy);
    int line = 0;
    placed.clear();
    for (unsigned char c : textString) {
        if (c == '\n') {
            ++line;
            rx = startX;
            ry = float(wy - line * kit::bitmapLineHeight);
            continue;
        }
        const int px = int(std::floor(rx + nudge)) - originX;
        const int py = int(std::floor(ry + nudge)) - originY;
        placed.push_back({c, px, windowHeight - py - cellHeight});
        rx += kit::glyphAdvance(c);
    }
    if (placed.empty())
        return;
    const kit::Style& style = kit::state().graphics.style;
    const int count = int(placed.size());
    kit::dispatch(
        [&](auto& device, const float*) { device.bitmapText(style, placed.data(), count, font); });
}
