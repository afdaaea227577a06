// b. Images drawn through the kit against the same quads drawn from one
// texture by a GL program of its own.

#include "measure.h"

#include "ofMain.h"

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A sprite of 32 x 32 with a soft edge, as sketches draw particles.
ofImage sprite() {
    ofPixels pixels;
    pixels.allocate(32, 32, OF_IMAGE_COLOR_ALPHA);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = x - 15.5f, dy = y - 15.5f, d = dx * dx + dy * dy;
            pixels.setColor(x, y,
                            ofColor(255 - 6 * x, 128 + 3 * y, 200, d > 256 ? 0 : 255 - d * 0.9f));
        }
    ofImage image;
    image.setFromPixels(pixels);
    return image;
}

struct Placed {
    float x, y, w, h;
    uint8_t rgba[4];
};

// Places and tints of their own for each of n draws, the same every run.
std::vector<Placed> placings(int n) {
    std::vector<Placed> out;
    uint32_t seed = 97531;
    const auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < n; ++i) {
        Placed p;
        p.w = float(8 + next(56)), p.h = float(8 + next(56));
        p.x = float(next(benchWidth)) - p.w / 2, p.y = float(next(benchHeight)) - p.h / 2;
        for (int c = 0; c < 3; ++c)
            p.rgba[c] = uint8_t(128 + next(128));
        p.rgba[3] = uint8_t(96 + next(160));
        out.push_back(p);
    }
    return out;
}

// The baseline's texture: the same pixels, filtered as the kit's, linearly
// between the levels of its mipmap.
GLuint textureOf(const ofImage& image) {
    const ofDeviceImage& pixels = image.getDeviceImage();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// The quads' arrays, filled again every frame as a program drawing moving
// sprites fills them, and drawn in one call as indexed triangles, which the
// driver takes as they are (GL_QUADS it would split itself); the indices,
// the same every frame, made once.
struct QuadArrays {
    std::vector<float> xy, st;
    std::vector<uint8_t> rgba;
    std::vector<GLuint> index;
};

void drawQuads(QuadArrays& arrays, const std::vector<Placed>& placed, GLuint texture) {
    arrays.xy.clear(), arrays.st.clear(), arrays.rgba.clear();
    for (const Placed& p : placed) {
        const float corners[8] = {p.x, p.y, p.x + p.w, p.y, p.x + p.w, p.y + p.h, p.x, p.y + p.h};
        static const float st[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        arrays.xy.insert(arrays.xy.end(), corners, corners + 8);
        arrays.st.insert(arrays.st.end(), st, st + 8);
        for (int k = 0; k < 4; ++k)
            arrays.rgba.insert(arrays.rgba.end(), p.rgba, p.rgba + 4);
    }
    for (GLuint q = GLuint(arrays.index.size() / 6); q < placed.size(); ++q) {
        const GLuint two[6] = {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3};
        arrays.index.insert(arrays.index.end(), two, two + 6);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, arrays.xy.data());
    glTexCoordPointer(2, GL_FLOAT, 0, arrays.st.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, arrays.rgba.data());
    glDrawRangeElements(GL_TRIANGLES, 0, GLuint(4 * placed.size() - 1), GLsizei(6 * placed.size()),
                        GL_UNSIGNED_INT, arrays.index.data());
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

// b. n draws of one image a frame, each placed, sized and tinted apart,
// blended. The project's lambda is the first of the function and the
// baseline's the second, by which bench/instructions.sh finds them.
void imageScreen(benchmark::State& state) {
    const int n = int(state.range(0));
    const ofImage image = sprite();
    const std::vector<Placed> placed = placings(n);
    const GLuint texture = textureOf(image);
    QuadArrays arrays;
    ofEnableAlphaBlending();
    auto project = [&] {
        for (const Placed& p : placed) {
            ofSetColor(p.rgba[0], p.rgba[1], p.rgba[2], p.rgba[3]);
            image.draw(p.x, p.y, p.w, p.h);
        }
        ofFlush();
    };
    auto baseline = [&] { drawQuads(arrays, placed, texture); };
    warmUp({project, baseline});
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, int(state.range(1)), project, baseline);
    recordRow({"imageScreen/" + std::to_string(n),
               "b. " + thousands(n) + " image draws a frame, vs one texture's quads in plain GL",
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 0.0,
               pairNote(t) + "; " + std::to_string(pixels) + " pixels differ"});
    ofDisableAlphaBlending();
    glDeleteTextures(1, &texture);
}
BENCHMARK(imageScreen)
    ->Args({1000, 100})
    ->Args({10000, 20})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
