// The PDF side: recorded frames through the canvas against the same cairo
// and GL calls made directly, the demo's own export, and how the cost
// scales with the size of a frame, of a shape and with many recordings.

#include "direct.h"
#include "measure.h"
#include "workload.h"

#include "duoCanvas.h"
#include "testApp.h"

#include <cairo-pdf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

std::string sizeNote(const std::string& projectPdf, const std::string& baselinePdf, size_t pixels,
                     double allocationsPerCall) {
    char note[200];
    std::snprintf(note, sizeof note, "PDF %ld / %ld bytes, %zu pixels differ, %.3g new per call",
                  fileSize(projectPdf), fileSize(baselinePdf), pixels, allocationsPerCall);
    return note;
}

// a. One recorded frame of N mixed calls.
void pdfFrame(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const std::vector<Item> items = mixedItems(n, 1234);
    TempDir dir;
    const std::string projectPdf = dir / "project.pdf", baselinePdf = dir / "baseline.pdf";
    QuietStdout quiet;
    duoCanvas canvas;

    auto project = [&] {
        canvas.begin(projectPdf, benchWidth, benchHeight, 0);
        canvas.setTypeFace("Arial");
        drawThroughCanvas(canvas, items);
        canvas.end();
    };
    auto baseline = [&] {
        direct::blendAsRecording(true);
        {
            direct::Page page(baselinePdf, benchWidth, benchHeight);
            direct::drawMixed(page.cr, items);
        }
        direct::blendAsRecording(false);
    };
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    state.counters["allocs_per_call"] = t.projectAllocations / n;
    recordRow(
        {"pdf/" + std::to_string(n), "a. recorded frame, " + thousands(n) + " mixed calls",
         t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 1.05,
         pairNote(t) + "; " + sizeNote(projectPdf, baselinePdf, pixels, t.projectAllocations / n)});
}
BENCHMARK(pdfFrame)
    ->Args({1000, 60})
    ->Args({10000, 8})
    ->Args({100000, 3})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The demo's page drawn by a cairo program of its own, the document still
// open.
void drawDemoPage(cairo_t* cr, int h) {
    cairo_set_line_width(cr, 0.5);
    cairo_set_source_rgb(cr, 90 / 255.0, 90 / 255.0, 90 / 255.0);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 0, 1, 1, 1);
    cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 125);
    cairo_move_to(cr, 50, h / 2);
    cairo_text_path(cr, "HELLO WORLD");
    cairo_fill(cr);
    cairo_move_to(cr, 50, h / 2 + 130);
    cairo_text_path(cr, "HELLO WORLD");
    cairo_stroke(cr);
}

// The page the demo records, written by a cairo program of its own.
void minimalDemoPage(const std::string& path, int w, int h) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), w, h);
    cairo_t* cr = cairo_create(surface);
    drawDemoPage(cr, h);
    cairo_surface_finish(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// The demo's folders, so its type.pdf lands in dir/data.
class DemoFolder {
  public:
    explicit DemoFolder(const TempDir& dir) : data(dir / "data") {
        mkdir(data.c_str(), 0755);
        const std::string work = dir / "app";
        mkdir(work.c_str(), 0755);
        mkdir((work + "/Contents").c_str(), 0755);
        mkdir((work + "/Contents/MacOS").c_str(), 0755);
        char here[4096];
        previous = getcwd(here, sizeof here) ? here : "/";
        if (chdir((work + "/Contents/MacOS").c_str()) != 0)
            std::perror("chdir");
    }
    ~DemoFolder() {
        if (chdir(previous.c_str()) != 0)
            std::perror("chdir");
    }
    const std::string data;

  private:
    std::string previous;
};

// c. The demo's export: from the recorded frame's begin to the file being
// complete, which is the whole of a draw() with a recording requested. The
// minimal cairo program writes the same page and draws nothing on screen;
// the second baseline adds the demo's two bitmap strings drawn with GL
// directly, which shows what of the difference is the driver's.
void demoExport(benchmark::State& state) {
    const int rounds = int(state.range(0));
    TempDir dir;
    DemoFolder folder(dir);
    const std::string baselinePdf = folder.data + "/baseline.pdf";
    QuietStdout quiet;
    testApp app;
    app.setup();
    const int h = ofGetHeight();
    const std::vector<std::function<void()>> sides = {
        [&] {
            app.keyPressed(' ');
            app.draw();
        },
        [&] { minimalDemoPage(baselinePdf, ofGetWidth(), h); },
        [&] {
            direct::blendAsRecording(true);
            direct::setColor(0, 255, 255, 255);
            minimalDemoPage(baselinePdf, ofGetWidth(), h);
            direct::text("HELLO WORLD", 50, h / 2);
            direct::text("HELLO WORLD", 50, h / 2 + 130);
            direct::blendAsRecording(false);
        }};
    warmUp(sides);
    const std::vector<SideTimes> times = timeSides(state, rounds, sides);
    std::vector<double> toCairo, toCairoAndText;
    for (size_t i = 0; i < times[0].seconds.size(); ++i) {
        toCairo.push_back(times[0].seconds[i] / times[1].seconds[i]);
        toCairoAndText.push_back(times[0].seconds[i] / times[2].seconds[i]);
    }
    // Medians, and the median of the per-round ratios, as for the frame pairs.
    const double project = median(times[0].seconds), cairoOnly = median(times[1].seconds),
                 withText = median(times[2].seconds);
    state.counters["cairo_ms"] = cairoOnly * 1e3;
    state.counters["cairo_gl_ms"] = withText * 1e3;
    char note[160];
    std::snprintf(note, sizeof note, "fastest frames %.3f / %.3f; PDF %ld / %ld bytes",
                  quantile(times[0].seconds, 0.0) / quantile(times[1].seconds, 0.0),
                  quantile(times[0].seconds, 0.0) / quantile(times[2].seconds, 0.0),
                  fileSize(folder.data + "/type.pdf"), fileSize(baselinePdf));
    recordRow({"demo", "c. demo export, begin to complete file, vs minimal cairo program",
               project * 1e3, cairoOnly * 1e3, "ms", median(toCairo), 0, note});
    recordRow({"demo+gl", "c. the same, vs cairo program plus the same bitmap text in GL",
               project * 1e3, withText * 1e3, "ms", median(toCairoAndText), 1.05, note});
}
BENCHMARK(demoExport)->Arg(600)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The demo's page through a canvas, as testApp::draw() records it.
void demoCalls(duoCanvas& canvas) {
    canvas.setColor(0, 255, 255, 255);
    canvas.setTypeFace("Arial");
    canvas.fill();
    canvas.drawString("HELLO WORLD", 50, benchHeight / 2, 125);
    canvas.noFill();
    canvas.drawString("HELLO WORLD", 50, benchHeight / 2 + 130, 125);
}

double heapChangeKb(size_t before) {
    finishGl();
    return (double(heapInUse()) - double(before)) / 1024.0;
}

// c. The heap one recording of the demo's page holds while it is open and
// keeps once it is complete (the canvas holds its cairo objects until the
// next begin or its destruction), against the minimal cairo program at the
// same points. Medians of many rounds: the driver's threads free memory of
// their own at times of their choosing.
void recordingMemory(benchmark::State& state) {
    const int rounds = int(state.range(0));
    TempDir dir;
    const std::string projectPdf = dir / "project.pdf", baselinePdf = dir / "baseline.pdf";
    QuietStdout quiet;
    // Fonts and caches are loaded once per process; measure past that.
    minimalDemoPage(baselinePdf, benchWidth, benchHeight);
    std::vector<double> projectOpen, projectKept, baselineOpen, baselineKept;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            {
                duoCanvas canvas;
                finishGl();
                const size_t before = heapInUse();
                canvas.begin(projectPdf, benchWidth, benchHeight, 0);
                demoCalls(canvas);
                projectOpen.push_back(heapChangeKb(before));
                canvas.end();
                projectKept.push_back(heapChangeKb(before));
            }
            finishGl();
            const size_t before = heapInUse();
            cairo_surface_t* surface =
                cairo_pdf_surface_create(baselinePdf.c_str(), benchWidth, benchHeight);
            cairo_t* cr = cairo_create(surface);
            drawDemoPage(cr, benchHeight);
            baselineOpen.push_back(heapChangeKb(before));
            cairo_surface_finish(surface);
            baselineKept.push_back(heapChangeKb(before));
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
    }
    const double open = median(projectOpen), kept = median(projectKept),
                 baseOpen = median(baselineOpen), baseKept = median(baselineKept);
    state.counters["open_kB"] = open;
    state.counters["kept_kB"] = kept;
    state.counters["baseline_open_kB"] = baseOpen;
    state.counters["baseline_kept_kB"] = baseKept;
    char note[160];
    std::snprintf(note, sizeof note,
                  "kept after end until the next begin: %.1f kB (cairo program, finished "
                  "but not yet destroyed: %.1f kB)",
                  kept, baseKept);
    recordRow({"memory", "c. heap held by one open recording of the demo's page", open, baseOpen,
               "kB", open / baseOpen, 0, note});
}
BENCHMARK(recordingMemory)->Arg(50)->Iterations(1);

// d. One shape of N curve vertices, recorded, outlined or filled (filled
// shapes are tessellated by GLU on screen).
void curveShape(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const bool filled = state.range(2) != 0;
    const std::vector<float> xy = ringPoints(n);
    TempDir dir;
    const std::string projectPdf = dir / "project.pdf", baselinePdf = dir / "baseline.pdf";
    QuietStdout quiet;
    duoCanvas canvas;
    std::vector<float> run;
    const float k = 0.16666667f;

    auto project = [&] {
        canvas.begin(projectPdf, benchWidth, benchHeight, 0);
        canvas.setColor(20, 120, 220, 255);
        if (filled)
            canvas.fill();
        else
            canvas.noFill();
        canvas.beginShape();
        for (int i = 0; i < n; ++i)
            canvas.curveVertex(xy[2 * i], xy[2 * i + 1]);
        canvas.endShape(false);
        canvas.end();
    };
    auto baseline = [&] {
        direct::blendAsRecording(true);
        direct::Page page(baselinePdf, benchWidth, benchHeight);
        direct::setColor(20, 120, 220, 255);
        cairo_set_source_rgba(page.cr, 20 / 255.0, 120 / 255.0, 220 / 255.0, 1.0);
        direct::curveRun(xy.data(), n, run);
        direct::polygon(run.data(), int(run.size() / 2), filled, false);
        cairo_new_path(page.cr);
        cairo_move_to(page.cr, xy[2], xy[3]);
        for (int i = 1; i + 2 < n; ++i) {
            const float* p = &xy[2 * (i - 1)];
            cairo_curve_to(page.cr, p[2] + (p[4] - p[0]) * k, p[3] + (p[5] - p[1]) * k,
                           p[4] + (p[2] - p[6]) * k, p[5] + (p[3] - p[7]) * k, p[4], p[5]);
        }
        direct::finishFill(page.cr, filled);
        direct::blendAsRecording(false);
    };
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    state.counters["allocs_per_vertex"] = t.projectAllocations / n;
    const std::string kind = filled ? "filled" : "outlined";
    recordRow(
        {"shape/" + kind + "/" + std::to_string(n),
         "d. recorded " + kind + " shape, " + thousands(n) + " curve vertices", t.project * 1e3,
         t.baseline * 1e3, "ms", t.ratio, 1.05,
         pairNote(t) + "; " + sizeNote(projectPdf, baselinePdf, pixels, t.projectAllocations / n)});
}
BENCHMARK(curveShape)
    ->Args({1000, 80, 0})
    ->Args({100000, 4, 0})
    ->Args({1000, 50, 1})
    ->Args({100000, 4, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// d. Many recordings in a row from one canvas: the last ones must cost what
// the first ones did, and the heap must not grow. The minimal cairo program
// runs after every recording, so a change in the machine's load over the
// run shows on both and is divided out.
void recordingsInARow(benchmark::State& state) {
    const int count = int(state.range(0));
    TempDir dir;
    DemoFolder folder(dir);
    const std::string baselinePdf = folder.data + "/baseline.pdf";
    QuietStdout quiet;
    testApp app;
    app.setup();
    std::vector<double> times(count), baseTimes(count);
    size_t heapBefore = 0, heapAfter = 0;
    for (auto _ : state) {
        // One warm-up recording loads the fonts.
        app.keyPressed(' ');
        app.draw();
        finishGl();
        heapBefore = heapInUse();
        double total = 0.0;
        for (int i = 0; i < count; ++i) {
            double t0 = secondsNow();
            app.keyPressed(' ');
            app.draw();
            finishGl();
            times[i] = secondsNow() - t0;
            total += times[i];
            t0 = secondsNow();
            minimalDemoPage(baselinePdf, ofGetWidth(), ofGetHeight());
            baseTimes[i] = secondsNow() - t0;
        }
        state.SetIterationTime(total);
        finishGl();
        heapAfter = heapInUse();
    }
    const int tenth = count / 10;
    auto firstTenth = [tenth](const std::vector<double>& v) {
        return median(std::vector<double>(v.begin(), v.begin() + tenth));
    };
    auto lastTenth = [tenth](const std::vector<double>& v) {
        return median(std::vector<double>(v.end() - tenth, v.end()));
    };
    const double first = firstTenth(times), last = lastTenth(times);
    const double baseDrift = lastTenth(baseTimes) / firstTenth(baseTimes);
    const double growth = (double(heapAfter) - double(heapBefore)) / count;
    state.counters["first_ms"] = first * 1e3;
    state.counters["last_ms"] = last * 1e3;
    state.counters["heap_growth_B_per_recording"] = growth;
    char note[200];
    std::snprintf(note, sizeof note,
                  "unadjusted %.3f, cairo program's own drift %.3f; heap change %+.1f B per "
                  "recording",
                  last / first, baseDrift, growth);
    recordRow({"row",
               "d. " + thousands(count) +
                   " recordings in a row: last tenth / first tenth, over the cairo program's",
               last * 1e3, first * 1e3, "ms", last / first / baseDrift, 1.05, note});
}
BENCHMARK(recordingsInARow)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
