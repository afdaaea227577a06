/*
 * Keeps the stroke settings (cap, join, miter limit, dash) in the one style held in the kit's
 * graphics state. A setter checks its value first: a refused one is reported on stderr and leaves
 * both the style and the pending drawing alone. An accepted one flushes and only then writes, so
 * shapes already batched keep the look they were made with. The getters read the same style back.
 */
#include "kitBatch.h"
#include "kitMath.h"
#include "kitState.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <cmath>
#include <cstdio>

namespace {

kit::Style& currentStyle() {
    return kit::state().graphics.style;
}

} // namespace

// Each change flushes first: what is pending was made with the style before.
void ofSetLineCap(ofLineCap cap) {
    if (cap != OF_LINE_CAP_BUTT && cap != OF_LINE_CAP_ROUND && cap != OF_LINE_CAP_SQUARE) {
        std::fprintf(stderr, "ofSetLineCap: %d is no OF_LINE_CAP_*, the cap stays\n", int(cap));
        return;
    }
    kit::flushDrawing();
    currentStyle().lineCap = cap;
}

void ofSetLineJoin(ofLineJoin join) {
    if (join != OF_LINE_JOIN_MITER && join != OF_LINE_JOIN_ROUND && join != OF_LINE_JOIN_BEVEL) {
        std::fprintf(stderr, "ofSetLineJoin: %d is no OF_LINE_JOIN_*, the join stays\n", int(join));
        return;
    }
    kit::flushDrawing();
    currentStyle().lineJoin = join;
}

// A limit of exactly 1 passes, going by the message; a refused call prints the limit still in
// force.
void ofSetMiterLimit(float limit) {
    if (!kit::miterLimitUsable(limit)) {
        std::fprintf(stderr, "ofSetMiterLimit: %g is below 1 or no number, the limit stays %g\n",
                     double(limit), double(currentStyle().miterLimit));
        return;
    }
    kit::flushDrawing();
    currentStyle().miterLimit = limit;
}

void ofSetLineDash(const std::vector<float>& pattern, float offset) {
    if (pattern.empty()) {
        ofNoLineDash();
        return;
    }
    // Must come before the copy below, which is bounded only by pattern.size().
    if (!kit::dashPatternUsable(pattern.data(), int(pattern.size()), offset)) {
        std::fprintf(stderr,
                     "ofSetLineDash: a pattern of %zu with a negative, non-number or no "
                     "positive length, or longer than %d, is refused; the dash stays\n",
                     pattern.size(), kit::maxDashPattern);
        return;
    }
    kit::flushDrawing();
    kit::Style& style = currentStyle();
    for (size_t i = 0; i < pattern.size(); ++i)
        style.dashStore[i] = pattern[i];
    style.dashCount = int(pattern.size());
    // dash points into this same style's dashStore, not at the caller's vector, which may be gone
    // once the call returns.
    style.dash = style.dashStore;
    style.dashOffset = offset;
}

void ofNoLineDash() {
    kit::flushDrawing();
    kit::Style& style = currentStyle();
    // The old lengths stay in dashStore; a count of 0 is what makes ofGetLineDash return an empty
    // vector.
    style.dashCount = 0;
    style.dash = nullptr;
    style.dashOffset = 0.0f;
}

ofLineCap ofGetLineCap() {
    return ofLineCap(currentStyle().lineCap);
}

ofLineJoin ofGetLineJoin() {
    return ofLineJoin(currentStyle().lineJoin);
}

float ofGetMiterLimit() {
    return currentStyle().miterLimit;
}

std::vector<float> ofGetLineDash() {
    const kit::Style& style = currentStyle();
    return std::vector<float>(style.dashStore, style.dashStore + style.dashCount);
}

float ofGetLineDashOffset() {
    return currentStyle().dashOffset;
}
