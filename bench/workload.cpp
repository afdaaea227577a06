/*
 * Builds repeatable lists of drawing calls from a seed and replays them either through a duoCanvas
 * or through the of* calls directly. The generators run one random engine through each item in a
 * fixed order: fill choice, then colour, then geometry. That order is part of what a seed means,
 * so adding, removing or moving a draw changes everything after it. Both replay functions read the
 * same coordinate layout that place() writes, so a new kind has to be added to place() and to each
 * replay that should draw it.
 */
#include "workload.h"

#include "duoCanvas.h"
#include "measure.h"

#include <cmath>
#include <random>

// place() picks an index from 0 to 3 for these, so its range has to change along with the array's
// size.
const std::string frameTexts[4] = {"HELLO WORLD", "vorlin", "duo 1024",
                                   "the quick brown fox jumps"};

namespace {

// One engine serves both helpers, so each call moves on the sequence that the next one reads. The
// standard leaves the distributions' algorithms to the library, so a seed repeats a frame only
// with the same standard library.
struct Dice {
    explicit Dice(unsigned seed) : engine(seed) {}
    float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine); }
    int whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); }
    std::mt19937 engine;
};

void place(Item& item, Dice& dice) {
    // The 40 pixel margin matches the largest offset used below: line, triangle and curve points
    // move at most 40 and star tips at most 30 * 1.2 = 36, so they stay in the window. A rectangle
    // can still reach 20 pixels past the right or bottom edge.
    const float x = dice.real(40, benchWidth - 40), y = dice.real(40, benchHeight - 40);
    float* v = item.v;
    switch (item.kind) {
    case Kind::Rect:
        v[0] = x, v[1] = y, v[2] = dice.real(4, 60), v[3] = dice.real(4, 60);
        break;
    case Kind::Circle:
        v[0] = x, v[1] = y, v[2] = dice.real(2, 30);
        break;
    case Kind::Line:
    case Kind::Triangle:
    case Kind::Curve:
    case Kind::Bezier:
        // Eight numbers are drawn for all four kinds, though a line reads four of them and a
        // triangle six.
        for (int i = 0; i < 8; i += 2)
            v[i] = x + dice.real(-40, 40), v[i + 1] = y + dice.real(-40, 40);
        break;
    case Kind::Text:
        // Whole pixels, so the bitmap text lands on the same pixels however
        // its raster position is worked out.
        v[0] = std::floor(x), v[1] = std::floor(y), v[2] = dice.real(8, 40);
        item.text = dice.whole(0, 3);
        break;
    case Kind::Shape:
        for (int i = 0; i < shapeVertices; ++i) {
            // The vertices are 72 degrees apart with radii near 30, 10, 30, 10, 30, so the last
            // and the first are both outer points.
            const float angle = float(TWO_PI) * i / shapeVertices;
            const float radius = (i % 2 ? 10.0f : 30.0f) * dice.real(0.8f, 1.2f);
            v[2 * i] = x + radius * std::cos(angle), v[2 * i + 1] = y + radius * std::sin(angle);
        }
        break;
    case Kind::CurveShape:
        // The x offsets run from -30 to 30 in steps of 12 and only y is random, so the curve's
        // points advance steadily to the right.
        for (int i = 0; i < curveShapeVertices; ++i)
            v[2 * i] = x + 12.0f * i - 30.0f, v[2 * i + 1] = y + dice.real(-30, 30);
        break;
    }
}

// Alpha starts at 128, so every item is at least half opaque and many need blending.
void colour(Item& item, Dice& dice) {
    item.r = dice.whole(0, 255), item.g = dice.whole(0, 255), item.b = dice.whole(0, 255);
    item.a = dice.whole(128, 255);
}

} // namespace

std::vector<Item> mixedItems(int count, unsigned seed) {
    static const Kind cycle[] = {Kind::Rect,     Kind::Circle, Kind::Line,
                                 Kind::Triangle, Kind::Curve,  Kind::Bezier,
                                 Kind::Text,     Kind::Shape,  Kind::CurveShape};
    Dice dice(seed);
    std::vector<Item> items(count);
    for (int i = 0; i < count; ++i) {
        Item& item = items[i];
        item = Item{};
        // The kind comes from the index, not the dice: with nine kinds, item 10 is a circle
        // whatever the seed.
        item.kind = cycle[i % (sizeof cycle / sizeof cycle[0])];
        // Three of the four outcomes are non-zero, so about three quarters of the items are
        // filled.
        item.fill = dice.whole(0, 3) != 0;
        colour(item, dice);
        place(item, dice);
    }
    return items;
}

std::vector<Item> screenItems(int count, unsigned seed) {
    static const Kind cycle[] = {Kind::Rect,     Kind::Circle, Kind::Line,
                                 Kind::Triangle, Kind::Curve,  Kind::Bezier};
    Dice dice(seed);
    std::vector<Item> items(count);
    for (int i = 0; i < count; ++i) {
        Item& item = items[i];
        item = Item{};
        item.kind = cycle[i % (sizeof cycle / sizeof cycle[0])];
        // Filled curves are tessellated, which no plain vertex array does;
        // they are measured with the mixed frames instead.
        item.fill = item.kind != Kind::Curve && item.kind != Kind::Bezier && dice.whole(0, 1);
        colour(item, dice);
        place(item, dice);
    }
    return items;
}

// Fill is cleared only after the items are generated, so positions and colours equal those of
// screenItems() for the same seed.
std::vector<Item> outlineItems(int count, unsigned seed) {
    std::vector<Item> items = screenItems(count, seed);
    for (Item& item : items)
        item.fill = false;
    return items;
}

std::vector<float> ringPoints(int count) {
    std::vector<float> xy(2 * static_cast<size_t>(count));
    const float cx = benchWidth / 2.0f, cy = benchHeight / 2.0f;
    for (int i = 0; i < count; ++i) {
        // Dividing by count leaves the last point one step short of the first, so no point is
        // repeated.
        const double angle = TWO_PI * i / count;
        // 50 waves round the ring: concave everywhere, crossing nowhere.
        const double radius = 300.0 + 40.0 * std::sin(50.0 * angle);
        xy[2 * i] = cx + float(radius * std::cos(angle));
        xy[2 * i + 1] = cy + float(radius * std::sin(angle));
    }
    return xy;
}

// Colour and fill mode are set for every item, so none depends on the one before. The last item's
// style is not reset afterwards.
void drawThroughCanvas(duoCanvas& canvas, const std::vector<Item>& items) {
    for (const Item& item : items) {
        canvas.setColor(item.r, item.g, item.b, item.a);
        if (item.fill)
            canvas.fill();
        else
            canvas.noFill();
        const float* v = item.v;
        switch (item.kind) {
        case Kind::Rect:
            canvas.rect(v[0], v[1], v[2], v[3]);
            break;
        case Kind::Circle:
            canvas.circle(v[0], v[1], v[2]);
            break;
        case Kind::Line:
            canvas.line(v[0], v[1], v[2], v[3]);
            break;
        case Kind::Triangle:
            canvas.triangle(v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        case Kind::Curve:
            canvas.curve(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            break;
        case Kind::Bezier:
            canvas.bezier(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            break;
        case Kind::Text:
            canvas.drawString(frameTexts[item.text], v[0], v[1], v[2]);
            break;
        case Kind::Shape:
            canvas.beginShape();
            for (int i = 0; i < shapeVertices; ++i)
                canvas.vertex(v[2 * i], v[2 * i + 1]);
            canvas.endShape(true);
            break;
        case Kind::CurveShape:
            canvas.beginShape();
            for (int i = 0; i < curveShapeVertices; ++i)
                canvas.curveVertex(v[2 * i], v[2 * i + 1]);
            // Left open: six curve vertices give three segments, the outer two points only
            // steering.
            canvas.endShape(false);
            break;
        }
    }
}

void drawThroughKit(const std::vector<Item>& items) {
    for (const Item& item : items) {
        ofSetColor(item.r, item.g, item.b, item.a);
        if (item.fill)
            ofFill();
        else
            ofNoFill();
        const float* v = item.v;
        switch (item.kind) {
        case Kind::Rect:
            ofRect(v[0], v[1], v[2], v[3]);
            break;
        case Kind::Circle:
            ofCircle(v[0], v[1], v[2]);
            break;
        case Kind::Line:
            ofLine(v[0], v[1], v[2], v[3]);
            break;
        case Kind::Triangle:
            ofTriangle(v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        case Kind::Curve:
            ofCurve(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            break;
        case Kind::Bezier:
            ofBezier(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            break;
        // Text and both shape kinds set their style but draw nothing here, so a mixedItems() frame
        // would lose three of every nine items.
        default:
            break;
        }
    }
}
