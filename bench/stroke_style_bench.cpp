// Dashes' cost: the window's frame of outlines dashed against the same
// frame solid, thin and wide, and a recorded frame dashed against a cairo
// program dashing alike. The lambdas of each row are its own, so
// bench/instructions.sh finds them by the row's name.

#include "direct.h"
#include "measure.h"
#include "workload.h"

#include "duoCanvas.h"
#include "kitBatch.h"
#include "ofMain.h"

#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Dashes about as long as the outlines' sides are short: each outline cut
// into a few pieces, most of them through a corner or two.
const std::vector<float> pattern = {6, 3};

// b. Outlines at width (1: GL lines; 8: the stroker's triangles) dashed,
// against the same outlines solid: the dash walk and the pieces' caps.
void dashedScreenFrame(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const float width = float(state.range(2));
    const std::vector<Item> items = outlineItems(n, 2468);
    auto project = [&] {
        ofSetLineDash(pattern);
        drawThroughKit(items);
        ofFlush();
        ofNoLineDash();
    };
    auto baseline = [&] {
        drawThroughKit(items);
        ofFlush();
    };
    ofSetLineWidth(width);
    warmUp({project, baseline});
    const PairTimes t = timePairs(state, pairs, project, baseline);
    ofSetLineWidth(1.0f);
    const std::string wide = width > 1 ? " " + std::to_string(int(width)) + " px wide" : "";
    recordRow({"dashedScreen/" + std::to_string(n) + "/" + std::to_string(int(width)),
               "b. screen frame, " + thousands(n) + " dashed outlines" + wide + ", vs solid",
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 1.3, pairNote(t)});
}
BENCHMARK(dashedScreenFrame)
    ->Args({10000, 20, 1})
    ->Args({10000, 20, 8})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// a. A recorded frame of mixed calls dashed, against a cairo program
// dashing alike before the same calls. The program's screen side is plain
// GL, which no kit style reaches: its window stays solid, the canvas's is
// dashed, so the project does the more work of the two.
void dashedPdfFrame(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const std::vector<Item> items = mixedItems(n, 1234);
    TempDir dir;
    const std::string projectPdf = dir / "project.pdf", baselinePdf = dir / "baseline.pdf";
    QuietStdout quiet;
    duoCanvas canvas;
    const double lengths[] = {pattern[0], pattern[1]};
    auto project = [&] {
        canvas.begin(projectPdf, benchWidth, benchHeight, 0);
        canvas.setTypeFace("Arial");
        canvas.setLineDash(pattern);
        drawThroughCanvas(canvas, items);
        canvas.noLineDash();
        canvas.end();
    };
    auto baseline = [&] {
        direct::blendAsRecording(true);
        ofSetLineDash(pattern);
        {
            direct::Page page(baselinePdf, benchWidth, benchHeight);
            cairo_set_dash(page.cr, lengths, 2, 0);
            direct::drawMixed(page.cr, items);
        }
        ofNoLineDash();
        direct::blendAsRecording(false);
    };
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    char note[160];
    std::snprintf(note, sizeof note, "PDF %ld / %ld bytes, %zu pixels differ", fileSize(projectPdf),
                  fileSize(baselinePdf), pixels);
    recordRow({"dashedPdf/" + std::to_string(n),
               "a. recorded frame dashed, " + thousands(n) + " mixed calls, vs cairo dashing alike",
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 1.05, pairNote(t) + "; " + note});
}
BENCHMARK(dashedPdfFrame)
    ->Args({10000, 8})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
