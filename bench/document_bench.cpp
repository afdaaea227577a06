// The other documents a recording makes: a frame recorded as SVG, many
// pages in one PDF, each against the same cairo and GL calls made directly;
// a page's PNG against cairo's own PNG writer, and a frame fitted to A4
// against the same frame on a page of points.

#include "direct.h"
#include "measure.h"
#include "workload.h"

#include "duoCanvas.h"
#include "duoAtomicFile.h"
#include "duoPng.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cairo.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

// Pages as a PDF reader counts them, or -1 for a file that is no PDF.
int pdfPages(const std::string& path) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str());
        return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception&) {
        return -1;
    }
}

// Whether two SVG files cairo wrote hold the same bytes but for the number
// in each surface's id, which cairo counts over the whole process.
bool sameSvg(const std::string& a, const std::string& b) {
    auto withoutSurfaceIds = [](std::string svg) {
        static const std::string id = "id=\"surface";
        for (size_t at = svg.find(id); at != std::string::npos; at = svg.find(id, at)) {
            at += id.size();
            size_t end = at;
            while (end < svg.size() && std::isdigit(static_cast<unsigned char>(svg[end])))
                ++end;
            svg.erase(at, end - at);
        }
        return svg;
    };
    const std::string first = fileBytes(a);
    return !first.empty() && withoutSurfaceIds(first) == withoutSurfaceIds(fileBytes(b));
}

// a. One frame of N mixed calls recorded as SVG. The baseline's surface is
// set up as the canvas sets up its own, so both write the same document.
void svgFrame(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const std::vector<Item> items = mixedItems(n, 1234);
    TempDir dir;
    const std::string projectSvg = dir / "project.svg", baselineSvg = dir / "baseline.svg";
    QuietStdout quiet;
    duoCanvas canvas;

    auto project = [&] {
        canvas.begin(projectSvg, benchWidth, benchHeight, 0);
        canvas.setTypeFace("Arial");
        drawThroughCanvas(canvas, items);
        canvas.end();
    };
    auto baseline = [&] {
        direct::blendAsRecording(true);
        {
            direct::SvgPage svg(baselineSvg, benchWidth, benchHeight);
            direct::drawMixed(svg.page.cr, items);
        }
        direct::blendAsRecording(false);
    };
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    state.counters["allocs_per_call"] = t.projectAllocations / n;
    char note[200];
    std::snprintf(note, sizeof note,
                  "SVG %ld / %ld bytes, %s, %zu pixels differ, %.3g new per call",
                  fileSize(projectSvg), fileSize(baselineSvg),
                  sameSvg(projectSvg, baselineSvg) ? "the same bytes" : "bytes DIFFER", pixels,
                  t.projectAllocations / n);
    recordRow({"svg/" + std::to_string(n),
               "a. recorded frame as SVG, " + thousands(n) + " mixed calls", t.project * 1e3,
               t.baseline * 1e3, "ms", t.ratio, 1.05, pairNote(t) + "; " + note});
}
BENCHMARK(svgFrame)
    ->Args({10000, 20})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// d. One PDF of P pages of N mixed calls each: begin, newPage() before
// every page but the first, end; against one cairo PDF surface with
// cairo_show_page and the background painted between pages. The window is
// not cleared between pages, so the pixel check covers every page's screen
// drawing at once.
void manyPagePdf(benchmark::State& state) {
    const int pageCount = int(state.range(0)), perPage = int(state.range(1));
    const int pairs = int(state.range(2));
    const std::vector<Item> all = mixedItems(pageCount * perPage, 1234);
    std::vector<std::vector<Item>> pages;
    for (int p = 0; p < pageCount; ++p)
        pages.emplace_back(all.begin() + p * perPage, all.begin() + (p + 1) * perPage);
    TempDir dir;
    const std::string projectPdf = dir / "project.pdf", baselinePdf = dir / "baseline.pdf";
    QuietStdout quiet;
    duoCanvas canvas;

    auto project = [&] {
        canvas.begin(projectPdf, benchWidth, benchHeight, 0);
        canvas.setTypeFace("Arial");
        for (int p = 0; p < pageCount; ++p) {
            if (p > 0)
                canvas.newPage();
            drawThroughCanvas(canvas, pages[p]);
        }
        canvas.end();
    };
    auto baseline = [&] {
        direct::blendAsRecording(true);
        {
            direct::Page page(baselinePdf, benchWidth, benchHeight);
            for (int p = 0; p < pageCount; ++p) {
                if (p > 0)
                    direct::nextPage(page.cr);
                direct::drawMixed(page.cr, pages[p]);
            }
        }
        direct::blendAsRecording(false);
    };
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    const int calls = pageCount * perPage;
    state.counters["allocs_per_call"] = t.projectAllocations / calls;
    char note[200];
    std::snprintf(note, sizeof note,
                  "PDF %ld / %ld bytes, %d / %d pages, %zu pixels differ, %.3g new per call",
                  fileSize(projectPdf), fileSize(baselinePdf), pdfPages(projectPdf),
                  pdfPages(baselinePdf), pixels, t.projectAllocations / calls);
    recordRow({"pages/" + std::to_string(pageCount),
               "d. recorded PDF of " + std::to_string(pageCount) + " pages, " +
                   std::to_string(perPage) + " mixed calls each",
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 1.05, pairNote(t) + "; " + note});
}
BENCHMARK(manyPagePdf)
    ->Args({100, 100, 12})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Whether two PNG files decode to the same pixels, as cairo reads them.
bool samePixels(const std::string& a, const std::string& b) {
    cairo_surface_t* first = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* second = cairo_image_surface_create_from_png(b.c_str());
    bool same = cairo_surface_status(first) == CAIRO_STATUS_SUCCESS &&
                cairo_surface_status(second) == CAIRO_STATUS_SUCCESS &&
                cairo_image_surface_get_width(first) == cairo_image_surface_get_width(second) &&
                cairo_image_surface_get_height(first) == cairo_image_surface_get_height(second);
    const int width = cairo_image_surface_get_width(first);
    for (int y = 0; same && y < cairo_image_surface_get_height(first); ++y)
        same =
            std::memcmp(
                cairo_image_surface_get_data(first) + y * cairo_image_surface_get_stride(first),
                cairo_image_surface_get_data(second) + y * cairo_image_surface_get_stride(second),
                size_t(width) * 4) == 0;
    cairo_surface_destroy(first);
    cairo_surface_destroy(second);
    return same;
}

// a. A page's PNG: the canvas's writer, into the canvas's own file (a new
// file put in place once complete), against cairo_surface_write_to_png on
// the same surface. The surface is the mixed frame of 1,000 calls at D
// dots an inch (72: the window's own pixels), drawn once before the pairs:
// only the encoding and the writing are timed.
void pngExport(benchmark::State& state) {
    const int dpi = int(state.range(0)), pairs = int(state.range(1));
    const double scale = dpi / 72.0;
    const int width = int(std::lround(benchWidth * scale));
    const int height = int(std::lround(benchHeight * scale));
    TempDir dir;
    const std::string projectPng = dir / "project.png", baselinePng = dir / "baseline.png";
    QuietStdout quiet;
    direct::Page page(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_scale(page.cr, scale, scale);
    direct::blendAsRecording(true);
    direct::drawMixed(page.cr, mixedItems(1000, 1234));
    direct::blendAsRecording(false);
    cairo_surface_flush(page.surface);

    bool written = true;
    auto project = [&] {
        duoAtomicFile file;
        file.open(projectPng);
        written = duoWritePng(page.surface, duoAtomicFile::write, &file) == CAIRO_STATUS_SUCCESS &&
                  file.commit() && written;
    };
    auto baseline = [&] {
        written =
            cairo_surface_write_to_png(page.surface, baselinePng.c_str()) == CAIRO_STATUS_SUCCESS &&
            written;
    };
    const PairTimes t = timePairs(state, pairs, project, baseline);
    char note[200];
    std::snprintf(note, sizeof note, "%d x %d pixels; PNG %ld / %ld bytes, %s%s", width, height,
                  fileSize(projectPng), fileSize(baselinePng),
                  samePixels(projectPng, baselinePng) ? "the same pixels" : "pixels DIFFER",
                  written ? "" : ", a write FAILED");
    recordRow({"png/" + std::to_string(dpi),
               "a. PNG of a page, " + std::to_string(width) + " x " + std::to_string(height) +
                   ", vs cairo_surface_write_to_png",
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 1.05, pairNote(t) + "; " + note});
}
BENCHMARK(pngExport)->Args({72, 30})->Args({300, 8})->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

// a. The mixed frame of N calls recorded on A4 landscape, fitted inside a
// 10 mm margin, against the same frame through the same canvas on a page
// of the window's size in points: what the fit and the paper add.
void fittedPdf(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = int(state.range(1));
    const std::vector<Item> items = mixedItems(n, 1234);
    TempDir dir;
    const std::string projectPdf = dir / "fitted.pdf", baselinePdf = dir / "points.pdf";
    QuietStdout quiet;
    duoCanvas canvas;
    const duoPage a4 = duoPage::paper("A4").landscape().margin(10).fit(benchWidth, benchHeight);

    auto project = [&] {
        canvas.begin(projectPdf, a4);
        canvas.setTypeFace("Arial");
        drawThroughCanvas(canvas, items);
        canvas.end();
    };
    auto baseline = [&] {
        canvas.begin(baselinePdf, benchWidth, benchHeight, 0);
        canvas.setTypeFace("Arial");
        drawThroughCanvas(canvas, items);
        canvas.end();
    };
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    char note[200];
    std::snprintf(note, sizeof note, "PDF %ld / %ld bytes, %d / %d pages, %zu pixels differ",
                  fileSize(projectPdf), fileSize(baselinePdf), pdfPages(projectPdf),
                  pdfPages(baselinePdf), pixels);
    recordRow(
        {"fitted/" + std::to_string(n),
         "a. recorded frame on A4 fitted, " + thousands(n) + " mixed calls, vs a page of points",
         t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, 1.02, pairNote(t) + "; " + note});
}
BENCHMARK(fittedPdf)
    ->Args({1000, 40})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
