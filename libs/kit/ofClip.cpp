#include "kitClip.h"
#include "kitDevices.h"
#include "kitState.h"
#include "ofGraphics.h"

#include <cmath>
#include <cstdio>

// The kit hands the clip calls out as they come and keeps only what decides
// whether a call makes sense: each device keeps its clip in its own terms
// (the window's stencil buffer, a file's clipping paths).

namespace {

kit::ClipState& clip() {
    return kit::state().clip;
}

void endBuilding() {
    clip().bBuilding = false;
    kit::dispatch([](auto& device, const float*) { device.endClip(); });
}

} // namespace

void ofClipRect(float x, float y, float w, float h) {
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h))) {
        std::fprintf(stderr,
                     "ofClipRect: the rectangle (%g, %g, %g x %g) is not finite; the clip is "
                     "as it was\n",
                     double(x), double(y), double(w), double(h));
        return;
    }
    if (clip().bBuilding) {
        std::fputs("ofClipRect: refused between ofBeginClip and ofEndClip; draw a rectangle "
                   "there instead\n",
                   stderr);
        return;
    }
    kit::dispatch([&](auto& device, const float* m) { device.clipRect(m, x, y, w, h); });
}

void ofBeginClip(bool invert) {
    kit::ClipState& state = clip();
    if (state.bBuilding) {
        std::fputs("ofBeginClip: a clip is begun already; this one is ignored and the shapes "
                   "go on to the first\n",
                   stderr);
        return;
    }
    state.bBuilding = true;
    state.buildingPushes = state.pushes;
    kit::dispatch([&](auto& device, const float*) { device.beginClip(invert); });
}

void ofEndClip() {
    if (!clip().bBuilding) {
        std::fputs("ofEndClip: no ofBeginClip to end; ignored\n", stderr);
        return;
    }
    endBuilding();
}

void ofNoClip() {
    if (clip().bBuilding)
        endBuilding();
    kit::dispatch([](auto& device, const float*) { device.noClip(); });
}

namespace kit {

bool clipBegun() {
    return clip().bBuilding;
}

void pushClip() {
    ClipState& state = clip();
    ++state.pushes;
    if (!state.bBuilding)
        dispatch([](auto& device, const float*) { device.pushClip(); });
}

void popClip() {
    ClipState& state = clip();
    // A pop of a push made before the frame: the devices' clips started
    // with the frame, so there is nothing of theirs to bring back.
    if (state.pushes == 0)
        return;
    --state.pushes;
    if (state.bBuilding) {
        if (state.pushes >= state.buildingPushes)
            return;
        std::fputs("ofPopMatrix: the clip begun inside the push it pops is ended here\n", stderr);
        endBuilding();
    }
    dispatch([](auto& device, const float*) { device.popClip(); });
}

void clipFrameStarted() {
    ClipState& state = clip();
    state.bBuilding = false;
    state.pushes = 0;
    state.buildingPushes = 0;
}

void clipFrameEnded() {
    if (!clip().bBuilding)
        return;
    std::fputs("ofBeginClip: not ended by the frame's end; ended there\n", stderr);
    endBuilding();
}

} // namespace kit
