/*
 * Decides once, when a message object is made, whether its text will be kept, gathers that text
 * while the statement runs, and writes it as one line from the destructor. The thresholds sit in
 * one shared LogLevels, read and changed under its first mutex; output takes the second, so a slow
 * write does not hold up a level check.
 */
#include "ofLog.h"

#include <iostream>
#include <map>
#include <mutex>

namespace {

// Its own, not the kit's state: messages come from any thread, and from
// static constructors before the kit is first used.
struct LogLevels {
    std::mutex lock;
    ofLogLevel general = OF_LOG_NOTICE;
    std::map<std::string, ofLogLevel> modules;
    // Held while a line is written, so lines from threads never mix.
    std::mutex writing;
};

LogLevels& levels() {
    // Never destroyed: a destructor run at exit may still log.
    static LogLevels* const instance = new LogLevels;
    return *instance;
}

// Takes the lock itself, and std::mutex is not recursive, so a caller must not already hold it. A
// module without an entry of its own gets the general level.
ofLogLevel levelFor(const std::string& module) {
    LogLevels& l = levels();
    std::lock_guard<std::mutex> hold(l.lock);
    if (!module.empty()) {
        const auto found = l.modules.find(module);
        if (found != l.modules.end())
            return found->second;
    }
    return l.general;
}

// Silent is the highest value and would pass any threshold, itself included, so it is ruled out
// first. With the level at warning (2), a notice (1) is dropped and an error (3) goes out.
bool shown(ofLogLevel level, const std::string& module) {
    return level != OF_LOG_SILENT && level >= levelFor(module);
}

} // namespace

void ofSetLogLevel(ofLogLevel level) {
    LogLevels& l = levels();
    std::lock_guard<std::mutex> hold(l.lock);
    l.general = level;
}

void ofSetLogLevel(const std::string& module, ofLogLevel level) {
    LogLevels& l = levels();
    std::lock_guard<std::mutex> hold(l.lock);
    l.modules[module] = level;
}

ofLogLevel ofGetLogLevel() {
    LogLevels& l = levels();
    std::lock_guard<std::mutex> hold(l.lock);
    return l.general;
}

ofLogLevel ofGetLogLevel(const std::string& module) {
    return levelFor(module);
}

std::string ofGetLogLevelName(ofLogLevel level, bool pad) {
    switch (level) {
    case OF_LOG_VERBOSE:
        return "verbose";
    case OF_LOG_NOTICE:
        return pad ? "notice " : "notice";
    case OF_LOG_WARNING:
        return "warning";
    case OF_LOG_ERROR:
        return pad ? " error " : "error";
    case OF_LOG_FATAL_ERROR:
        return pad ? " fatal " : "fatal";
    case OF_LOG_SILENT:
        return pad ? "silent " : "silent";
    }
    return "";
}

ofLog::ofLog() : ofLog(OF_LOG_NOTICE, std::string(), nullptr) {}

ofLog::ofLog(ofLogLevel _level) : ofLog(_level, std::string(), nullptr) {}

ofLog::ofLog(ofLogLevel _level, const std::string& _message)
    : ofLog(_level, std::string(), &_message) {}

// The answer in bShown is fixed here, so changing the level before the statement ends neither cuts
// off nor revives this message.
ofLog::ofLog(ofLogLevel _level, const std::string& _module, const std::string* _message)
    : level(_level), module(_module), bShown(shown(_level, _module)) {
    if (bShown && _message != nullptr)
        message << *_message;
}

ofLog::~ofLog() {
    if (!bShown)
        return;
    std::string line = "[" + ofGetLogLevelName(level, true) + "] ";
    if (!module.empty())
        line += module + ": ";
    line += message.str();
    line += '\n';
    std::lock_guard<std::mutex> hold(levels().writing);
    std::ostream& out = level >= OF_LOG_ERROR ? std::cerr : std::cout;
    out << line << std::flush;
}
