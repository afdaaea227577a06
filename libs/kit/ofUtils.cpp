/*
 * Turns file names into data folder paths, tells the time since the start and as a timestamp, and
 * reads numbers and booleans from text. The data path settings and the start time live in the
 * shared kit state; ofToDataPath copies the settings into an ofDataPath and lets that resolve the
 * name. The text readers share one stream-based helper.
 */
#include "ofUtils.h"
#include "kitState.h"

#include <unistd.h>

#include <chrono>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

kit::DataPathState& dataPath() {
    return kit::state().dataPath;
}

bool isAlreadyResolved(const std::string& path, const std::string& root) {
    if (!path.empty() && path[0] == '/')
        return true;
    if (path.size() > 1 && path[1] == ':')
        return true;
    // A plain text comparison: with root "data/", "data/a.png" is kept, while "data" is too short
    // to match and becomes "data/data".
    return path.compare(0, root.size(), root) == 0;
}

std::string workingDirectory() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr)
        return std::string();
    return buffer;
}

} // namespace

std::string ofDataPath::resolve(std::string path, bool bAbsolute) const {
    if (bEnabled && !isAlreadyResolved(path, root))
        path = root + path;
    // Runs after the root is added, so a relative root is made absolute too. Parts such as ".."
    // are joined on as they are, not collapsed.
    if (bAbsolute && (path.empty() || path[0] != '/'))
        path = workingDirectory() + "/" + path;
    return path;
}

ofDataPath ofGetDataPath() {
    ofDataPath taken;
    taken.bEnabled = dataPath().bEnabled;
    taken.root = dataPath().root;
    return taken;
}

std::string ofToDataPath(std::string path, bool bAbsolute) {
    return ofGetDataPath().resolve(std::move(path), bAbsolute);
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

std::string ofGetTimestampString() {
    using namespace std::chrono;
    // Seconds and milliseconds both come from this one clock reading, so they belong together:
    // 12345 ms gives 12 s and 345.
    const milliseconds sinceEpoch = floor<milliseconds>(system_clock::now().time_since_epoch());
    const seconds whole = floor<seconds>(sinceEpoch);
    const std::time_t t = static_cast<std::time_t>(whole.count());
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    // tm counts years from 1900 and months from 0: 126 and 11 print as 2026 and 12.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d-%02d-%02d-%02d-%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>((sinceEpoch - whole).count()));
    return text;
}

namespace {

template <class T> T numberAtStart(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    // Blank text ends the read before value is touched, so this 0 is the result.
    T value = 0;
    in >> value;
    return value;
}

} // namespace

int ofToInt(const std::string& text) {
    // Read wide, then clamped: "3000000000" fits a long long and comes back as INT_MAX.
    const long long value = numberAtStart<long long>(text);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

float ofToFloat(const std::string& text) {
    return numberAtStart<float>(text);
}

double ofToDouble(const std::string& text) {
    return numberAtStart<double>(text);
}

bool ofToBool(const std::string& text) {
    std::string lower;
    for (char c : text)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    // The whole text must be the word, so " true" is false; reading a double lets "0.5" count as
    // true.
    return lower == "true" || ofToDouble(text) != 0.0;
}
