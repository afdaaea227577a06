#include "kitBatch.h"

#include "kitState.h"
#include "ofGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// Pending drawing waits in one queue per kind of draw call (triangles,
// lines, glyph quads), each drawn in the order it was added. A sketch
// alternates kinds at nearly every call, so a single queue would hold a
// primitive or two per draw call; what each draw call costs the driver
// (state stored per draw, memory it takes and gives back) then outweighs
// the drawing. Drawing one queue before another changes no pixel as long as
// no pixel is reached by two queues: every pixel's blending, depth and
// stencil work happens in the order of the primitives reaching that pixel
// alone. So each queue remembers, coarsely, which part of the window it
// covers, and a primitive reaching a part another queue covers has that
// queue drawn first.

namespace {

enum Kind { triangles, lines, glyphs, kinds };

// Past this many vertices a queue is drawn and started again, so its
// buffers stop growing once they hold a frame's worth; a primitive larger
// than that is drawn straight from its own points.
const size_t maxBatchVertices = 1 << 16;

// The window in tiles of 32 pixels, wrapping round every 32 tiles each way:
// a larger window shares bits between its far tiles, which can only make a
// queue be drawn sooner than needed.
const int tileBits = 5;
const int tileWrap = 32;

// A primitive's tiles: a range of rows and columns, or every tile when its
// place cannot be bounded.
struct Footprint {
    int x0, y0, x1, y1;
    bool bAll;
};

struct Queue {
    std::vector<float> xy;
    std::vector<float> rgba;
    std::vector<float> st;
    std::vector<GLuint> index;
    // Bit x of rows[y] is set where the pending primitives may reach the
    // tile (x, y).
    uint32_t rows[tileWrap] = {};

    explicit Queue(bool textured) {
        xy.reserve(2 * maxBatchVertices);
        rgba.reserve(4 * maxBatchVertices);
        index.reserve(3 * maxBatchVertices);
        if (textured)
            st.reserve(2 * maxBatchVertices);
    }
    bool pending() const { return !xy.empty(); }
};

uint32_t columnMask(const Footprint& f) {
    if (f.bAll || f.x1 - f.x0 >= tileWrap - 1)
        return ~0u;
    const int from = f.x0 & (tileWrap - 1), to = f.x1 & (tileWrap - 1);
    const uint32_t upFrom = ~0u << from, upTo = to == tileWrap - 1 ? ~0u : (2u << to) - 1u;
    return from <= to ? upFrom & upTo : upFrom | upTo;
}

template <typename Visit> void forRows(const Footprint& f, Visit visit) {
    const int rows = f.bAll || f.y1 - f.y0 >= tileWrap - 1 ? tileWrap : f.y1 - f.y0 + 1;
    const int first = f.bAll ? 0 : f.y0;
    for (int r = 0; r < rows; ++r)
        visit((first + r) & (tileWrap - 1));
}

bool reaches(const Queue& q, const Footprint& f) {
    const uint32_t mask = columnMask(f);
    bool hit = false;
    forRows(f, [&](int row) { hit = hit || (q.rows[row] & mask) != 0; });
    return hit;
}

void mark(Queue& q, const Footprint& f) {
    const uint32_t mask = columnMask(f);
    forRows(f, [&](int row) { q.rows[row] |= mask; });
}

// From the coordinates primitives are given in to window pixels, for the
// modelview the pending triangles and lines were added under; worked out
// again when it or the projection and viewport change.
struct WindowMap {
    float modelview[16] = {};
    unsigned long epoch = ~0ul;
    // x and y in window pixels, when the projection keeps w at 1 for
    // points in z = 0 (every orthographic one); else false, and a
    // primitive's place is not bounded.
    double ax[3] = {}, ay[3] = {};
    bool bAffine = false;
};

struct Pending {
    Queue queue[kinds] = {Queue(false), Queue(false), Queue(true)};
    // The modelview the pending triangles and lines were added under.
    float matrix[16] = {};
    GLuint atlas = 0;
    WindowMap map;
};

// Made before main, and reached from the exit handler's drawing only
// through functions of this file, which run before static destruction.
Pending pending;
// GL's modelview as last read; read again at the first use after the kit
// changes it, or is told it changed.
float modelview[16];
bool bModelviewHeld = false;
unsigned long viewCount = 0;

const GLenum kindMode[kinds] = {GL_TRIANGLES, GL_LINES, GL_TRIANGLES};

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

void drawGlyphs(const Queue& q) {
    WindowPixels window;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, pending.atlas);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // A bitmap leaves the pixels of its clear bits untouched.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, q.st.data());
    const GLuint vertices = GLuint(q.xy.size() / 2);
    glDrawRangeElements(GL_TRIANGLES, 0, vertices - 1, GLsizei(q.index.size()), GL_UNSIGNED_INT,
                        q.index.data());
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

void draw(Kind kind) {
    Queue& q = pending.queue[kind];
    if (!q.pending())
        return;
    if (!q.index.empty()) {
        glVertexPointer(2, GL_FLOAT, 0, q.xy.data());
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, q.rgba.data());
        if (kind == glyphs) {
            drawGlyphs(q);
        } else {
            // Raw GL may have moved the matrix since these were added.
            float now[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, now);
            const bool moved = std::memcmp(now, pending.matrix, sizeof now) != 0;
            if (moved)
                glLoadMatrixf(pending.matrix);
            const GLuint vertices = GLuint(q.xy.size() / 2);
            glDrawRangeElements(kindMode[kind], 0, vertices - 1, GLsizei(q.index.size()),
                                GL_UNSIGNED_INT, q.index.data());
            if (moved)
                glLoadMatrixf(now);
        }
        glDisableClientState(GL_COLOR_ARRAY);
        // GL leaves the current colour undefined after drawing from a
        // colour array; raw GL calls after the kit's expect the kit's.
        glColor4fv(kit::state().graphics.style.color);
    }
    q.xy.clear();
    q.rgba.clear();
    q.st.clear();
    q.index.clear();
    std::memset(q.rows, 0, sizeof q.rows);
}

const WindowMap& windowMap(const float* m) {
    WindowMap& map = pending.map;
    if (map.epoch == viewCount && std::memcmp(map.modelview, m, sizeof map.modelview) == 0)
        return map;
    GLfloat p[16];
    GLint vp[4];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetIntegerv(GL_VIEWPORT, vp);
    std::memcpy(map.modelview, m, sizeof map.modelview);
    map.epoch = viewCount;
    // Rows 0, 1 and 3 of projection * modelview, for x, y and w of a point
    // (x, y, 0, 1).
    double pm[4][3];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const int col = c == 2 ? 3 : c;
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(p[4 * k + r]) * double(m[4 * col + k]);
            pm[r][c] = sum;
        }
    map.bAffine = pm[3][0] == 0.0 && pm[3][1] == 0.0 && pm[3][2] == 1.0;
    for (int c = 0; c < 3; ++c) {
        map.ax[c] = 0.5 * vp[2] * pm[0][c] + (c == 2 ? vp[0] + 0.5 * vp[2] : 0.0);
        map.ay[c] = 0.5 * vp[3] * pm[1][c] + (c == 2 ? vp[1] + 0.5 * vp[3] : 0.0);
    }
    return map;
}

// The tiles a window-pixel box reaches, widened by margin pixels.
Footprint tilesOf(double x0, double y0, double x1, double y1, double margin) {
    // Far enough out that no tile index overflows, near enough that every
    // window lies inside.
    const double limit = double(1 << 28);
    x0 -= margin, y0 -= margin, x1 += margin, y1 += margin;
    if (!(x0 > -limit && y0 > -limit && x1 < limit && y1 < limit))
        return {0, 0, 0, 0, true};
    return {int(std::floor(x0)) >> tileBits, int(std::floor(y0)) >> tileBits,
            int(std::floor(x1)) >> tileBits, int(std::floor(y1)) >> tileBits, false};
}

// Where count points at xy under the modelview m may draw: their bounding
// box in window pixels, widened by what GL draws round a point (half a
// line's width, and a pixel for rounding either way).
Footprint footprint(const float* xy, int count, const float* m, float lineWidth) {
    const WindowMap& map = windowMap(m);
    if (!map.bAffine)
        return {0, 0, 0, 0, true};
    float x0 = xy[0], y0 = xy[1], x1 = xy[0], y1 = xy[1];
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, xy[2 * i]);
        x1 = std::max(x1, xy[2 * i]);
        y0 = std::min(y0, xy[2 * i + 1]);
        y1 = std::max(y1, xy[2 * i + 1]);
    }
    const double cx[2] = {x0, x1}, cy[2] = {y0, y1};
    double wx0 = INFINITY, wy0 = INFINITY, wx1 = -INFINITY, wy1 = -INFINITY;
    for (double x : cx)
        for (double y : cy) {
            const double wx = map.ax[0] * x + map.ax[1] * y + map.ax[2];
            const double wy = map.ay[0] * x + map.ay[1] * y + map.ay[2];
            wx0 = std::min(wx0, wx), wx1 = std::max(wx1, wx);
            wy0 = std::min(wy0, wy), wy1 = std::max(wy1, wy);
        }
    // NaN in a coordinate fails every comparison above and below.
    if (!(wx0 <= wx1 && wy0 <= wy1))
        return {0, 0, 0, 0, true};
    return tilesOf(wx0, wy0, wx1, wy1, 2.0 + double(lineWidth));
}

// Makes room for vertices more of kind placed at f (under the modelview
// matrix, for triangles and lines), drawing first the queues of other kinds
// the primitive reaches into and what cannot share a draw call with it;
// returns the index of the first new vertex, or -1 when the primitive is
// too large for a queue.
long reserve(Kind kind, size_t vertices, const Footprint& f, const float* matrix) {
    if (vertices > maxBatchVertices) {
        kit::flushDrawing();
        return -1;
    }
    Queue& q = pending.queue[kind];
    if (matrix) {
        const bool drawnUnder =
            pending.queue[triangles].pending() || pending.queue[lines].pending();
        if (drawnUnder && std::memcmp(matrix, pending.matrix, sizeof pending.matrix) != 0) {
            draw(triangles);
            draw(lines);
        }
        std::memcpy(pending.matrix, matrix, sizeof pending.matrix);
    }
    for (int other = 0; other < kinds; ++other)
        if (other != kind && pending.queue[other].pending() && reaches(pending.queue[other], f))
            draw(Kind(other));
    if (q.xy.size() / 2 + vertices > maxBatchVertices)
        draw(kind);
    mark(q, f);
    const long first = long(q.xy.size() / 2);
    const float* c = kit::state().graphics.style.color;
    q.xy.resize(q.xy.size() + 2 * vertices);
    q.rgba.resize(q.rgba.size() + 4 * vertices);
    float* out = &q.rgba[4 * size_t(first)];
    for (size_t i = 0; i < vertices; ++i, out += 4)
        std::memcpy(out, c, 4 * sizeof(float));
    return first;
}

// Room for count points at xy of kind under the current modelview, with
// the points copied in; -1 when they are too many for a queue.
long add(Kind kind, const float* xy, int count) {
    const float* m = kit::currentModelview();
    const float width = kind == lines ? kit::state().graphics.style.lineWidth : 0.0f;
    const long first = reserve(kind, size_t(count), footprint(xy, count, m, width), m);
    if (first >= 0)
        std::memcpy(&pending.queue[kind].xy[2 * size_t(first)], xy,
                    2 * size_t(count) * sizeof(float));
    return first;
}

void drawDirect(GLenum mode, const float* xy, int count) {
    glVertexPointer(2, GL_FLOAT, 0, xy);
    glDrawArrays(mode, 0, count);
}

} // namespace

namespace kit {

const float* currentModelview() {
    if (!bModelviewHeld) {
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        bModelviewHeld = true;
    }
    return modelview;
}

void modelviewChanged() {
    bModelviewHeld = false;
}

unsigned long viewEpoch() {
    return viewCount;
}

void viewChanged() {
    ++viewCount;
}

void flushDrawing() {
    for (int kind = 0; kind < kinds; ++kind)
        draw(Kind(kind));
}

void addTriangles(const float* xy, int count) {
    count = count / 3 * 3;
    if (count <= 0)
        return;
    const long first = add(triangles, xy, count);
    if (first < 0)
        return drawDirect(GL_TRIANGLES, xy, count);
    std::vector<GLuint>& index = pending.queue[triangles].index;
    for (int i = 0; i < count; ++i)
        index.push_back(GLuint(first + i));
}

void addFan(const float* xy, int count) {
    if (count < 3)
        return;
    const long first = add(triangles, xy, count);
    if (first < 0)
        return drawDirect(GL_TRIANGLE_FAN, xy, count);
    std::vector<GLuint>& index = pending.queue[triangles].index;
    for (int i = 1; i + 1 < count; ++i)
        index.insert(index.end(), {GLuint(first), GLuint(first + i), GLuint(first + i + 1)});
}

void addLines(GLenum mode, const float* xy, int count) {
    if (count < 2)
        return;
    const long first = add(lines, xy, count);
    if (first < 0)
        return drawDirect(mode, xy, count);
    std::vector<GLuint>& index = pending.queue[lines].index;
    if (mode == GL_LINES) {
        for (int i = 0; i + 1 < count; i += 2)
            index.insert(index.end(), {GLuint(first + i), GLuint(first + i + 1)});
        return;
    }
    for (int i = 0; i + 1 < count; ++i)
        index.insert(index.end(), {GLuint(first + i), GLuint(first + i + 1)});
    if (mode == GL_LINE_LOOP && count > 2)
        index.insert(index.end(), {GLuint(first + count - 1), GLuint(first)});
}

void addGlyph(const float* quad, const float* st, GLuint atlas) {
    Queue& q = pending.queue[glyphs];
    if (q.pending() && pending.atlas != atlas)
        draw(glyphs);
    const long first =
        reserve(glyphs, 4, tilesOf(quad[0], quad[1], quad[2], quad[3], 2.0), nullptr);
    pending.atlas = atlas;
    const float corners[8] = {quad[0], quad[1], quad[2], quad[1],
                              quad[2], quad[3], quad[0], quad[3]};
    std::memcpy(&q.xy[2 * size_t(first)], corners, sizeof corners);
    q.st.insert(q.st.end(), {st[0], st[1], st[2], st[1], st[2], st[3], st[0], st[3]});
    const GLuint f = GLuint(first);
    q.index.insert(q.index.end(), {f, f + 1, f + 2, f, f + 2, f + 3});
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
    kit::modelviewChanged();
}
