#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// How long a test waits for something it expects to happen: far past what
// the slowest, busiest machine takes, so only a hang reaches it. Waits end
// as soon as the event comes, or the child exits.
const int hangCeilingMs = 180000;

// A program's output, a line each, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

// Calls done() every pollMs until it returns true (then true) or the
// ceiling passes (then false).
bool pollUntil(const std::function<bool()>& done, int pollMs = 50, int ceilingMs = hangCeilingMs);

// A child program whose standard output and error are read as it runs.
class ChildProcess {
  public:
    enum class Stream { Out, Err };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // environment holds NAME=value entries added to this process's own.
    // input, if given, is the file the child reads as its standard input,
    // named from workingDir.
    bool start(const std::vector<std::string>& argv, const std::string& workingDir,
               const std::vector<std::string>& environment = {}, const std::string& input = "");

    // Waits until the output (stdout) holds `count` lines equal to line.
    bool waitForLines(const std::string& line, int count, int timeoutMs);
    // Waits until a line of the output (or of the error output) starts with
    // prefix and returns the first such line, or "" when none came in time.
    std::string waitForLineStarting(const std::string& prefix, int timeoutMs,
                                    Stream stream = Stream::Out);
    // The exit status, or -1 if it did not exit normally in time.
    int waitForExit(int timeoutMs);

    std::string out();
    std::string err();
    pid_t pid() const { return child; }

  private:
    void drain(int timeoutMs);

    pid_t child = -1;
    int outFd = -1, errFd = -1;
    std::string outText, errText;
    bool exited = false;
    int status = -1;
};

// Runs a shell command, returns its standard output; *status gets the exit code.
std::string runCommand(const std::string& command, int* status = nullptr);
