#pragma once

// A plotter page's SVG as a plotter driver reads it, for tests: parsed by
// libxml2, its structure checked, each layer's lines in the file's order.

#include <string>
#include <vector>

struct PlotPoint {
    double x, y;
};
using PlotLine = std::vector<PlotPoint>;

struct PlotLayer {
    std::string label;
    // The pen's number, as the label begins with it (-1 when it does not).
    int pen = -1;
    std::string stroke;
    double strokeWidth = 0;
    // Polylines and M/L paths, each subpath a line, in document order.
    std::vector<PlotLine> lines;
};

struct PlotFile {
    // What a plotter's driver would trip over, "" when nothing: anything
    // but top-level groups that are Inkscape layers (labelled with their
    // pen's number) holding polylines or paths of M and L only; any fill
    // but none, transform, clip, mask, filter, opacity, style or text; a
    // size not in millimetres or a viewBox other than 0 0 width height.
    std::string fault;
    double widthMm = 0, heightMm = 0;
    std::vector<PlotLayer> layers;

    const PlotLayer* layerOfPen(int pen) const;
};

PlotFile readPlotFile(const std::string& path);

// Pen-up travel of a layer's lines in the file's order, from the paper's
// corner (0, 0) to the first line's start and from each line's end to the
// next one's start; and the length drawn.
double travelInTheAir(const PlotLayer& layer);
double lengthDrawn(const PlotLayer& layer);
long segmentsOf(const PlotLayer& layer);
