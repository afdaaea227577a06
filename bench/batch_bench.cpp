// The canvas on screen against the batched-GL baseline: the mixed frame,
// each kind of primitive alone, and fills of a million vertices; and the
// export with no GL at all against a cairo program making the same file.

#define GL_GLEXT_PROTOTYPES

#include "batched.h"
#include "direct.h"
#include "measure.h"
#include "workload.h"

#include "duoCanvas.h"
#include "ofMain.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// Blending as a sketch drawing translucent colours has it, for both sides.
struct Blending {
    Blending() { ofEnableAlphaBlending(); }
    ~Blending() { ofDisableAlphaBlending(); }
};

std::string screenNote(const PairTimes& t, size_t pixels, int n) {
    char note[160];
    std::snprintf(note, sizeof note, "%zu pixels differ, %.3g allocations per call", pixels,
                  t.projectAllocations / n);
    return pairNote(t) + "; " + note;
}

void screenRow(benchmark::State& state, const std::string& key, const std::string& what, int n,
               double target, const std::function<void()>& project,
               const std::function<void()>& baseline) {
    warmUp({project, baseline});
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, int(state.range(1)), project, baseline);
    recordRow({key, what, t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, target,
               screenNote(t, pixels, n)});
}

// b. The mixed frame: rects, circles, lines, triangles, curves, Beziers,
// text and shapes, filled three times in four. The lambdas of each row are
// its own, so bench/instructions.sh finds them by the row's name.
void mixedScreen(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::vector<Item> items = mixedItems(n, 2468);
    Blending blending;
    duoCanvas canvas;
    auto project = [&] {
        drawThroughCanvas(canvas, items);
        ofFlush();
    };
    auto baseline = [&] { batched::drawMixed(items); };
    screenRow(state, "mixedScreen/" + std::to_string(n),
              "b. canvas on screen, " + thousands(n) + " mixed primitives, vs batched GL", n,
              n >= 10000 ? 1.3 : 0.0, project, baseline);
}
BENCHMARK(mixedScreen)
    ->Args({1000, 100})
    ->Args({10000, 20})
    ->Args({100000, 4})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

const struct {
    Kind kind;
    const char* name;
} kinds[] = {{Kind::Line, "lines"},
             {Kind::Rect, "rects"},
             {Kind::Circle, "circles"},
             {Kind::Text, "text"},
             {Kind::Shape, "polygons"}};

// b. 10,000 of one kind, taken from the mixed frame's items.
void kindScreen(benchmark::State& state) {
    const auto& kind = kinds[state.range(0)];
    const int n = 10000;
    std::vector<Item> items;
    for (const Item& item : mixedItems(9 * n, 1357))
        if (item.kind == kind.kind)
            items.push_back(item);
    Blending blending;
    duoCanvas canvas;
    auto project = [&] {
        drawThroughCanvas(canvas, items);
        ofFlush();
    };
    auto baseline = [&] { batched::drawMixed(items); };
    screenRow(state, std::string("kindScreen/") + kind.name,
              "b. canvas on screen, 10,000 " + std::string(kind.name) + ", vs batched GL",
              int(items.size()), 0.0, project, baseline);
}
BENCHMARK(kindScreen)
    ->Args({0, 20})
    ->Args({1, 20})
    ->Args({2, 20})
    ->Args({3, 20})
    ->Args({4, 20})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// b. Strings the outline screen text has laid out already, against the
// same strings in the kit's bitmap font, both through the canvas: what a
// cached outline string costs a glyph. Words with no space, so both sides
// draw the same glyphs.
const char* const textWords[] = {"Outline", "glyphs", "cached", "frame", "Window", "kerning",
                                 "Hamburg", "quartz", "vexing", "jumps", "WAVE",   "fjord"};

void drawWords(duoCanvas& canvas, int n) {
    const int count = int(sizeof textWords / sizeof textWords[0]);
    for (int i = 0; i < n; ++i)
        canvas.drawString(textWords[i % count], 8.0f + float(i % 10) * 100.0f,
                          20.0f + float(i / 10 % 50) * 15.0f, 13.0f);
}

void outlineText(benchmark::State& state) {
    const int n = int(state.range(0));
    duoCanvas outlines, bitmap;
    outlines.setScreenText(duoScreenText::outlines);
    auto project = [&] {
        drawWords(outlines, n);
        ofFlush();
    };
    auto baseline = [&] {
        drawWords(bitmap, n);
        ofFlush();
    };
    screenRow(state, "outlineText/" + std::to_string(n),
              "b. canvas on screen, " + thousands(n) +
                  " cached outline strings, vs the same in the bitmap font",
              n, 0.0, project, baseline);
}
BENCHMARK(outlineText)
    ->Args({1000, 20})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A framebuffer of the window's size with a stencil buffer, which the
// window has not, bound for as long as it lives: the baseline fills
// outlines that are not convex by counting windings in the stencil.
class StencilTarget {
  public:
    StencilTarget() {
        glGenRenderbuffers(2, buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, benchWidth, benchHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, benchWidth, benchHeight);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  buffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  buffers[1]);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~StencilTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(2, buffers);
    }
    StencilTarget(const StencilTarget&) = delete;
    StencilTarget& operator=(const StencilTarget&) = delete;
    bool complete = false;

  private:
    GLuint buffers[2] = {}, framebuffer = 0;
};

// The non-zero rule in two draw calls: the fan from the first vertex
// counts each pixel's winding in the stencil, front faces up and back
// faces down; a rectangle over the outline's bounds then colours the
// pixels whose count is not zero and clears the count behind it.
void stencilFill(const std::vector<float>& xy) {
    const int n = int(xy.size() / 2);
    float x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, xy[2 * i]), x1 = std::max(x1, xy[2 * i]);
        y0 = std::min(y0, xy[2 * i + 1]), y1 = std::max(y1, xy[2 * i + 1]);
    }
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_INCR_WRAP);
    glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_DECR_WRAP);
    glVertexPointer(2, GL_FLOAT, 0, xy.data());
    glDrawArrays(GL_TRIANGLE_FAN, 0, n);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 0, ~0u);
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    const float box[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
    glVertexPointer(2, GL_FLOAT, 0, box);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisable(GL_STENCIL_TEST);
}

// A million points: a circle (convex), the wavy ring (simple, concave),
// and a ring twice round whose two laps' waves are mirrored, so they cross
// at every node.
std::vector<float> fillPoints(int which, int n) {
    if (which == 1)
        return ringPoints(n);
    std::vector<float> xy(2 * size_t(n));
    const double cx = benchWidth / 2.0, cy = benchHeight / 2.0;
    for (int i = 0; i < n; ++i) {
        double angle, radius;
        if (which == 0) {
            angle = TWO_PI * i / n, radius = 350.0;
        } else {
            angle = 2.0 * TWO_PI * i / n, radius = 300.0 + 40.0 * std::sin(25.5 * angle);
        }
        xy[2 * i] = float(cx + radius * std::cos(angle));
        xy[2 * i + 1] = float(cy + radius * std::sin(angle));
    }
    return xy;
}

const char* fillNames[] = {"convex", "simple", "self-crossing"};

// b. One filled shape of a million vertices through the canvas, against
// one GL fan for the convex outline and the stencil fill for the others.
void bigFill(benchmark::State& state) {
    const int which = int(state.range(0)), n = 1000000, pairs = int(state.range(1));
    const std::vector<float> xy = fillPoints(which, n);
    StencilTarget target;
    if (!target.complete) {
        state.SkipWithError("no framebuffer with a stencil buffer");
        return;
    }
    duoCanvas canvas;
    canvas.setColor(200, 120, 40, 255);
    canvas.fill();
    auto project = [&] {
        canvas.beginShape();
        for (int i = 0; i < n; ++i)
            canvas.vertex(xy[2 * i], xy[2 * i + 1]);
        canvas.endShape(true);
        ofFlush();
    };
    auto baseline = [&] {
        glColor4ub(200, 120, 40, 255);
        if (which == 0) {
            glVertexPointer(2, GL_FLOAT, 0, xy.data());
            glDrawArrays(GL_TRIANGLE_FAN, 0, n);
        } else {
            stencilFill(xy);
        }
    };
    warmUp({project});
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    recordRow({std::string("bigFill/") + fillNames[which],
               std::string("b. canvas on screen, one ") + fillNames[which] +
                   " fill of 1,000,000 vertices, vs " +
                   (which == 0 ? "one GL fan" : "a stencil fill in GL"),
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 0.0, screenNote(t, pixels, n)});
}
BENCHMARK(bigFill)->Args({0, 8})->Args({1, 4})->Args({2, 4})->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

// c. The export with no GL: the canvas with drawing disabled records only,
// by the same test (onScreen) that ofSetupHeadless makes false, against a
// program calling cairo alone for the same page.
void headlessExport(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const std::vector<Item> items = mixedItems(n, 1234);
    TempDir dir;
    const std::string projectPdf = dir / "project.pdf", baselinePdf = dir / "baseline.pdf";
    QuietStdout quiet;
    duoCanvas canvas;
    canvas.disableDraw();
    auto project = [&] {
        canvas.begin(projectPdf, benchWidth, benchHeight, 0);
        canvas.setTypeFace("Arial");
        drawThroughCanvas(canvas, items);
        canvas.end();
    };
    auto baseline = [&] {
        direct::Page page(baselinePdf, benchWidth, benchHeight);
        direct::drawMixed(page.cr, items, false);
    };
    warmUp({project, baseline});
    const PairTimes t = timePairs(state, pairs, project, baseline);
    canvas.enableDraw();
    char note[200];
    std::snprintf(note, sizeof note, "PDF %ld / %ld bytes, %.3g new per call", fileSize(projectPdf),
                  fileSize(baselinePdf), t.projectAllocations / n);
    recordRow({"headless/" + std::to_string(n),
               "c. export with no GL, " + thousands(n) + " mixed calls, vs cairo alone",
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 1.1, pairNote(t) + "; " + note});
}
BENCHMARK(headlessExport)
    ->Args({1000, 40})
    ->Args({10000, 8})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
