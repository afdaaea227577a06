#include "ofUtils.h"
#include "kitState.h"

#include <unistd.h>

#include <climits>

namespace {

kit::DataPathState& dataPath() {
    return kit::state().dataPath;
}

bool isAlreadyResolved(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return true;
    if (path.size() > 1 && path[1] == ':')
        return true;
    const std::string& root = dataPath().root;
    return path.compare(0, root.size(), root) == 0;
}

std::string workingDirectory() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr)
        return std::string();
    return buffer;
}

} // namespace

std::string ofToDataPath(std::string path, bool bAbsolute) {
    if (dataPath().bEnabled && !isAlreadyResolved(path))
        path = dataPath().root + path;
    if (bAbsolute && (path.empty() || path[0] != '/'))
        path = workingDirectory() + "/" + path;
    return path;
}

void ofEnableDataPath() {
    dataPath().bEnabled = true;
}

void ofDisableDataPath() {
    dataPath().bEnabled = false;
}

void ofSetDataPathRoot(std::string root) {
    dataPath().root = root;
}

std::string ofGetDataPathRoot() {
    return dataPath().root;
}

namespace {

kit::Clock::duration elapsed() {
    return kit::Clock::now() - kit::state().loop.start;
}

} // namespace

float ofGetElapsedTimef() {
    return std::chrono::duration<float>(elapsed()).count();
}

int ofGetElapsedTimeMillis() {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed()).count());
}
