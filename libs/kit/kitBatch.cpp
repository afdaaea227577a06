#include "kitBatch.h"

#include "kitState.h"
#include "ofGraphics.h"

#include <cstring>
#include <vector>

namespace {

enum class Mode { none, triangles, lines, glyphs };

// Past this many vertices a batch is drawn and started again, so its
// buffers stop growing once they hold a frame's worth; a primitive larger
// than that is drawn straight from its own points.
const size_t maxBatchVertices = 1 << 16;

struct Batch {
    Mode mode = Mode::none;
    // The modelview the pending vertices were added under.
    float matrix[16] = {};
    std::vector<float> xy;
    std::vector<float> rgba;
    std::vector<float> st;
    std::vector<GLuint> index;
    GLuint atlas = 0;

    Batch() {
        xy.reserve(2 * maxBatchVertices);
        rgba.reserve(4 * maxBatchVertices);
        st.reserve(2 * maxBatchVertices);
        index.reserve(3 * maxBatchVertices);
    }
};

// Made before main, and reached from the exit handler's drawing only
// through functions of this file, which run before static destruction.
Batch batch;
float modelview[16];
unsigned long viewCount = 0;

GLenum glMode(Mode mode) {
    return mode == Mode::lines ? GL_LINES : GL_TRIANGLES;
}

// Window pixels as GL's window coordinates for the calls in between;
// restores the matrices after.
struct WindowPixels {
    float projection[16], view[16];
    WindowPixels() {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, view);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3],
                -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    ~WindowPixels() {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view);
    }
};

void drawGlyphs() {
    WindowPixels window;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, batch.atlas);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // A bitmap leaves the pixels of its clear bits untouched.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, batch.st.data());
    const GLuint vertices = GLuint(batch.xy.size() / 2);
    glDrawRangeElements(GL_TRIANGLES, 0, vertices - 1, GLsizei(batch.index.size()), GL_UNSIGNED_INT,
                        batch.index.data());
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

void drawPending() {
    glVertexPointer(2, GL_FLOAT, 0, batch.xy.data());
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, batch.rgba.data());
    if (batch.mode == Mode::glyphs) {
        drawGlyphs();
    } else {
        // Raw GL may have moved the matrix since these were added.
        float now[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, now);
        const bool moved = std::memcmp(now, batch.matrix, sizeof now) != 0;
        if (moved)
            glLoadMatrixf(batch.matrix);
        const GLuint vertices = GLuint(batch.xy.size() / 2);
        glDrawRangeElements(glMode(batch.mode), 0, vertices - 1, GLsizei(batch.index.size()),
                            GL_UNSIGNED_INT, batch.index.data());
        if (moved)
            glLoadMatrixf(now);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    // GL leaves the current colour undefined after drawing from a colour
    // array; raw GL calls after the kit's expect the kit's.
    glColor4fv(kit::state().graphics.style.color);
}

// Makes room for vertices more of mode under the current modelview,
// drawing what is pending first when it cannot share a draw call with
// them; returns the index of the first new vertex, or -1 when the
// primitive is too large for a batch.
long reserve(Mode mode, size_t vertices, const float* matrix) {
    if (vertices > maxBatchVertices) {
        kit::flushDrawing();
        return -1;
    }
    if (batch.mode != Mode::none &&
        (batch.mode != mode || batch.xy.size() / 2 + vertices > maxBatchVertices ||
         (matrix && std::memcmp(matrix, batch.matrix, sizeof batch.matrix) != 0)))
        kit::flushDrawing();
    if (batch.mode == Mode::none && matrix)
        std::memcpy(batch.matrix, matrix, sizeof batch.matrix);
    batch.mode = mode;
    const long first = long(batch.xy.size() / 2);
    const float* c = kit::state().graphics.style.color;
    batch.xy.resize(batch.xy.size() + 2 * vertices);
    batch.rgba.resize(batch.rgba.size() + 4 * vertices);
    float* out = &batch.rgba[4 * size_t(first)];
    for (size_t i = 0; i < vertices; ++i, out += 4)
        std::memcpy(out, c, 4 * sizeof(float));
    return first;
}

float* positions(long first) {
    return &batch.xy[2 * size_t(first)];
}

void drawDirect(GLenum mode, const float* xy, int count) {
    glVertexPointer(2, GL_FLOAT, 0, xy);
    glDrawArrays(mode, 0, count);
}

} // namespace

namespace kit {

const float* currentModelview() {
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    return modelview;
}

unsigned long viewEpoch() {
    return viewCount;
}

void viewChanged() {
    ++viewCount;
}

void flushDrawing() {
    if (batch.mode == Mode::none)
        return;
    if (!batch.index.empty())
        drawPending();
    batch.mode = Mode::none;
    batch.xy.clear();
    batch.rgba.clear();
    batch.st.clear();
    batch.index.clear();
}

void addTriangles(const float* xy, int count) {
    count = count / 3 * 3;
    if (count <= 0)
        return;
    const long first = reserve(Mode::triangles, size_t(count), currentModelview());
    if (first < 0)
        return drawDirect(GL_TRIANGLES, xy, count);
    std::memcpy(positions(first), xy, 2 * size_t(count) * sizeof(float));
    for (int i = 0; i < count; ++i)
        batch.index.push_back(GLuint(first + i));
}

void addFan(const float* xy, int count) {
    if (count < 3)
        return;
    const long first = reserve(Mode::triangles, size_t(count), currentModelview());
    if (first < 0)
        return drawDirect(GL_TRIANGLE_FAN, xy, count);
    std::memcpy(positions(first), xy, 2 * size_t(count) * sizeof(float));
    for (int i = 1; i + 1 < count; ++i)
        batch.index.insert(batch.index.end(),
                           {GLuint(first), GLuint(first + i), GLuint(first + i + 1)});
}

void addLines(GLenum mode, const float* xy, int count) {
    if (count < 2)
        return;
    const long first = reserve(Mode::lines, size_t(count), currentModelview());
    if (first < 0)
        return drawDirect(mode, xy, count);
    std::memcpy(positions(first), xy, 2 * size_t(count) * sizeof(float));
    if (mode == GL_LINES) {
        for (int i = 0; i + 1 < count; i += 2)
            batch.index.insert(batch.index.end(), {GLuint(first + i), GLuint(first + i + 1)});
        return;
    }
    for (int i = 0; i + 1 < count; ++i)
        batch.index.insert(batch.index.end(), {GLuint(first + i), GLuint(first + i + 1)});
    if (mode == GL_LINE_LOOP && count > 2)
        batch.index.insert(batch.index.end(), {GLuint(first + count - 1), GLuint(first)});
}

void addGlyph(const float* quad, const float* st, GLuint atlas) {
    if (batch.mode == Mode::glyphs && batch.atlas != atlas)
        flushDrawing();
    const long first = reserve(Mode::glyphs, 4, nullptr);
    batch.atlas = atlas;
    float* p = positions(first);
    const float corners[8] = {quad[0], quad[1], quad[2], quad[1],
                              quad[2], quad[3], quad[0], quad[3]};
    std::memcpy(p, corners, sizeof corners);
    batch.st.insert(batch.st.end(), {st[0], st[1], st[2], st[1], st[2], st[3], st[0], st[3]});
    const GLuint f = GLuint(first);
    batch.index.insert(batch.index.end(), {f, f + 1, f + 2, f, f + 2, f + 3});
}

void drawInWindow(GLenum mode, const float* xy, int count) {
    flushDrawing();
    WindowPixels window;
    drawDirect(mode, xy, count);
}

} // namespace kit

void ofFlush() {
    kit::flushDrawing();
    kit::viewChanged();
}
