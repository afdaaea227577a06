/*
 * Turns measured cells into a console table, a markdown summary and enlarged side-by-side pictures
 * of the worst failures. Results refer to their cells by pointer and to their formats by index, so
 * the cells must stay where they are while results or kept crops are in use, and the format names
 * must come in the order that was measured. Crops are collected with offer while the full frames
 * are at hand, and written by save afterwards.
 */
#include "parityReport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

bool CellResult::passes() const {
    return agreement.withinPixel() >= parityBar && agreement.blendedColour() >= parityBar;
}

// The lower of the two shares ranks a failing cell, so one that is poor in colour alone ranks as
// high as one equally poor in ink.
double CellResult::worst() const {
    return std::min(agreement.withinPixel(), agreement.blendedColour());
}

namespace {

// Results of one cell, format by format.
std::vector<const CellResult*> rowOf(const std::vector<CellResult>& results, const Cell* cell,
                                     size_t formats) {
    // A format without a result stays null, which printTable shows as not rendered. Cells are
    // matched by address, so a copy of a cell would find nothing.
    std::vector<const CellResult*> row(formats, nullptr);
    for (const CellResult& r : results)
        if (r.cell == cell)
            row[r.format] = &r;
    return row;
}

} // namespace

void printTable(const std::vector<Cell>& cells, const std::vector<CellResult>& results,
                const std::vector<std::string>& formats) {
    std::printf("%-58s", "cell (ink / colour, screen ink : file ink)");
    for (const std::string& f : formats)
        std::printf(" %-24s", f.c_str());
    std::printf("\n");
    for (const Cell& cell : cells) {
        std::printf("%-58s", cell.name().c_str());
        for (const CellResult* r : rowOf(results, &cell, formats.size())) {
            if (r == nullptr) {
                std::printf(" %-24s", "not rendered");
                continue;
            }
            char figures[64];
            std::snprintf(figures, sizeof figures, "%.3f/%.3f %ld:%ld%s",
                          r->agreement.withinPixel(), r->agreement.blendedColour(),
                          r->agreement.screenPixels, r->agreement.filePixels,
                          r->passes() ? "" : " X");
            std::printf(" %-24s", figures);
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

std::string markdownSummary(const std::vector<Cell>& cells, const std::vector<CellResult>& results,
                            const std::vector<std::string>& formats) {
    std::ostringstream md;
    char bar[16];
    std::snprintf(bar, sizeof bar, "%.2f", parityBar);
    md << "Each entry: the lowest ink agreement / the lowest colour agreement over the kind's "
          "cells in that format, and the number of its cells below "
       << bar << ".\n\n| kind | cells |";
    for (const std::string& f : formats)
        md << " " << f << " |";
    md << "\n|---|---|";
    for (size_t i = 0; i < formats.size(); ++i)
        md << "---|";
    md << "\n";
    // Kinds are listed in the order they first appear among the cells, each once.
    std::vector<Kind> kinds;
    for (const Cell& cell : cells)
        if (std::find(kinds.begin(), kinds.end(), cell.kind) == kinds.end())
            kinds.push_back(cell.kind);
    for (Kind kind : kinds) {
        long ofKind = 0;
        for (const Cell& cell : cells)
            ofKind += cell.kind == kind;
        md << "| " << kindName(kind) << " | " << ofKind << " |";
        for (size_t f = 0; f < formats.size(); ++f) {
            // Shares start at 1, the top of their range, so the first result replaces them or
            // equals them. The two minima may come from different cells.
            double ink = 1, colour = 1;
            long below = 0, seen = 0;
            for (const CellResult& r : results)
                if (r.cell->kind == kind && r.format == static_cast<int>(f)) {
                    ink = std::min(ink, r.agreement.withinPixel());
                    colour = std::min(colour, r.agreement.blendedColour());
                    // A cell short in both ink and colour still counts once.
                    below += !r.passes();
                    ++seen;
                }
            char entry[80];
            // An incomplete kind shows its count instead of its figures: with 12 of 40 cells
            // measured, the lowest shares would hide the 28 never looked at.
            if (seen < ofKind)
                std::snprintf(entry, sizeof entry, "%ld of %ld cells rendered", seen, ofKind);
            else if (below == 0)
                std::snprintf(entry, sizeof entry, "%.3f / %.3f", ink, colour);
            else
                std::snprintf(entry, sizeof entry, "%.3f / %.3f, **%ld below**", ink, colour,
                              below);
            md << " " << entry << " |";
        }
        md << "\n";
    }
    return md.str();
}

namespace {

Image crop(const Image& image, const Cell& cell) {
    Image out;
    out.width = cellWidth;
    out.height = cellHeight;
    for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < cellWidth; ++x)
            out.pixels.push_back(image.at(cell.x0 + x, cell.y0 + y));
    return out;
}

std::string fileNameOf(const std::string& name) {
    std::string out;
    for (char c : name)
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return out;
}

} // namespace

void WorstCells::offer(const CellResult& result, const Image& screen, const Image& file) {
    // Returning when nothing may be kept also protects the next test, which would otherwise call
    // back() on an empty list.
    if (result.passes() || kept == 0)
        return;
    // A full list turns away a cell no worse than its mildest entry before any cropping is done,
    // so on a tie the earlier cell stays.
    if (cells.size() == kept && cells.back().result.worst() <= result.worst())
        return;
    // The list ascends by worst(), and equal values go after those already there. With room for
    // two and 0.40, 0.70 kept, an offered 0.50 lands between them and 0.70 is then dropped.
    const auto at =
        std::upper_bound(cells.begin(), cells.end(), result.worst(),
                         [](double worst, const Kept& k) { return worst < k.result.worst(); });
    cells.insert(at, {result, crop(screen, *result.cell), crop(file, *result.cell)});
    if (cells.size() > kept)
        cells.pop_back();
}

void WorstCells::save(const std::string& folder, const std::vector<std::string>& formats) const {
    // Three times the size, the screen on the left, a grey bar between.
    const int zoom = 3, gap = 4;
    for (size_t rank = 0; rank < cells.size(); ++rank) {
        const Kept& k = cells[rank];
        Image out;
        // With cells of 106 x 120 this makes 648 x 360 pixels: the screen fills columns 0 to 317,
        // the file starts at (106 + 4) * 3 = 330, and the columns between keep the grey laid down
        // first.
        out.width = (2 * cellWidth + gap) * zoom;
        out.height = cellHeight * zoom;
        out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0xff808080);
        const Image* sides[2] = {&k.screen, &k.file};
        for (int s = 0; s < 2; ++s)
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < cellWidth * zoom; ++x)
                    out.pixels[static_cast<size_t>(y) * out.width + s * (cellWidth + gap) * zoom +
                               x] = sides[s]->at(x / zoom, y / zoom);
        char number[24];
        // Padding the rank to two digits makes the files sort worst first by name, up to 100 of
        // them.
        std::snprintf(number, sizeof number, "%02zu", rank);
        out.save(folder + "/" + number + "-" + formats[k.result.format] + "-" +
                 fileNameOf(k.result.cell->name()) + ".png");
    }
}
