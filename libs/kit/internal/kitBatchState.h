#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The batch's pending drawing (kitBatch.cpp draws it): plain data, part of
// the kit's state (kitState.h). Not part of the public interface.
namespace kit {

// The kinds of draw call the pending drawing is queued by. Once: triangles
// of translucent primitives whose own triangles may overlap, each blended
// once over the pixels it covers (kitBatch.cpp).
// Images: quads under the modelview, textured from one image's texture.
enum BatchKind { batchTriangles, batchLines, batchGlyphs, batchOnce, batchImages, batchKinds };

// Past this many vertices a queue is drawn and started again, so its
// buffers stop growing once they hold a frame's worth; a primitive larger
// than that is drawn straight from its own points.
const size_t maxBatchVertices = 1 << 16;

// The window in tiles of 32 pixels, wrapping round every 32 tiles each way:
// a larger window shares bits between its far tiles, which can only make a
// queue be drawn sooner than needed.
const int tileBits = 5;
const int tileWrap = 32;

// Room for a full queue, made once: the queues never grow or shrink.
// Indices are GL's unsigned ints (kitBatch.cpp checks the two agree).
struct BatchQueue {
    std::unique_ptr<float[]> xy, rgba, st;
    std::unique_ptr<unsigned int[]> index;
    size_t vertices = 0, indices = 0;
    // Bit x of rows[y] is set where the pending primitives may reach the
    // tile (x, y).
    uint32_t rows[tileWrap] = {};

    BatchQueue(bool textured, bool indexed)
        : xy(new float[2 * maxBatchVertices]), rgba(new float[4 * maxBatchVertices]),
          st(textured ? new float[2 * maxBatchVertices] : nullptr),
          index(indexed ? new unsigned int[3 * maxBatchVertices] : nullptr) {}
    bool pending() const { return vertices > 0; }
    unsigned int* addIndices(size_t n) {
        unsigned int* out = &index[indices];
        indices += n;
        return out;
    }
};

// From the coordinates primitives are given in to window pixels, under the
// modelview as last read; worked out again after the next read, or a change
// of the projection or viewport. Known by the read and the view's epoch.
struct WindowMap {
    unsigned long modelview = ~0ul, epoch = ~0ul;
    // x and y in window pixels, when the projection keeps w at 1 for
    // points in z = 0 (every orthographic one); else false, and a
    // primitive's place is not bounded.
    double ax[3] = {}, ay[3] = {};
    bool bAffine = false;
};

// The once queue's primitives in groups, each drawn under a stencil value
// of its own: a group's primitives share no tile, so they may share the
// value. The stencil holds 8 bits at most, so a queue holds as many groups
// as there are values.
const int maxOnceGroups = 255;

struct OnceGroups {
    // Where each group's indices and vertices start in the once queue: a
    // group's vertices follow each other, so each draw call names its own
    // range, the only vertices the driver then takes up.
    size_t start[maxOnceGroups] = {};
    size_t firstVertex[maxOnceGroups] = {};
    int count = 0;
    // The tiles the last group reaches, as BatchQueue::rows.
    uint32_t rows[tileWrap] = {};
    // The stencil value the last drawn group used, 0 when the stencil
    // buffer holds zeros, so values count up from 1, and past the largest
    // the stencil is cleared again; the largest is -1 until asked of GL
    // in the frame.
    int lastValue = 0;
    int largestValue = -1;
};

// The clips the window's stencil buffer holds (kitGlClip.cpp). Each clip
// is a level: a pixel inside every clip so far holds the level in the
// stencil's low bits, one outside holds a lower one, and drawing passes
// where the level is the current one. The top bit is the once queue's mark
// while clipped (kitBatch.cpp); unclipped, the once queue has the whole
// stencil to count its groups in.
struct StencilClip {
    // Clips applied: 0, none, and the stencil test off.
    int level = 0;
    // Between beginClip and endClip: drawing reaches the stencil alone.
    bool bBuilding = false;
    bool bInvert = false;
    // A clip the stencil has no level left for: built, and not applied.
    bool bRefused = false;
    bool bSaidNoStencil = false;
    // The colour mask as the clip's drawing found it.
    unsigned char colorMask[4] = {1, 1, 1, 1};
    // The level at each pushClip not yet popped.
    std::vector<int> saved;
};

struct BatchState {
    BatchQueue queue[batchKinds] = {BatchQueue(false, true), BatchQueue(false, false),
                                    BatchQueue(true, true), BatchQueue(false, true),
                                    BatchQueue(true, true)};
    OnceGroups once;
    // The modelview the pending triangles and lines were added under, and
    // the read of GL's it came from.
    float matrix[16] = {};
    unsigned long matrixRead = ~0ul;
    // The glyph atlas the pending glyph quads are textured from.
    unsigned int atlas = 0;
    // The texture the pending image quads are drawn from, and its filter;
    // textures released while quads of theirs were pending, deleted once
    // those are drawn.
    unsigned int imageTexture = 0;
    bool bImageSmooth = true;
    std::vector<unsigned int> imageTexturesToDelete;
    WindowMap map;
    // Vertices drawn since GL was last handed the work so far.
    size_t sinceFlush = 0;
    StencilClip clip;
};

} // namespace kit
