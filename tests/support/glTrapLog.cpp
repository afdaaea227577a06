/*
 * Keeps trapped call names in one process-wide list, created on first use, with repeats kept.
 */
#include "glTraps.h"

namespace {

std::vector<std::string>& log() {
    static std::vector<std::string> calls;
    return calls;
}

} // namespace

void glTrapped(const char* name) {
    log().push_back(name);
}

std::vector<std::string> trappedGlCalls() {
    return log();
}

void forgetGlCalls() {
    log().clear();
}
