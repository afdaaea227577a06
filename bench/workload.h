#pragma once

#include <string>
#include <vector>

class duoCanvas;

// One drawing call of a benchmark frame, with the style set before it.
enum class Kind { Rect, Circle, Line, Triangle, Curve, Bezier, Text, Shape, CurveShape };

const int shapeVertices = 5;      // a concave star, closed
const int curveShapeVertices = 6; // three joined curve segments

struct Item {
    Kind kind;
    bool fill;
    int r, g, b, a;
    // Coordinates as the call takes them; shapes hold their vertices.
    float v[2 * curveShapeVertices];
    int text; // index into frameTexts
};

extern const std::string frameTexts[4];

// count items cycling through every kind, at random places in the window;
// the same seed gives the same frame.
std::vector<Item> mixedItems(int count, unsigned seed);

// Screen primitives only: circles, rectangles, lines and triangles filled
// or outlined, curves and Beziers outlined.
std::vector<Item> screenItems(int count, unsigned seed);
// The same kinds, all outlined: lines, rectangles, circles and triangles
// (closed polylines), curves and Beziers.
std::vector<Item> outlineItems(int count, unsigned seed);

// Points of a closed wavy ring (never crossing itself) for one long curve
// shape: x, y pairs.
std::vector<float> ringPoints(int count);

void drawThroughCanvas(duoCanvas& canvas, const std::vector<Item>& items);
void drawThroughKit(const std::vector<Item>& items);
