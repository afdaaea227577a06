#include "kitBatch.h"
#include "kitState.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <GL/freeglut.h>

#include <cmath>
#include <vector>

namespace {

const int lineHeight = 13;

// The atlas holds every glyph of GLUT's 8 x 13 font as GLUT itself draws
// it, so text from it is the same pixels. Each glyph gets a cell with room
// round its raster point, whatever its bitmap's origin.
const int cellWidth = 16, cellHeight = 24, cellColumns = 16, cellRows = 16;
const int originX = 4, originY = 8;
const int atlasWidth = cellWidth * cellColumns, atlasHeight = cellHeight * cellRows;

struct Atlas {
    GLuint texture = 0;
    float advance[256] = {};
};

// GLUT draws each glyph once into a framebuffer of its own; the pixels it
// set become the alpha of the atlas texture.
bool makeAtlas(Atlas& atlas) {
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
            atlas.advance[c] = float(glutBitmapWidth(GLUT_BITMAP_8_BY_13, c));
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
        glGenTextures(1, &atlas.texture);
        glBindTexture(GL_TEXTURE_2D, atlas.texture);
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
    }
    glPopClientAttrib();
    glPopAttrib();
    return complete;
}

// Made on the first string, once a context exists; never freed, as the
// context it lives in outlives every draw.
const Atlas* atlas() {
    static Atlas made;
    static bool tried = false, usable = false;
    if (!tried) {
        tried = true;
        usable = makeAtlas(made);
    }
    return usable ? &made : nullptr;
}

// The projection and viewport text is placed through, read once after each
// change the kit is told of rather than for every string.
struct View {
    unsigned long epoch = ~0ul;
    GLdouble projection[16];
    GLint viewport[4];
};
View view;

// Where (x, y) lands in window coordinates, as gluProject places it.
bool toWindow(float x, float y, double& wx, double& wy) {
    if (view.epoch != kit::viewEpoch()) {
        glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
        glGetIntegerv(GL_VIEWPORT, view.viewport);
        view.epoch = kit::viewEpoch();
    }
    const float* m = kit::currentModelview();
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = double(m[r]) * x + double(m[4 + r]) * y + double(m[12 + r]);
    const GLdouble* p = view.projection;
    for (int r = 0; r < 4; ++r)
        clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
    if (clip[3] == 0.0)
        return false;
    wx = view.viewport[0] + (1.0 + clip[0] / clip[3]) * view.viewport[2] / 2.0;
    wy = view.viewport[1] + (1.0 + clip[1] / clip[3]) * view.viewport[3] / 2.0;
    return true;
}

// GL's own bitmaps, for what the atlas cannot show alike: with blending
// off, a bitmap in a colour of alpha 0 still writes its pixels, which a
// texel that is tested away would not.
void drawAsBitmaps(const std::string& text, double wx, double wy) {
    kit::flushDrawing();
    int line = 0;
    glWindowPos2d(wx, wy);
    for (unsigned char c : text) {
        if (c == '\n') {
            ++line;
            glWindowPos2d(wx, wy - line * lineHeight);
            continue;
        }
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, c);
    }
}

} // namespace

void ofDrawBitmapString(std::string textString, float x, float y) {
    // Only the start point goes through the transform: the glyphs are pixel
    // rectangles and stay upright and unscaled. Placing them in window
    // coordinates keeps a string whose start lies outside the window drawn
    // where it reaches in.
    double wx, wy;
    if (!toWindow(x, y, wx, wy))
        return;
    // Past 2^24 pixels, where a float raster position has no whole pixels
    // left, no string reaches the window, and no int holds its pixels.
    const double farthest = 16777216.0;
    if (!(std::fabs(wx) <= farthest && std::fabs(wy) <= farthest))
        return;
    const kit::Style& style = kit::state().graphics.style;
    const Atlas* glyphs = atlas();
    if (!glyphs || (!style.bBlending && !(style.color[3] > 0.0f))) {
        drawAsBitmaps(textString, wx, wy);
        return;
    }
    // The raster position GL would hold, in single precision, advancing
    // glyph by glyph; a bitmap's pixels start at its floor, nudged as GL
    // nudges it so a position a rounding below a whole pixel counts as it.
    const float nudge = 0.0001f;
    const float startX = float(wx);
    float rx = startX, ry = float(wy);
    int line = 0;
    for (unsigned char c : textString) {
        if (c == '\n') {
            ++line;
            rx = startX;
            ry = float(wy - line * lineHeight);
            continue;
        }
        const float px = std::floor(rx + nudge) - originX, py = std::floor(ry + nudge) - originY;
        const float quad[4] = {px, py, px + cellWidth, py + cellHeight};
        const float s0 = float((c % cellColumns) * cellWidth) / atlasWidth;
        const float t0 = float((c / cellColumns) * cellHeight) / atlasHeight;
        const float st[4] = {s0, t0, s0 + float(cellWidth) / atlasWidth,
                             t0 + float(cellHeight) / atlasHeight};
        kit::addGlyph(quad, st, glyphs->texture);
        rx += glyphs->advance[c];
    }
}
