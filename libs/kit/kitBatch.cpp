#include "kitBatch.h"

#include "kitMath.h"
#include "kitState.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Pending drawing waits in one queue per kind of draw call (triangles,
// lines, glyph quads, image quads), each drawn in the order it was added. A sketch
// alternates kinds at nearly every call, so a single queue would hold a
// primitive or two per draw call; what each draw call costs the driver
// (state stored per draw, memory it takes and gives back) then outweighs
// the drawing. Drawing one queue before another changes no pixel as long as
// no pixel is reached by two queues: every pixel's blending, depth and
// stencil work happens in the order of the primitives reaching that pixel
// alone. So each queue remembers, coarsely, which part of the window it
// covers, and a primitive reaching a part another queue covers has that
// queue drawn first.
//
// A translucent primitive whose own triangles overlap (a stroke crossing
// itself, or one wider than its turns) must blend once where they do, as
// cairo fills a stroke's outline once. Its triangles go to the once queue,
// drawn under the stencil test: every pixel a primitive reaches takes its
// stencil value the first time, and the value keeps the primitive's later
// triangles off it. Primitives sharing no tile share a value, so the queue
// is drawn in as many draw calls as it has groups of primitives that do.

namespace {

using kit::BatchQueue;
using kit::maxBatchVertices;
using kit::tileBits;
using kit::tileWrap;
using kit::WindowMap;
using Queue = BatchQueue;
using Kind = kit::BatchKind;
const Kind triangles = kit::batchTriangles, lines = kit::batchLines, glyphs = kit::batchGlyphs,
           once = kit::batchOnce, images = kit::batchImages;
const int kinds = kit::batchKinds;

static_assert(sizeof(GLuint) == sizeof(unsigned int) && GLuint(-1) > 0,
              "the queues' indices are GL's");

// A driver drawing on other threads (llvmpipe's) may start on what it was
// given only once it is flushed; without a flush the drawing thread prepares
// a whole frame while they wait. Handing it the work every this many
// vertices lets them draw beside it.
const size_t flushVertices = 1 << 15;

// A primitive's tiles: a range of rows and columns, or every tile when its
// place cannot be bounded.
struct Footprint {
    int x0, y0, x1, y1;
    bool bAll;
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

bool reaches(const uint32_t* rows, const Footprint& f) {
    const uint32_t mask = columnMask(f);
    bool hit = false;
    forRows(f, [&](int row) { hit = hit || (rows[row] & mask) != 0; });
    return hit;
}

void mark(uint32_t* rows, const Footprint& f) {
    const uint32_t mask = columnMask(f);
    forRows(f, [&](int row) { rows[row] |= mask; });
}

// The pending drawing, in the kit's state: the state is never destroyed,
// so the exit handler's drawing finds it.
kit::BatchState& batch() {
    return kit::state().batch;
}

kit::TransformState& transform() {
    return kit::state().transform;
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

void drawGlyphs(const Queue& q) {
    WindowPixels window;
    const kit::BatchState& pending = batch();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, pending.atlas);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // A bitmap leaves the pixels of its clear bits untouched.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, q.st.get());
    glDrawRangeElements(GL_TRIANGLES, 0, GLuint(q.vertices - 1), GLsizei(q.indices),
                        GL_UNSIGNED_INT, q.index.get());
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

// Image quads, under the modelview, modulated by their colour as glyphs
// are; each queue from one texture, with one filter.
void drawImages(const Queue& q) {
    kit::BatchState& pending = batch();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, pending.imageTexture);
    const bool smooth = pending.bImageSmooth;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, q.st.get());
    glDrawRangeElements(GL_TRIANGLES, 0, GLuint(q.vertices - 1), GLsizei(q.indices),
                        GL_UNSIGNED_INT, q.index.get());
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    std::vector<GLuint>& released = batch().imageTexturesToDelete;
    if (!released.empty()) {
        glDeleteTextures(GLsizei(released.size()), released.data());
        released.clear();
    }
}

using kit::largestStencilValue;

// The stencil test of the once queue for the calls in between: a fragment
// passes where the stencil does not hold the value of its group yet, and
// leaves it there. The app's stencil state is put back after.
struct OnceStencil {
    OnceStencil() {
        glPushAttrib(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilMask(~0u);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    ~OnceStencil() { glPopAttrib(); }
    // The next group's value: one the buffer does not hold, since values
    // only count up from the last clear, which comes again past the
    // largest.
    void nextGroup() {
        kit::OnceGroups& groups = batch().once;
        if (groups.lastValue >= largestStencilValue()) {
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            groups.lastValue = 0;
        }
        glStencilFunc(GL_NOTEQUAL, ++groups.lastValue, ~0u);
    }
};

// Inside a clip the stencil's low bits hold the clip's levels, so a group
// cannot have a value of its own: its triangles mark the pixels they reach
// inside the clip with the top bit, which keeps its later triangles off
// them, then take the mark away again, drawing nothing.
struct ClippedOnceStencil {
    GLuint level, mark;
    GLboolean colour[4];
    ClippedOnceStencil() {
        glPushAttrib(GL_STENCIL_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
        level = GLuint(batch().clip.level);
        mark = GLuint(largestStencilValue() + 1) >> 1;
        glGetBooleanv(GL_COLOR_WRITEMASK, colour);
        glStencilMask(mark);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    }
    ~ClippedOnceStencil() { glPopAttrib(); }
    template <typename Draw> void group(Draw draw) {
        glStencilFunc(GL_EQUAL, GLint(level), ~0u);
        draw();
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_EQUAL, GLint(level | mark), ~0u);
        draw();
        glColorMask(colour[0], colour[1], colour[2], colour[3]);
    }
};

void drawOnce(const Queue& q) {
    kit::OnceGroups& groups = batch().once;
    auto drawGroup = [&](int i) {
        const bool last = i + 1 == groups.count;
        const size_t from = groups.start[i], to = last ? q.indices : groups.start[i + 1];
        const size_t lowest = groups.firstVertex[i];
        const size_t highest = (last ? q.vertices : groups.firstVertex[i + 1]) - 1;
        glDrawRangeElements(GL_TRIANGLES, GLuint(lowest), GLuint(highest), GLsizei(to - from),
                            GL_UNSIGNED_INT, q.index.get() + from);
    };
    if (batch().clip.level > 0) {
        ClippedOnceStencil stencil;
        for (int i = 0; i < groups.count; ++i)
            stencil.group([&] { drawGroup(i); });
    } else {
        OnceStencil stencil;
        for (int i = 0; i < groups.count; ++i) {
            stencil.nextGroup();
            drawGroup(i);
        }
    }
    groups.count = 0;
}

void draw(Kind kind) {
    kit::BatchState& pending = batch();
    Queue& q = pending.queue[kind];
    if (q.pending()) {
        glVertexPointer(2, GL_FLOAT, 0, q.xy.get());
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, q.rgba.get());
        if (kind == glyphs) {
            drawGlyphs(q);
        } else {
            // Raw GL may have moved the matrix since these were added.
            float now[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, now);
            const bool moved = std::memcmp(now, pending.matrix, sizeof now) != 0;
            if (moved)
                glLoadMatrixf(pending.matrix);
            if (kind == lines)
                glDrawArrays(GL_LINES, 0, GLsizei(q.vertices));
            else if (kind == once)
                drawOnce(q);
            else if (kind == images)
                drawImages(q);
            else
                glDrawRangeElements(GL_TRIANGLES, 0, GLuint(q.vertices - 1), GLsizei(q.indices),
                                    GL_UNSIGNED_INT, q.index.get());
            if (moved)
                glLoadMatrixf(now);
        }
        glDisableClientState(GL_COLOR_ARRAY);
        // GL leaves the current colour undefined after drawing from a
        // colour array; raw GL calls after the kit's expect the kit's.
        glColor4fv(kit::state().graphics.style.color);
        pending.sinceFlush += q.vertices;
        if (pending.sinceFlush >= flushVertices) {
            glFlush();
            pending.sinceFlush = 0;
        }
    }
    q.vertices = q.indices = 0;
    std::memset(q.rows, 0, sizeof q.rows);
}

// For the modelview currently held.
const WindowMap& windowMap() {
    const kit::TransformState& held = transform();
    WindowMap& map = batch().map;
    if (map.epoch == held.viewEpoch && map.modelview == held.reads)
        return map;
    const kit::WindowRows rows =
        kit::windowRowsOf(held.modelview, kit::currentProjection(), kit::currentViewport());
    map.modelview = held.reads;
    map.epoch = held.viewEpoch;
    map.bAffine = rows.affine;
    std::copy(rows.ax, rows.ax + 3, map.ax);
    std::copy(rows.ay, rows.ay + 3, map.ay);
    return map;
}

// The tile holding window pixel coordinate v, for |v| under 2^28.
int tileOf(double v) {
    const int whole = int(v);
    return (whole - (v < double(whole))) >> tileBits;
}

// The tiles a window-pixel box reaches, widened by margin pixels.
Footprint tilesOf(double x0, double y0, double x1, double y1, double margin) {
    // Far enough out that no tile index overflows, near enough that every
    // window lies inside; NaN fails the test too.
    // A margin that is not a width (a line width GL refused, so drawing
    // at whatever width it kept) reaches everywhere too.
    const double limit = double(1 << 28);
    if (!(margin >= 0 && margin < limit))
        return {0, 0, 0, 0, true};
    x0 -= margin, y0 -= margin, x1 += margin, y1 += margin;
    if (!(x0 > -limit && y0 > -limit && x1 < limit && y1 < limit))
        return {0, 0, 0, 0, true};
    return {tileOf(x0), tileOf(y0), tileOf(x1), tileOf(y1), false};
}

// Where count points at xy under the held modelview may draw: their
// bounding box in window pixels, widened by what GL draws round a point
// (half a line's width, and a pixel for rounding either way).
Footprint footprint(const float* xy, int count, float lineWidth) {
    const WindowMap& map = windowMap();
    if (!map.bAffine)
        return {0, 0, 0, 0, true};
    float x0 = xy[0], y0 = xy[1], x1 = xy[0], y1 = xy[1];
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, xy[2 * i]);
        x1 = std::max(x1, xy[2 * i]);
        y0 = std::min(y0, xy[2 * i + 1]);
        y1 = std::max(y1, xy[2 * i + 1]);
    }
    // The box's centre and half sides through the map: an affine map takes
    // the box to a parallelogram whose own box is the centre's image
    // widened by the half sides' images, each taken positive.
    const double cx = 0.5 * (double(x0) + x1), cy = 0.5 * (double(y0) + y1);
    const double hx = 0.5 * (double(x1) - x0), hy = 0.5 * (double(y1) - y0);
    const double wx = map.ax[0] * cx + map.ax[1] * cy + map.ax[2];
    const double wy = map.ay[0] * cx + map.ay[1] * cy + map.ay[2];
    const double rx = std::fabs(map.ax[0]) * hx + std::fabs(map.ax[1]) * hy;
    const double ry = std::fabs(map.ay[0]) * hx + std::fabs(map.ay[1]) * hy;
    return tilesOf(wx - rx, wy - ry, wx + rx, wy + ry, 2.0 + double(lineWidth));
}

// Makes room for vertices more of kind placed at f (under the modelview
// matrix, for triangles and lines), drawing first the queues of other kinds
// the primitive reaches into and what cannot share a draw call with it;
// returns the index of the first new vertex, or -1 when the primitive is
// too large for a queue.
long reserve(Kind kind, size_t vertices, const Footprint& f, bool underModelview) {
    if (vertices > maxBatchVertices) {
        kit::flushDrawing();
        return -1;
    }
    kit::BatchState& pending = batch();
    const kit::TransformState& held = transform();
    Queue& q = pending.queue[kind];
    if (underModelview && pending.matrixRead != held.reads) {
        const bool drawnUnder = pending.queue[triangles].pending() ||
                                pending.queue[lines].pending() || pending.queue[once].pending() ||
                                pending.queue[images].pending();
        if (drawnUnder && std::memcmp(held.modelview, pending.matrix, sizeof pending.matrix) != 0) {
            draw(triangles);
            draw(lines);
            draw(once);
            draw(images);
        }
        std::memcpy(pending.matrix, held.modelview, sizeof pending.matrix);
        pending.matrixRead = held.reads;
    }
    for (int other = 0; other < kinds; ++other)
        if (other != kind && pending.queue[other].pending() &&
            reaches(pending.queue[other].rows, f))
            draw(Kind(other));
    if (q.vertices + vertices > maxBatchVertices)
        draw(kind);
    mark(q.rows, f);
    const long first = long(q.vertices);
    q.vertices += vertices;
    const float* c = kit::state().graphics.style.color;
    float* out = &q.rgba[4 * size_t(first)];
    for (size_t i = 0; i < vertices; ++i, out += 4)
        std::memcpy(out, c, 4 * sizeof(float));
    return first;
}

// Room for vertices more of kind, for a primitive through the count points
// at xy under the current modelview; -1 when they are too many for a queue.
long add(Kind kind, const float* xy, int count, size_t vertices) {
    kit::currentModelview();
    const float width = kind == lines ? kit::state().graphics.style.lineWidth : 0.0f;
    return reserve(kind, vertices, footprint(xy, count, width), true);
}

// The same with the points copied in as they are.
long addCopied(Kind kind, const float* xy, int count) {
    const long first = add(kind, xy, count, size_t(count));
    if (first >= 0)
        std::memcpy(&batch().queue[kind].xy[2 * size_t(first)], xy,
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
    TransformState& held = transform();
    // With no screen the matrix is the kit's own, always held.
    if (!held.bHeld && kit::hasScreen()) {
        glGetFloatv(GL_MODELVIEW_MATRIX, held.modelview);
        held.bHeld = true;
        ++held.reads;
    }
    return held.modelview;
}

void modelviewChanged() {
    transform().bHeld = false;
}

unsigned long viewEpoch() {
    return transform().viewEpoch;
}

void viewChanged() {
    ++transform().viewEpoch;
}

namespace {

const TransformState& view() {
    TransformState& held = transform();
    if (held.viewRead != held.viewEpoch) {
        glGetFloatv(GL_PROJECTION_MATRIX, held.projection);
        glGetIntegerv(GL_VIEWPORT, held.viewport);
        held.viewRead = held.viewEpoch;
    }
    return held;
}

} // namespace

const float* currentProjection() {
    return view().projection;
}

const int* currentViewport() {
    return view().viewport;
}

double windowPosition(double x, double y, double& wx, double& wy) {
    const float* m = currentModelview();
    if (!hasScreen()) {
        wx = double(m[0]) * x + double(m[4]) * y + double(m[12]);
        wy = ofGetHeight() - (double(m[1]) * x + double(m[5]) * y + double(m[13]));
        return 1.0;
    }
    double clip[4];
    clipOf(m, currentProjection(), x, y, clip);
    if (clip[3] != 0.0)
        windowOfClip(currentViewport(), clip, wx, wy);
    return clip[3];
}

void flushDrawing() {
    for (int kind = 0; kind < kinds; ++kind)
        draw(Kind(kind));
}

void addTriangles(const float* xy, int count) {
    count = count / 3 * 3;
    if (count <= 0)
        return;
    const long first = addCopied(triangles, xy, count);
    if (first < 0)
        return drawDirect(GL_TRIANGLES, xy, count);
    GLuint* index = batch().queue[triangles].addIndices(size_t(count));
    for (int i = 0; i < count; ++i)
        index[i] = GLuint(first + i);
}

void addIndexedTriangles(const float* xy, int count, const unsigned* indices, int indexCount) {
    indexCount = indexCount / 3 * 3;
    if (count <= 0 || indexCount <= 0)
        return;
    const long first = addCopied(triangles, xy, count);
    if (first < 0) {
        glVertexPointer(2, GL_FLOAT, 0, xy);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, indices);
        return;
    }
    GLuint* index = batch().queue[triangles].addIndices(size_t(indexCount));
    for (int i = 0; i < indexCount; ++i)
        index[i] = GLuint(first + indices[i]);
}

void addFan(const float* xy, int count) {
    if (count < 3)
        return;
    const long first = addCopied(triangles, xy, count);
    if (first < 0)
        return drawDirect(GL_TRIANGLE_FAN, xy, count);
    GLuint* index = batch().queue[triangles].addIndices(3 * size_t(count - 2));
    for (int i = 1; i + 1 < count; ++i, index += 3) {
        index[0] = GLuint(first);
        index[1] = GLuint(first + i);
        index[2] = GLuint(first + i + 1);
    }
}

void addLines(GLenum mode, const float* xy, int count) {
    if (count < 2)
        return;
    // Lines are queued as independent pairs, so a queue is drawn with no
    // index array for GL to copy.
    const bool loop = mode == GL_LINE_LOOP && count > 2;
    const int segments = mode == GL_LINES ? count / 2 : count - 1 + int(loop);
    const long first = add(lines, xy, count, 2 * size_t(segments));
    if (first < 0)
        return drawDirect(mode, xy, count);
    float* out = &batch().queue[lines].xy[2 * size_t(first)];
    if (mode == GL_LINES) {
        std::memcpy(out, xy, 4 * size_t(segments) * sizeof(float));
        return;
    }
    for (int i = 0; i + 1 < count; ++i, out += 4)
        std::memcpy(out, &xy[2 * i], 4 * sizeof(float));
    if (loop) {
        const float closing[4] = {xy[2 * (count - 1)], xy[2 * (count - 1) + 1], xy[0], xy[1]};
        std::memcpy(out, closing, sizeof closing);
    }
}

void addTrianglesOnce(const float* xy, int count) {
    count = count / 3 * 3;
    if (count <= 0)
        return;
    // With no stencil to keep them apart the triangles blend as they fall;
    // making a clip, they only mark the stencil.
    BatchState& pending = batch();
    if (!hasScreen() || largestStencilValue() == 0 || pending.clip.bBuilding)
        return addTriangles(xy, count);
    Queue& q = pending.queue[once];
    OnceGroups& groups = pending.once;
    if (size_t(count) > maxBatchVertices) {
        flushDrawing();
        if (pending.clip.level > 0) {
            ClippedOnceStencil stencil;
            stencil.group([&] { drawDirect(GL_TRIANGLES, xy, count); });
            return;
        }
        OnceStencil stencil;
        stencil.nextGroup();
        drawDirect(GL_TRIANGLES, xy, count);
        return;
    }
    currentModelview();
    const Footprint f = footprint(xy, count, 0.0f);
    const bool apart = groups.count > 0 && !reaches(groups.rows, f);
    if (!apart && groups.count == std::min(maxOnceGroups, groups.largestValue))
        draw(once);
    const long first = reserve(once, size_t(count), f, true);
    // reserve may have drawn the queue, leaving no group to join.
    if (!apart || groups.count == 0) {
        groups.firstVertex[groups.count] = size_t(first);
        groups.start[groups.count++] = q.indices;
        std::memset(groups.rows, 0, sizeof groups.rows);
    }
    mark(groups.rows, f);
    std::memcpy(&q.xy[2 * size_t(first)], xy, 2 * size_t(count) * sizeof(float));
    GLuint* index = q.addIndices(size_t(count));
    for (int i = 0; i < count; ++i)
        index[i] = GLuint(first + i);
}

// Asked again each frame (an app may draw into a framebuffer of its own).
int largestStencilValue() {
    OnceGroups& groups = batch().once;
    if (groups.largestValue < 0) {
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        groups.largestValue = (1 << std::clamp(int(bits), 0, 8)) - 1;
    }
    return groups.largestValue;
}

void stencilCleared() {
    OnceGroups& groups = batch().once;
    groups.lastValue = 0;
    groups.largestValue = -1;
}

void addGlyph(const float* quad, const float* st, GLuint atlas) {
    kit::BatchState& pending = batch();
    Queue& q = pending.queue[glyphs];
    if (q.pending() && pending.atlas != atlas)
        draw(glyphs);
    const long first = reserve(glyphs, 4, tilesOf(quad[0], quad[1], quad[2], quad[3], 2.0), false);
    pending.atlas = atlas;
    const float corners[8] = {quad[0], quad[1], quad[2], quad[1],
                              quad[2], quad[3], quad[0], quad[3]};
    std::memcpy(&q.xy[2 * size_t(first)], corners, sizeof corners);
    const float texture[8] = {st[0], st[1], st[2], st[1], st[2], st[3], st[0], st[3]};
    std::memcpy(&q.st[2 * size_t(first)], texture, sizeof texture);
    const GLuint f = GLuint(first);
    const GLuint two[6] = {f, f + 1, f + 2, f, f + 2, f + 3};
    std::memcpy(q.addIndices(6), two, sizeof two);
}

void addImageQuad(const float* xy, const float* st, GLuint texture, bool smooth) {
    BatchState& pending = batch();
    Queue& q = pending.queue[images];
    if (q.pending() && (pending.imageTexture != texture || pending.bImageSmooth != smooth))
        draw(images);
    const long first = add(images, xy, 4, 4);
    pending.imageTexture = texture;
    pending.bImageSmooth = smooth;
    std::memcpy(&q.xy[2 * size_t(first)], xy, 8 * sizeof(float));
    std::memcpy(&q.st[2 * size_t(first)], st, 8 * sizeof(float));
    const GLuint f = GLuint(first);
    const GLuint two[6] = {f, f + 1, f + 2, f, f + 2, f + 3};
    std::memcpy(q.addIndices(6), two, sizeof two);
}

// Drawing the pending quads there and then would be a draw the batch did
// not need, at any point of the program: in an exit handler, llvmpipe may
// never finish compiling a pipeline it had not used before.
void deleteImageTexture(GLuint texture) {
    BatchState& pending = batch();
    if (pending.queue[images].pending() && pending.imageTexture == texture)
        pending.imageTexturesToDelete.push_back(texture);
    else
        glDeleteTextures(1, &texture);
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
