#pragma once

// Measures of a plot's lines, computed here from the points alone, so a test
// checks the engine against arithmetic of its own.

#include "duoPlotter.h"

#include <vector>

double plotLength(const std::vector<duoPlotLine>& lines);
// Pen-up travel from (0, 0) to the first line and between lines.
double plotTravel(const std::vector<duoPlotLine>& lines);
long plotSegments(const std::vector<duoPlotLine>& lines);
double plotDistance(duoPlotPoint p, const std::vector<duoPlotLine>& lines);
// The share of the segments' length (sampled every step mm) that lies
// within tolerance of the lines.
double plotCoveredShare(const std::vector<duoPlotLine>& segments,
                        const std::vector<duoPlotLine>& lines, double tolerance,
                        double step = 0.05);
// All the points of the lines.
std::vector<duoPlotPoint> plotPoints(const std::vector<duoPlotLine>& lines);
// A pen's lines in the plot, or none.
const std::vector<duoPlotLine>& plotPen(const std::vector<duoPlotPenLines>& pens, int pen);
// A circle of radius r about (x, y) as a contour of n points.
duoPlotLine plotCircle(double x, double y, double r, int n = 720);
