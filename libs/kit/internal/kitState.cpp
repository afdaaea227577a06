#include "kitState.h"

namespace kit {

KitState& state() {
    // On the heap and never deleted (see kitState.h); the pointer keeps it
    // reachable, so leak checkers do not count it.
    static KitState* const instance = new KitState;
    return *instance;
}

} // namespace kit
