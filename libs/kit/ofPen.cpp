#include "ofGraphics.h"

#include "kitDevices.h"
#include "kitMath.h"
#include "kitState.h"

#include <cstdio>
#include <map>

static_assert(ofMaxPen == kit::maxPen, "the kit's pens are the ones kitMath.h checks");

namespace {

struct PenDefinition {
    std::string name;
    float widthMm;
};

// Every pen the sketch has named, so that a device attached later (a
// recording begun after setup) knows them too.
std::map<int, PenDefinition>& definedPens() {
    static std::map<int, PenDefinition> pens;
    return pens;
}

} // namespace

namespace kit {

void tellPens(ofBaseDevice& device) {
    for (const auto& [number, pen] : definedPens())
        device.definePen(number, pen.name.c_str(), pen.widthMm);
}

} // namespace kit

void ofSetPen(int number, const std::string& name, float widthMm) {
    const std::string refused = kit::penRefusal(number, widthMm);
    if (!refused.empty()) {
        std::fprintf(stderr, "ofSetPen(%d, \"%s\", %g): %s; the pen stays as it was\n", number,
                     name.c_str(), double(widthMm), refused.c_str());
        return;
    }
    definedPens()[number] = {name, widthMm};
    kit::state().graphics.style.pen = number;
    // Only the attached devices plot; the window's GL device draws colours.
    kit::dispatchToAttached([&](ofBaseDevice& device, const float*) {
        device.definePen(number, name.c_str(), widthMm);
    });
}

void ofSetPenByColor() {
    kit::state().graphics.style.pen = 0;
}
