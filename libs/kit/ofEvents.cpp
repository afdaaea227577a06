/*
 * Answers polled questions about pointer, buttons and keys by reading the shared input record in
 * kit::state() at each call, keeping no copy and changing nothing.
 */
#include "ofEvents.h"

#include "kitState.h"
#include "ofConstants.h"

namespace {

const kit::InputState& input() {
    return kit::state().input;
}

// A code below 0 or past the end of keysHeld counts as not held, so callers may pass any int.
bool held(int key) {
    return key >= 0 && size_t(key) < input().keysHeld.size() && input().keysHeld[size_t(key)];
}

} // namespace

int ofGetMouseX() {
    return input().mouseX;
}

int ofGetMouseY() {
    return input().mouseY;
}

int ofGetPreviousMouseX() {
    return input().previousMouseX;
}

int ofGetPreviousMouseY() {
    return input().previousMouseY;
}

bool ofGetMousePressed(int button) {
    if (button < 0)
        return input().buttonsHeld != 0;
    // The test against 32 comes first to bound the shift; with buttonsHeld 5, button 2 gives 1,
    // held.
    return button < 32 && (input().buttonsHeld >> button & 1u) != 0;
}

bool ofGetKeyPressed(int key) {
    switch (key) {
    case -1:
        return input().keysHeld.any();
    case OF_KEY_SHIFT:
        return held(OF_KEY_LEFT_SHIFT) || held(OF_KEY_RIGHT_SHIFT);
    case OF_KEY_CONTROL:
        return held(OF_KEY_LEFT_CONTROL) || held(OF_KEY_RIGHT_CONTROL);
    case OF_KEY_ALT:
        return held(OF_KEY_LEFT_ALT) || held(OF_KEY_RIGHT_ALT);
    case OF_KEY_SUPER:
        return held(OF_KEY_LEFT_SUPER) || held(OF_KEY_RIGHT_SUPER);
    default:
        return held(key);
    }
}
