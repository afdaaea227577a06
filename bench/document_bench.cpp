// The other documents a recording makes: a frame recorded as SVG, and many
// pages in one PDF, each against the same cairo and GL calls made directly.

#include "direct.h"
#include "measure.h"
#include "workload.h"

#include "duoCanvas.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cctype>
#include <cstdio>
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

} // namespace
