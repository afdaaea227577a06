#pragma once

// The steps that turn one pen's lines into the order a plotter draws them,
// each on lines in millimetres, and the figures of a pen's lines. Lines of
// fewer than two points are dropped by every step.

#include "duoPlotter.h"

#include <vector>

// Pen-down length, pen-up travel from the origin (0, 0) to the first line
// and between lines (not back home), lifts and segments, as duoPlotter.h
// counts them; upBeforeMm and upAfterMm are both the travel of this order.
duoPlotPenFigures duoPlotMeasure(const std::vector<duoPlotLine>& lines);

// Each segment drawn once: a segment lying along one drawn before it
// (within toleranceMm across, in either direction) keeps only the parts that
// what the earlier ones still draw does not cover; a line is split where a
// part goes.
void duoPlotDedupe(std::vector<duoPlotLine>& lines, double toleranceMm);
// Lines whose ends meet within toleranceMm joined into one, reversed where
// that joins them.
void duoPlotMerge(std::vector<duoPlotLine>& lines, double toleranceMm);
// Each line with the fewest points that keep it within toleranceMm
// (Douglas-Peucker, on pieces of 1,000 points); its ends are kept.
void duoPlotSimplify(std::vector<duoPlotLine>& lines, double toleranceMm);
// Greedy nearest neighbour from the origin: each next line the one with an
// end nearest the pen, reversed when its far end is the nearer; a closed
// line, found by its end, is started at its point nearest the pen. Ends are
// found through a grid, made again coarser as lines are taken.
void duoPlotSortGreedy(std::vector<duoPlotLine>& lines);
// Improves the order by 2-opt (reversing a run of lines, each line turned
// round) and or-opt (moving a run of one to three lines elsewhere, either way
// round), over each end's eight nearest ends of other lines, runs of up to
// 1,000 lines, until no move helps or the work done (moves tried, lines
// moved) reaches workPerLine times the number of lines.
void duoPlotImproveOrder(std::vector<duoPlotLine>& lines, long workPerLine = 300);
