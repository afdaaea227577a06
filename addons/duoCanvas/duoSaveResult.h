#pragma once

#include <string>
#include <vector>

/// What one pen of a plot draws, or all its pens together (pen 0, no
/// name). Lengths are millimetres on the paper; the pen starts at the
/// paper's top-left corner, and travel counts the move from there to the
/// first line and between lines, not the return after the last.
struct duoPenFigures {
    int pen = 0;
    std::string name;
    /// Drawn with the pen down.
    double downMm = 0;
    /// Travelled with the pen up, the lines in the order they were drawn
    /// (hidden lines removed and fills hatched), and in the order plotted.
    double upBeforeMm = 0, upAfterMm = 0;
    /// Times the pen is lowered (a line each), and straight pieces drawn.
    long lifts = 0, segments = 0;
};

/// What ending a recording came to: true when the file was written whole
/// and has taken its name. path is the file as the data folder resolved
/// it (empty when no recording was open); reason, on failure, says why in
/// the words of the line printed on standard error (empty when the file
/// was saved).
struct duoSaveResult {
    bool bSaved = false;
    std::string path;
    std::string reason;
    /// A recording on a plotter page (duoPage::plotter): its figures, per
    /// pen in the order of their numbers and in total, whether or not the
    /// file could be saved.
    bool bPlotted = false;
    std::vector<duoPenFigures> pens;
    duoPenFigures total;

    explicit operator bool() const { return bSaved; }
};

/// A plot's figures as lines of text, a pen a line and then the total
/// ("pen 1 #ff8040: 1234.5 mm down, 310.2 mm up (2210.8 before ordering),
/// 42 lifts, 5120 segments"); "" for a recording that was no plot.
std::string duoPlotFiguresText(const duoSaveResult& result);
