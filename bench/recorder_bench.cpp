// The kit's recording against the canvas's: the same frame of mixed calls
// made through the canvas, recorded once by a duoRecorder (the canvas only
// drawing on screen, its calls reaching the file through the kit's device)
// and once by the canvas's own recording. Both draw the same window; the
// ratio is what recording a frame through the kit costs beside recording
// it through the canvas.

#include "measure.h"
#include "workload.h"

#include "duoCanvas.h"

#include <string>

namespace {

void kitRecording(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const std::vector<Item> items = mixedItems(n, 1234);
    TempDir dir;
    const std::string kitPdf = dir / "kit.pdf", canvasPdf = dir / "canvas.pdf";
    QuietStdout quiet;
    duoCanvas canvas;
    canvas.setTypeFace("Arial");
    duoRecorder recorder;

    auto project = [&] {
        recorder.begin(kitPdf, duoPage::points(benchWidth, benchHeight));
        drawThroughCanvas(canvas, items);
        recorder.end();
    };
    auto baseline = [&] {
        canvas.begin(canvasPdf, benchWidth, benchHeight, 0);
        canvas.setTypeFace("Arial");
        drawThroughCanvas(canvas, items);
        canvas.end();
    };
    const PairTimes t = timePairs(state, pairs, project, baseline);
    char sizes[96];
    std::snprintf(sizes, sizeof sizes, "; PDF %ld (kit) / %ld (canvas) bytes", fileSize(kitPdf),
                  fileSize(canvasPdf));
    recordRow({"recorder/" + std::to_string(n),
               "k. recorded by a duoRecorder against the canvas's recording, " + thousands(n) +
                   " mixed calls",
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 0, pairNote(t) + sizes});
}

} // namespace

BENCHMARK(kitRecording)
    ->Args({1000, 60})
    ->Args({10000, 8})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
