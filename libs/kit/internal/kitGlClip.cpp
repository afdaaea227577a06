#include "kitBatch.h"
#include "kitDraw.h"
#include "kitGlDevice.h"
#include "kitState.h"

#include <GL/gl.h>

#include <cstdio>

// The window's clips live in the stencil buffer as levels (StencilClip in
// kitBatchState.h): making a clip raises by one the level of the pixels
// inside both it and the current clip, and drawing passes where the level
// is the current one. The clip's shapes are drawn through the batch like
// any others, into the stencil alone, so they are rasterised as GL fills
// them; a change of clip draws what is pending first, and the drawing
// between two changes stays batched under one stencil test.

namespace {

kit::StencilClip& clip() {
    return kit::state().batch.clip;
}

// The top bit of the stencil, the once queue's mark inside a clip; the
// levels take the bits below it. 0 with no stencil buffer.
GLuint markBit() {
    return GLuint(kit::largestStencilValue() + 1) >> 1;
}

GLuint levelBits() {
    return markBit() - 1;
}

// Drawing passes inside the current clip, and leaves the stencil as it is.
void applyTest() {
    const kit::StencilClip& c = clip();
    glStencilMask(~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (c.level == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, c.level, ~0u);
}

// The stencil emptied: no clip, and the once queue's values start again.
void clearStencil() {
    glStencilMask(~0u);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    kit::stencilCleared();
}

// Every pixel of the viewport, under the stencil state set.
void coverViewport() {
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    const float x0 = float(v[0]), y0 = float(v[1]), x1 = float(v[0] + v[2]),
                y1 = float(v[1] + v[3]);
    const float xy[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
    kit::drawInWindow(GL_TRIANGLE_FAN, xy, 4);
}

// The colour mask off for the calls in between, put back after.
struct NoColour {
    GLboolean mask[4];
    NoColour() {
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    }
    ~NoColour() { glColorMask(mask[0], mask[1], mask[2], mask[3]); }
};

// The level the clip goes back to, the stencil brought to it.
void lowerTo(int level) {
    kit::StencilClip& c = clip();
    if (level >= c.level)
        return;
    kit::flushDrawing();
    if (level == 0) {
        clearStencil();
    } else {
        // Every pixel above the level is inside the clips it keeps.
        NoColour off;
        glStencilFunc(GL_LESS, level, levelBits());
        glStencilMask(levelBits());
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        coverViewport();
    }
    c.level = level;
    applyTest();
}

} // namespace

namespace kit {

bool buildingClip() {
    return clip().bBuilding;
}

void GlDevice::beginClip(bool invert) {
    flushDrawing();
    StencilClip& c = clip();
    c.bRefused = false;
    if (markBit() == 0) {
        if (!c.bSaidNoStencil)
            std::fputs("ofBeginClip: the window has no stencil buffer; its drawing is not "
                       "clipped\n",
                       stderr);
        c.bSaidNoStencil = true;
        c.bRefused = true;
    } else if (GLuint(c.level) >= levelBits()) {
        std::fprintf(stderr,
                     "ofBeginClip: the window holds %u clips at most; this one is not applied "
                     "there\n",
                     levelBits());
        c.bRefused = true;
    }
    // Unclipped, the once queue may have left its values anywhere.
    if (c.level == 0 && !c.bRefused)
        clearStencil();
    c.bBuilding = true;
    c.bInvert = invert;
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    for (int i = 0; i < 4; ++i)
        c.colorMask[i] = mask[i];
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, c.level, ~0u);
    if (c.bRefused) {
        glStencilMask(0);
        return;
    }
    // Each pixel once, however many shapes cover it: the first raises it
    // (or, inverted, marks it), which takes it out of the test.
    glStencilMask(invert ? markBit() : levelBits());
    glStencilOp(GL_KEEP, GL_KEEP, invert ? GL_INVERT : GL_INCR);
}

void GlDevice::endClip() {
    StencilClip& c = clip();
    if (!c.bBuilding)
        return;
    flushDrawing();
    if (!c.bRefused) {
        if (c.bInvert) {
            // The current clip's pixels the shapes left unmarked go one
            // level in; then the marks go.
            glStencilFunc(GL_EQUAL, c.level, ~0u);
            glStencilMask(levelBits());
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            coverViewport();
            glStencilFunc(GL_EQUAL, GLint(GLuint(c.level) | markBit()), ~0u);
            glStencilMask(markBit());
            glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
            coverViewport();
        }
        ++c.level;
    }
    c.bBuilding = false;
    c.bRefused = false;
    glColorMask(c.colorMask[0], c.colorMask[1], c.colorMask[2], c.colorMask[3]);
    applyTest();
}

void GlDevice::clipRect(const float*, float x, float y, float w, float h) {
    beginClip(false);
    const float corners[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    drawVertices(GL_TRIANGLE_FAN, corners, 4);
    endClip();
}

void GlDevice::noClip() {
    lowerTo(0);
    for (int& saved : clip().saved)
        saved = 0;
}

void GlDevice::pushClip() {
    StencilClip& c = clip();
    c.saved.push_back(c.level);
}

void GlDevice::popClip() {
    StencilClip& c = clip();
    if (c.saved.empty())
        return;
    const int level = c.saved.back();
    c.saved.pop_back();
    lowerTo(level);
}

bool clearInsideClip(const float* rgba) {
    if (clip().level == 0)
        return false;
    // glClear knows no stencil test: the colour is drawn instead, replacing
    // what is there.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_BLEND);
    glColor4fv(rgba);
    coverViewport();
    glPopAttrib();
    return true;
}

void clipsCleared() {
    StencilClip& c = clip();
    const bool wasClipped = c.level > 0;
    c.level = 0;
    c.saved.clear();
    c.bBuilding = false;
    c.bRefused = false;
    if (wasClipped)
        applyTest();
}

} // namespace kit
