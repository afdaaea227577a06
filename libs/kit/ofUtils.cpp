#include "ofUtils.h"
#include "windowState.h"

#include <unistd.h>

#include <climits>

namespace {

bool bDataPathEnabled = true;
std::string dataPathRoot = "../../../data/";

bool isAlreadyResolved(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return true;
    if (path.size() > 1 && path[1] == ':')
        return true;
    return path.compare(0, dataPathRoot.size(), dataPathRoot) == 0;
}

std::string workingDirectory() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr)
        return std::string();
    return buffer;
}

} // namespace

std::string ofToDataPath(std::string path, bool bAbsolute) {
    if (bDataPathEnabled && !isAlreadyResolved(path))
        path = dataPathRoot + path;
    if (bAbsolute && (path.empty() || path[0] != '/'))
        path = workingDirectory() + "/" + path;
    return path;
}

void ofEnableDataPath() {
    bDataPathEnabled = true;
}

void ofDisableDataPath() {
    bDataPathEnabled = false;
}

void ofSetDataPathRoot(std::string root) {
    dataPathRoot = root;
}

std::string ofGetDataPathRoot() {
    return dataPathRoot;
}

namespace {

kit::Clock::duration elapsed() {
    return kit::Clock::now() - kit::loopState().start;
}

} // namespace

float ofGetElapsedTimef() {
    return std::chrono::duration<float>(elapsed()).count();
}

int ofGetElapsedTimeMillis() {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed()).count());
}
