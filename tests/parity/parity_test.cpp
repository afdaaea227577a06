// The window as a preview of the file: every kind of drawing, filled or
// not, thin and wide, under each transform, drawn on screen and recorded
// into each format, the file rendered by its own reader at a pixel a point
// and compared with the window's pixels cell by cell.

#include "canvasChecks.h"
#include "duoCanvas.h"
#include "duoFormat.h"
#include "glScreen.h"
#include "agreement.h"
#include "clipCells.h"
#include "kitCells.h"
#include "parityCells.h"
#include "parityReport.h"
#include "pdfRender.h"
#include "pngFile.h"
#include "readDocument.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

namespace {

Image pdfPage(const std::string& path) {
    return onlyPage(readDocument(path, duoFormat::pdf));
}
Image psPage(const std::string& path) {
    return onlyPage(readDocument(path, duoFormat::ps));
}
Image svgPage(const std::string& path) {
    return onlyPage(readDocument(path, duoFormat::svg));
}
Image pngPage(const std::string& path) {
    const PngFile png = readPngFile(path);
    EXPECT_TRUE(png.ok()) << png.error;
    return png.image;
}

struct Format {
    duoFormat format;
    Image (*read)(const std::string& path);

    const char* name() const { return duoFormatName(format); }
    std::string extension() const { return std::string(".") + duoFacts(format).extension; }
    std::string savedLine() const { return std::string(name()) + " Saved...\n"; }
};

// EPS is the PostScript with a bounding box, read by the same reader.
const Format formats[] = {
    {duoFormat::pdf, pdfPage},
    {duoFormat::ps, psPage},
    {duoFormat::svg, svgPage},
    {duoFormat::png, pngPage},
};

std::vector<std::string> formatNames() {
    std::vector<std::string> names;
    for (const Format& f : formats)
        names.push_back(f.name());
    return names;
}

uint32_t argb(Colour c) {
    return 0xff000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
}

// The worst failing cells kept as crops, at most this many.
const size_t cropsKept = 16;

std::string cropFolder() {
    const char* root = std::getenv("PARITY_CROPS");
    return std::filesystem::absolute(std::string(root && *root ? root : ".") + "/parity-crops")
        .lexically_normal()
        .string();
}

// Prints the table, writes its summary where the environment variable
// tableVariable names, and fails for every cell below the bar, keeping the
// worst as crops in the folder named after crops.
void judge(const std::vector<Cell>& cells, const std::vector<CellResult>& results,
           const WorstCells& worst, const std::vector<std::string>& names,
           const char* tableVariable, const std::string& crops) {
    printTable(cells, results, names);
    // A cell on no frame drawn would pass unseen.
    for (const Cell& cell : cells) {
        size_t measured = 0;
        for (const CellResult& r : results)
            measured += r.cell == &cell;
        EXPECT_EQ(measured, names.size()) << cell.name() << " was not measured in every format";
    }
    if (const char* table = std::getenv(tableVariable)) {
        EXPECT_TRUE(writeFile(table, markdownSummary(cells, results, names))) << table;
    }

    std::vector<const CellResult*> failing;
    for (const CellResult& r : results)
        if (!r.passes())
            failing.push_back(&r);
    if (failing.empty())
        return;
    const std::string folder = cropFolder() + crops;
    std::filesystem::remove_all(folder);
    makeDirs(folder);
    worst.save(folder, names);
    std::string list;
    for (const CellResult* r : failing)
        list += "\n  " + names[r->format] + ": " + r->cell->name() + " (ink " +
                std::to_string(r->agreement.withinPixel()) + ", colour " +
                std::to_string(r->agreement.blendedColour()) + ")";
    char bar[16];
    std::snprintf(bar, sizeof bar, "%.2f", parityBar);
    ADD_FAILURE() << failing.size() << " of " << results.size() << " cells agree below " << bar
                  << " (the worst as screen | file crops in " << folder << "):" << list;
}

// The frame's cells, each measured on the screen against the file in the
// format numbered format.
void measureFrame(const std::vector<Cell>& cells, int frame, int format, const Image& screen,
                  const Image& file, std::vector<CellResult>& results, WorstCells& worst) {
    for (const Cell& cell : cells)
        if (cell.frame == frame) {
            results.push_back({&cell, format,
                               compareRegion(screen, file, inkOn(argb(backgroundColour)), cell.x0,
                                             cell.y0, cell.x0 + cellWidth, cell.y0 + cellHeight,
                                             nullptr, Blends::counted)});
            worst.offer(results.back(), screen, file);
        }
}

TEST(Parity, EveryCellOfTheWindowShowsWhatEveryFormatsFileShows) {
    ASSERT_GE(screenWidth(), 3 * cellWidth + 1);
    ASSERT_GE(screenHeight(), 2 * cellHeight);
    ofBackground(backgroundColour.r, backgroundColour.g, backgroundColour.b);
    ScratchDir scratch;
    duoCanvas canvas;
    // The window's text from the font's outlines, as the files hold it.
    canvas.setScreenText(duoScreenText::outlines);

    std::vector<CellResult> results;
    WorstCells worst(cropsKept);
    // The screen of each frame as the first recording left it.
    Image firstScreen;
    for (int frame = 0; frame < parityFrameCount(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        for (size_t f = 0; f < std::size(formats); ++f) {
            const Format& format = formats[f];
            const std::string path =
                scratch / ("frame-" + std::to_string(frame) + format.extension());
            beginFrame();
            canvas.begin(path, screenWidth(), screenHeight(), 0);
            // A page starts with cairo's font: the face is set after begin.
            canvas.setTypeFace("Liberation Sans");
            drawFrame(canvas, frame);
            EXPECT_EQ(endRecording(canvas).out, format.savedLine()) << format.name();
            const Image screen = captureFrame();
            // The screen draws alike whichever file is being recorded.
            if (f == 0) {
                firstScreen = screen;
            } else {
                EXPECT_TRUE(screen.pixels == firstScreen.pixels)
                    << format.name() << " recording changed the screen";
            }
            const Image file = format.read(path);
            ASSERT_EQ(file.width, screenWidth()) << format.name() << " " << path;
            ASSERT_EQ(file.height, screenHeight()) << format.name() << " " << path;
            measureFrame(parityCells(), frame, static_cast<int>(f), screen, file, results, worst);
        }
    }

    judge(parityCells(), results, worst, formatNames(), "PARITY_TABLE", "");
}

// A clip left on at newPage ends there on both outputs: the first page's
// cells under a clip cutting through each of them, the next page's the
// same cells unclipped, each page against the window's frame drawn with it.
TEST(Parity, AClipEndsWithItsPageOnBothOutputs) {
    ofBackground(backgroundColour.r, backgroundColour.g, backgroundColour.b);
    ScratchDir scratch;
    duoCanvas canvas;
    canvas.setScreenText(duoScreenText::outlines);
    int clipFrame = -1;
    for (const Cell& cell : parityCells())
        if (clipFrame < 0 && isClipKind(cell.kind))
            clipFrame = cell.frame;
    ASSERT_GE(clipFrame, 0);
    std::vector<Cell> cells;
    for (int page = 0; page < 2; ++page)
        for (const Cell& cell : parityCells())
            if (cell.frame == clipFrame) {
                cells.push_back(cell);
                cells.back().frame = page;
            }
    const Format paged[] = {formats[0], formats[1]};
    std::vector<std::string> names;
    std::vector<CellResult> results;
    WorstCells worst(cropsKept);
    for (size_t f = 0; f < std::size(paged); ++f) {
        const Format& format = paged[f];
        names.push_back(format.name());
        const std::string path = scratch / ("pages" + format.extension());
        beginFrame();
        canvas.begin(path, screenWidth(), screenHeight(), 0);
        canvas.setTypeFace("Liberation Sans");
        canvas.clipRect(10, 45, float(screenWidth() - 20), 150);
        drawFrame(canvas, clipFrame);
        const Image first = captureFrame();
        canvas.newPage();
        // Through the kit, so a clip the screen kept would keep the old
        // frame's pixels outside it.
        ofClear(backgroundColour.r, backgroundColour.g, backgroundColour.b, 255);
        drawFrame(canvas, clipFrame);
        const Image second = captureFrame();
        EXPECT_EQ(endRecording(canvas).out, format.savedLine()) << format.name();
        const Document document = readDocument(path, format.format);
        const Image pages[2] = {pageOf(document, 0), pageOf(document, 1)};
        ASSERT_EQ(pages[1].width, screenWidth()) << format.name();
        measureFrame(cells, 0, int(f), first, pages[0], results, worst);
        measureFrame(cells, 1, int(f), second, pages[1], results, worst);
    }
    judge(cells, results, worst, names, "PARITY_PAGES_TABLE", "/pages");
}

// The same window-against-file measure for a sketch drawn in the kit's own
// calls, recorded as it is by a duoRecorder: the table's kinds through the
// kit, and what only the kit's calls do (kitCells.h).
TEST(Parity, EveryCellTheKitDrawsIsWhatItsRecorderRecords) {
    ofBackground(backgroundColour.r, backgroundColour.g, backgroundColour.b);
    ScratchDir scratch;
    duoCanvas canvas;
    const Format kitFormats[] = {formats[0], formats[2], formats[3]};
    std::vector<std::string> names;
    for (const Format& f : kitFormats)
        names.push_back(f.name());

    std::vector<CellResult> results;
    WorstCells worst(cropsKept);
    for (int frame = 0; frame < kitParityFrameCount(); ++frame) {
        SCOPED_TRACE("kit frame " + std::to_string(frame));
        for (size_t f = 0; f < std::size(kitFormats); ++f) {
            const Format& format = kitFormats[f];
            const std::string path =
                scratch / ("kit-" + std::to_string(frame) + format.extension());
            beginFrame();
            duoRecorder recorder;
            recorder.begin(path, duoPage::points(screenWidth(), screenHeight()));
            drawKitFrame(canvas, frame);
            duoSaveResult saved;
            EXPECT_EQ(capture([&] { saved = recorder.end(); }).out, format.savedLine());
            EXPECT_TRUE(saved) << saved.reason;
            const Image screen = captureFrame();
            const Image file = format.read(path);
            ASSERT_EQ(file.width, screenWidth()) << format.name() << " " << path;
            ASSERT_EQ(file.height, screenHeight()) << format.name() << " " << path;
            measureFrame(kitParityCells(), frame, static_cast<int>(f), screen, file, results,
                         worst);
        }
    }

    judge(kitParityCells(), results, worst, names, "PARITY_KIT_TABLE", "/kit");
}

// ---- the plot ----

// The plot of a window-sized plotter page rendered over the background, as
// the pens' ink would lie on paper of the window's colour.
Image plotOnBackground(const std::string& path) {
    Image plot = onlyPage(readDocument(path, duoFormat::svg));
    const uint32_t bg = argb(backgroundColour);
    for (uint32_t& p : plot.pixels) {
        const uint32_t a = p >> 24;
        const auto over = [&](int shift) {
            const uint32_t ink = (p >> shift) & 0xff, under = (bg >> shift) & 0xff;
            return ((ink * a + under * (255 - a)) / 255) << shift;
        };
        p = 0xff000000u | over(16) | over(8) | over(0);
    }
    return plot;
}

// The same cells recorded on a plotter page of the window's points: the
// pens' lines, a pen a colour at the default width (0.4 mm, about 1.1
// window pixels), hatching fills and wide strokes at that spacing, hidden
// lines removed, must lie over the window's ink within a pixel, and the
// window's ink under them.
TEST(Parity, EveryCellOfTheWindowIsWhatItsPlotDraws) {
    ofBackground(backgroundColour.r, backgroundColour.g, backgroundColour.b);
    ScratchDir scratch;
    duoCanvas canvas;
    canvas.setScreenText(duoScreenText::outlines);
    std::vector<CellResult> results;
    // The pens' ink is their own colour at full strength whatever the
    // window blends: only where the ink lies is held to the window.
    WorstCells unused(0);
    for (int frame = 0; frame < parityFrameCount(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::string path = scratch / ("plot-" + std::to_string(frame) + ".svg");
        beginFrame();
        canvas.begin(path, duoPage::points(screenWidth(), screenHeight()).plotter());
        canvas.setTypeFace("Liberation Sans");
        drawFrame(canvas, frame);
        const Captured said = endRecording(canvas);
        EXPECT_EQ(said.out, "SVG Saved...\n");
        const Image screen = captureFrame();
        const Image plot = plotOnBackground(path);
        ASSERT_NEAR(plot.width, screenWidth(), 1) << path;
        ASSERT_NEAR(plot.height, screenHeight(), 1) << path;
        measureFrame(parityCells(), frame, 0, screen, plot, results, unused);
    }
    const auto ink = [](const CellResult& r) { return r.agreement.withinPixel(); };
    // The path that turns back on itself, filled: a sliver narrower than
    // the pen, which draws it a pen wide where the window's fill covers
    // under half of each pixel, putting plot ink up to a pixel and a half
    // past the window's. Stroked, its joins are the window's (bevelled past
    // the mitre limit) and it is held to the bar. A hairline's dot is a
    // window pixel, and a pen's dot a pen wide.
    // A clip's edge: the window's stencil keeps whole pixels whose centres
    // lie inside, the plot cuts its lines at the exact edge and draws them
    // a pen (1.1 pixels) wide, so at a star's sharp points a hairline's ink
    // reaches past the window's.
    const auto barOf = [](const CellResult& r) {
        if (r.cell->kind == Kind::thereAndBack && r.cell->filled)
            return 0.85;
        if (std::count(std::begin(clipKinds), std::end(clipKinds), r.cell->kind) &&
            r.cell->lineWidth <= 1)
            return 0.9;
        if (r.cell->kind == Kind::dottedRound && r.cell->lineWidth <= 1)
            return 0.9;
        return parityBar;
    };
    std::map<std::string, std::pair<double, int>> byKind; // lowest share, cells below
    std::string failing;
    for (const CellResult& r : results) {
        // A pen draws no pixels: a plot refuses images, with a line naming
        // them (plot_e2e_test, gallery_plot_test), so they have no ink here.
        if (std::count(std::begin(imageKinds), std::end(imageKinds), r.cell->kind))
            continue;
        const std::string kind = kindName(r.cell->kind);
        auto& [lowest, below] = byKind.try_emplace(kind, 1.0, 0).first->second;
        lowest = std::min(lowest, ink(r));
        if (ink(r) < parityBar)
            ++below;
        if (ink(r) < barOf(r)) {
            failing += "\n  " + r.cell->name() + " (ink " + std::to_string(ink(r)) + ", frame " +
                       std::to_string(r.cell->frame) + " at " + std::to_string(r.cell->x0) + ", " +
                       std::to_string(r.cell->y0) + ")";
        }
    }
    std::string table = "| kind | plot: lowest share of ink within a pixel | cells below 0.95 |\n"
                        "|---|---|---|\n";
    for (const auto& [kind, figures] : byKind) {
        char row[160];
        std::snprintf(row, sizeof row, "| %s | %.3f | %d |\n", kind.c_str(), figures.first,
                      figures.second);
        table += row;
    }
    std::printf("%s", table.c_str());
    if (const char* path = std::getenv("PARITY_PLOT_TABLE")) {
        EXPECT_TRUE(writeFile(path, table)) << path;
    }
    EXPECT_EQ(results.size(), parityCells().size());
    EXPECT_EQ(failing, "") << "cells whose plot lies off the window's ink:";
}

} // namespace
