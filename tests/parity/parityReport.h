#pragma once

// What the parity test tells: every cell's figures, a markdown summary per
// kind and format, and crops of the worst cells for a person to look at.

#include "agreement.h"
#include "parityCells.h"
#include "pdfRender.h"

#include <string>
#include <vector>

// Each cell's ink and its colour must agree to this share or more.
const double parityBar = 0.95;

struct CellResult {
    const Cell* cell;
    int format; // index into the formats' names
    Agreement agreement;

    bool passes() const;
    double worst() const;
};

// One line a cell of cells, one column a format.
void printTable(const std::vector<Cell>& cells, const std::vector<CellResult>& results,
                const std::vector<std::string>& formats);

// Per kind and format, the lowest figures over its cells and how many fall
// short, as a markdown table.
std::string markdownSummary(const std::vector<Cell>& cells, const std::vector<CellResult>& results,
                            const std::vector<std::string>& formats);

// The worst failing cells seen, each as its screen's and its file's crop.
class WorstCells {
  public:
    explicit WorstCells(size_t kept) : kept(kept) {}

    // Keeps the cell's crops when it fails and is among the worst so far.
    void offer(const CellResult& result, const Image& screen, const Image& file);
    // One PNG a cell in folder, named by its rank, format and cell: the
    // screen's crop beside the file's, enlarged.
    void save(const std::string& folder, const std::vector<std::string>& formats) const;

  private:
    struct Kept {
        CellResult result;
        Image screen, file;
    };
    size_t kept;
    std::vector<Kept> cells; // worst first
};
