// Clipping's cost: the window's frame under a clip against the same frame
// unclipped, and a recorded frame under a clip against a cairo program
// clipping alike. The lambdas of each row are its own, so
// bench/instructions.sh finds them by the row's name.

#include "direct.h"
#include "measure.h"
#include "workload.h"

#include "duoCanvas.h"
#include "kitBatch.h"
#include "ofMain.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A rectangle, then a circle inside it: two clips nested, the second a
// shape of the kit's.
const float clipX = 100, clipY = 80, clipW = 800, clipH = 600;
const float circleX = 512, circleY = 384, circleR = 330;

void clipTwice() {
    ofClipRect(clipX, clipY, clipW, clipH);
    ofBeginClip();
    ofDrawCircle(circleX, circleY, circleR);
    ofEndClip();
}

// b. The screen frame of primitives under the clips, against the same
// frame with none: what the stencil test and the clips' own drawing cost.
void clippedScreenFrame(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const std::vector<Item> items = screenItems(n, 4321);
    auto project = [&] {
        ofPushMatrix();
        clipTwice();
        drawThroughKit(items);
        ofPopMatrix();
    };
    auto baseline = [&] { drawThroughKit(items); };
    drawThroughKit(items);
    warmUp({project, baseline});
    const PairTimes t = timePairs(state, pairs, project, baseline);
    recordRow({"clippedScreen/" + std::to_string(n),
               "b. screen frame under a clip, " + thousands(n) + " primitives, vs unclipped",
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 1.3, pairNote(t)});
}
BENCHMARK(clippedScreenFrame)
    ->Args({10000, 40})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// b. Translucent outlines 8 px wide under the clips, against the same
// unclipped: inside a clip the once queue marks the stencil's top bit and
// takes the mark away again, a second draw of each group of outlines.
void clippedTranslucentFrame(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const std::vector<Item> items = outlineItems(n, 8765);
    auto project = [&] {
        glClear(GL_STENCIL_BUFFER_BIT);
        kit::stencilCleared();
        ofPushMatrix();
        clipTwice();
        drawThroughKit(items);
        ofFlush();
        ofPopMatrix();
    };
    auto baseline = [&] {
        glClear(GL_STENCIL_BUFFER_BIT);
        kit::stencilCleared();
        drawThroughKit(items);
        ofFlush();
    };
    ofSetLineWidth(8.0f);
    ofEnableAlphaBlending();
    warmUp({project, baseline});
    const PairTimes t = timePairs(state, pairs, project, baseline);
    ofDisableAlphaBlending();
    ofSetLineWidth(1.0f);
    recordRow({"clippedTranslucent/" + std::to_string(n),
               "b. screen frame under a clip, " + thousands(n) +
                   " translucent outlines 8 px wide, vs unclipped",
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 0.0, pairNote(t)});
}
BENCHMARK(clippedTranslucentFrame)
    ->Args({10000, 20})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// a. A recorded frame of mixed calls under the same clips, against a cairo
// program clipping to the same rectangle and circle before the same calls,
// its screen clipped by the kit alike.
void clippedPdfFrame(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const std::vector<Item> items = mixedItems(n, 1234);
    TempDir dir;
    const std::string projectPdf = dir / "project.pdf", baselinePdf = dir / "baseline.pdf";
    QuietStdout quiet;
    duoCanvas canvas;
    auto project = [&] {
        canvas.begin(projectPdf, benchWidth, benchHeight, 0);
        canvas.setTypeFace("Arial");
        canvas.clipRect(clipX, clipY, clipW, clipH);
        canvas.beginClip();
        canvas.circle(circleX, circleY, circleR);
        canvas.endClip();
        drawThroughCanvas(canvas, items);
        canvas.noClip();
        canvas.end();
    };
    auto baseline = [&] {
        direct::blendAsRecording(true);
        {
            // Its GL drawing clipped on screen as the canvas's is: the
            // kit's stencil test holds for raw GL too.
            ofPushMatrix();
            clipTwice();
            direct::Page page(baselinePdf, benchWidth, benchHeight);
            cairo_rectangle(page.cr, clipX, clipY, clipW, clipH);
            cairo_clip(page.cr);
            cairo_new_sub_path(page.cr);
            cairo_arc(page.cr, circleX, circleY, circleR, 0, 2 * M_PI);
            cairo_clip(page.cr);
            direct::drawMixed(page.cr, items);
            ofPopMatrix();
        }
        direct::blendAsRecording(false);
    };
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    char note[160];
    std::snprintf(note, sizeof note, "PDF %ld / %ld bytes, %zu pixels differ", fileSize(projectPdf),
                  fileSize(baselinePdf), pixels);
    recordRow({"clippedPdf/" + std::to_string(n),
               "a. recorded frame under a clip, " + thousands(n) +
                   " mixed calls, vs cairo clipping alike",
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 1.05, pairNote(t) + "; " + note});
}
BENCHMARK(clippedPdfFrame)
    ->Args({10000, 8})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
