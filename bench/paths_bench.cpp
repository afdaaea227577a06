// Today's geometry types on screen: paths and polylines made once and drawn
// every frame, against the same contours handed to the kit's own shape
// calls, as a sketch without them would draw them. What the types add on
// the way: the path's style put on and taken off, its outline kept between
// frames, the points copied out of glm's vectors.

#include "measure.h"

#include "ofMain.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The same scatter every run.
struct Scatter {
    unsigned state = 12345;
    float next(float range) {
        state = state * 1103515245u + 12345u;
        return range * float((state >> 8) & 0xffff) / 65536.0f;
    }
};

struct Ring {
    ofPath path;
    std::vector<glm::vec3> outer, inner;
    ofColor fill, stroke;
};

// A ring 20 across with a hole 10 across, filled and stroked 2 wide.
std::vector<Ring> rings(int n) {
    Scatter scatter;
    std::vector<Ring> made(static_cast<size_t>(n));
    for (Ring& r : made) {
        const float x = 20 + scatter.next(benchWidth - 40), y = 20 + scatter.next(benchHeight - 40);
        r.fill = ofColor::fromHsb(scatter.next(255), 200, 230);
        r.stroke = ofColor::fromHsb(scatter.next(255), 120, 255);
        r.path.circle(x, y, 10);
        r.path.moveTo(x + 5, y);
        r.path.arcNegative(x, y, 5, 5, 0, 360);
        r.path.close();
        r.path.setFillColor(r.fill);
        r.path.setStrokeColor(r.stroke);
        r.path.setStrokeWidth(2);
        const std::vector<ofPolyline>& outline = r.path.getOutline();
        r.outer = outline[0].getVertices();
        r.inner = outline[1].getVertices();
    }
    return made;
}

void ringShape(const Ring& r) {
    ofBeginShape();
    for (const glm::vec3& p : r.outer)
        ofVertex(p.x, p.y);
    ofNextContour(true);
    for (const glm::vec3& p : r.inner)
        ofVertex(p.x, p.y);
    ofEndShape(true);
}

void pathFrame(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = cappedPairs(int(state.range(1)));
    const std::vector<Ring> made = rings(n);
    auto project = [&] {
        for (const Ring& r : made)
            r.path.draw();
    };
    auto baseline = [&] {
        ofPushStyle();
        for (const Ring& r : made) {
            ofFill();
            ofSetColor(r.fill);
            ringShape(r);
            ofNoFill();
            ofSetColor(r.stroke);
            ofSetLineWidth(2);
            ringShape(r);
            ofSetLineWidth(1);
        }
        ofPopStyle();
    };
    warmUp({project, baseline});
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    char note[160];
    std::snprintf(note, sizeof note, "%.3g allocations per path, %zu pixels differ",
                  t.projectAllocations / n, pixels);
    recordRow({"paths/" + std::to_string(n),
               "c. " + thousands(n) + " ofPaths, holed rings filled and stroked", t.project * 1e3,
               t.baseline * 1e3, "ms", t.ratio, 1.2, pairNote(t) + "; " + note});
}
BENCHMARK(pathFrame)
    ->Args({1000, 60})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same rings by the even-odd rule, a path's own, against the non-zero
// rule the devices fill by: each path changed every frame (moved by
// nothing), so its fill is worked out again each time; or left alone, its
// fill kept from the frame before.
void windingFrame(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = cappedPairs(int(state.range(1)));
    const bool changing = state.range(2) != 0;
    std::vector<Ring> odd = rings(n), nonZero = rings(n);
    for (Ring& r : nonZero)
        r.path.setPolyWindingMode(OF_POLY_WINDING_NONZERO);
    auto frame = [changing](std::vector<Ring>& made) {
        for (Ring& r : made) {
            if (changing)
                r.path.translate(glm::vec3(0.0f));
            r.path.draw();
        }
    };
    auto project = [&] { frame(odd); };
    auto baseline = [&] { frame(nonZero); };
    warmUp({project, baseline});
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    char note[160];
    std::snprintf(note, sizeof note, "%.3g allocations per path, %zu pixels differ",
                  t.projectAllocations / n, pixels);
    recordRow({std::string(changing ? "winding-changed/" : "winding-kept/") + std::to_string(n),
               "c. " + thousands(n) + " ofPaths even-odd against non-zero, " +
                   (changing ? "changed every frame" : "unchanged"),
               t.project * 1e3, t.baseline * 1e3, "ms", t.ratio, changing ? 0.0 : 1.2,
               pairNote(t) + "; " + note});
}
BENCHMARK(windingFrame)
    ->Args({1000, 60, 0})
    ->Args({1000, 60, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Wavy open polylines of 200 points, 1 wide, against unfilled shapes of the
// same points.
void polylineFrame(benchmark::State& state) {
    const int n = int(state.range(0)), pairs = cappedPairs(int(state.range(1)));
    Scatter scatter;
    std::vector<ofPolyline> lines(static_cast<size_t>(n));
    for (ofPolyline& line : lines) {
        const float x = scatter.next(benchWidth - 200), y = scatter.next(benchHeight);
        const float phase = scatter.next(6.28f);
        for (int i = 0; i < 200; ++i)
            line.addVertex(x + i, y + 10 * std::sin(phase + i * 0.1f));
    }
    auto project = [&] {
        for (const ofPolyline& line : lines)
            line.draw();
    };
    auto baseline = [&] {
        ofNoFill();
        for (const ofPolyline& line : lines) {
            ofBeginShape();
            for (const glm::vec3& p : line)
                ofVertex(p.x, p.y);
            ofEndShape(false);
        }
        ofFill();
    };
    warmUp({project, baseline});
    const size_t pixels = differingPixels(project, baseline);
    const PairTimes t = timePairs(state, pairs, project, baseline);
    char note[160];
    std::snprintf(note, sizeof note, "%.3g allocations per polyline, %zu pixels differ",
                  t.projectAllocations / n, pixels);
    recordRow({"polylines/" + std::to_string(n),
               "c. " + thousands(n) + " ofPolylines of 200 points, outlined", t.project * 1e3,
               t.baseline * 1e3, "ms", t.ratio, 1.2, pairNote(t) + "; " + note});
}
BENCHMARK(polylineFrame)
    ->Args({1000, 60})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
