#pragma once

#include <sstream>
#include <string>

/// Messages by how much they matter, least first. Those below the log
/// level (OF_LOG_NOTICE unless set) are dropped; OF_LOG_SILENT as the
/// level drops them all.
enum ofLogLevel {
    OF_LOG_VERBOSE,
    OF_LOG_NOTICE,
    OF_LOG_WARNING,
    OF_LOG_ERROR,
    OF_LOG_FATAL_ERROR,
    OF_LOG_SILENT
};

/// The level for every message, or for one module's (its own level, once
/// set, wins over the general one for its messages).
void ofSetLogLevel(ofLogLevel level);
void ofSetLogLevel(const std::string& module, ofLogLevel level);
ofLogLevel ofGetLogLevel();
ofLogLevel ofGetLogLevel(const std::string& module);
/// "verbose", "notice", "warning", "error", "fatal", "silent"; padded,
/// each seven characters wide, centred.
std::string ofGetLogLevelName(ofLogLevel level, bool pad = false);

/// One message, written as a stream: ofLog() << "seed " << seed; or
/// ofLog(OF_LOG_WARNING) << ...; it goes out whole, as one line, when the
/// statement ends: "[notice ] seed 4", "[warning] module: message" with a
/// module. Verbose, notice and warning go to standard output, error and
/// fatal to standard error. Safe from any thread: lines never mix.
class ofLog {
  public:
    /// A notice.
    ofLog();
    explicit ofLog(ofLogLevel level);
    /// The whole message at once.
    ofLog(ofLogLevel level, const std::string& message);
    ~ofLog();
    ofLog(const ofLog&) = delete;
    ofLog& operator=(const ofLog&) = delete;

    template <class T> ofLog& operator<<(const T& value) {
        if (bShown)
            message << value;
        return *this;
    }
    /// std::endl and the like.
    ofLog& operator<<(std::ostream& (*manipulator)(std::ostream&)) {
        if (bShown)
            manipulator(message);
        return *this;
    }

  protected:
    ofLog(ofLogLevel level, const std::string& module, const std::string* message);

  private:
    ofLogLevel level;
    std::string module;
    bool bShown;
    std::ostringstream message;
};

/// A message of one level, with a module or none:
/// ofLogNotice() << ...; ofLogError("loader") << ...;
/// ofLogWarning("loader", "no such file").
class ofLogVerbose : public ofLog {
  public:
    explicit ofLogVerbose(const std::string& module = "")
        : ofLog(OF_LOG_VERBOSE, module, nullptr) {}
    ofLogVerbose(const std::string& module, const std::string& message)
        : ofLog(OF_LOG_VERBOSE, module, &message) {}
};
class ofLogNotice : public ofLog {
  public:
    explicit ofLogNotice(const std::string& module = "") : ofLog(OF_LOG_NOTICE, module, nullptr) {}
    ofLogNotice(const std::string& module, const std::string& message)
        : ofLog(OF_LOG_NOTICE, module, &message) {}
};
class ofLogWarning : public ofLog {
  public:
    explicit ofLogWarning(const std::string& module = "")
        : ofLog(OF_LOG_WARNING, module, nullptr) {}
    ofLogWarning(const std::string& module, const std::string& message)
        : ofLog(OF_LOG_WARNING, module, &message) {}
};
class ofLogError : public ofLog {
  public:
    explicit ofLogError(const std::string& module = "") : ofLog(OF_LOG_ERROR, module, nullptr) {}
    ofLogError(const std::string& module, const std::string& message)
        : ofLog(OF_LOG_ERROR, module, &message) {}
};
class ofLogFatalError : public ofLog {
  public:
    explicit ofLogFatalError(const std::string& module = "")
        : ofLog(OF_LOG_FATAL_ERROR, module, nullptr) {}
    ofLogFatalError(const std::string& module, const std::string& message)
        : ofLog(OF_LOG_FATAL_ERROR, module, &message) {}
};
