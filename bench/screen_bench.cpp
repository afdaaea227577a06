// The screen side: N primitives a frame through the kit against plain GL
// vertex arrays drawing the same geometry, with the allocations the kit
// makes on the way counted.

#include "direct.h"
#include "measure.h"
#include "workload.h"

#include "kitBatch.h"
#include "ofMain.h"

#include <cstdio>
#include <string>

namespace {

void screenFrame(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const std::vector<Item> items = screenItems(n, 4321);
    auto project = [&] { drawThroughKit(items); };
    auto baseline = [&] { direct::drawScreen(items); };
    // The kit's buffers grow to their working size on first use.
    drawThroughKit(items);
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    const double perCall = t.projectAllocations / n;
    state.counters["allocs_per_call"] = perCall;
    char note[160];
    std::snprintf(note, sizeof note, "%.3g allocations per call, %zu pixels differ", perCall,
                  pixels);
    recordRow({"screen/" + std::to_string(n),
               "b. screen frame, " + std::to_string(n / 1000) + ",000 primitives", t.project * 1e3,
               t.baseline * 1e3, "ms", t.ratio, 1.2, pairNote(t) + "; " + note});
}
BENCHMARK(screenFrame)
    ->Args({1000, 150})
    ->Args({10000, 40})
    ->Args({100000, 6})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Every outline 8 pixels wide, stroked into triangles, against the same
// stroke geometry handed to plain GL vertex arrays: what the kit adds on
// the way (the transform's scale read back, the style lookups).
void wideScreenFrame(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const float width = 8.0f;
    const std::vector<Item> items = outlineItems(n, 8765);
    auto project = [&] { drawThroughKit(items); };
    auto baseline = [&] { direct::drawScreenWide(items, width); };
    ofSetLineWidth(width);
    drawThroughKit(items);
    direct::drawScreenWide(items, width);
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    ofSetLineWidth(1.0f);
    const double perCall = t.projectAllocations / n;
    state.counters["allocs_per_call"] = perCall;
    char note[160];
    std::snprintf(note, sizeof note, "%.3g allocations per call, %zu pixels differ", perCall,
                  pixels);
    recordRow({"wideScreen/" + std::to_string(n),
               "b. screen frame, " + std::to_string(n / 1000) + ",000 outlines 8 px wide",
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 1.2, pairNote(t) + "; " + note});
}
BENCHMARK(wideScreenFrame)
    ->Args({1000, 100})
    ->Args({10000, 20})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same outlines translucent and blended, which the kit draws through
// its once queue, against plain GL drawing each outline under a stencil
// value of its own. Each side clears the stencil first, as the window's
// loop does with the depth each frame, and the once queue is told so.
void translucentWideFrame(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const float width = 8.0f;
    const std::vector<Item> items = outlineItems(n, 8765);
    auto project = [&] {
        glClear(GL_STENCIL_BUFFER_BIT);
        kit::stencilCleared();
        drawThroughKit(items);
        // The frame's end draws what is pending, as the window's loop does.
        ofFlush();
    };
    auto baseline = [&] { direct::drawScreenWide(items, width, true); };
    ofSetLineWidth(width);
    ofEnableAlphaBlending();
    project();
    baseline();
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    ofDisableAlphaBlending();
    ofSetLineWidth(1.0f);
    const double perCall = t.projectAllocations / n;
    state.counters["allocs_per_call"] = perCall;
    char note[160];
    std::snprintf(note, sizeof note, "%.3g allocations per call, %zu pixels differ", perCall,
                  pixels);
    recordRow({"translucentWide/" + std::to_string(n),
               "b. screen frame, " + std::to_string(n / 1000) +
                   ",000 translucent outlines 8 px wide, vs a stencil draw each",
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 1.2, pairNote(t) + "; " + note});
}
BENCHMARK(translucentWideFrame)
    ->Args({1000, 100})
    ->Args({10000, 20})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
