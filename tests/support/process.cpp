/*
 * Runs child programs for tests and collects what they print without letting either side block.
 * start forks the child with a pipe for each output stream, and drain moves whatever has arrived
 * into outText and errText. The waiting methods alternate between searching that text, checking
 * for an exit and draining again until a deadline. Once the child has been reaped, exited and
 * status keep the result, so its pid is not waited for or signalled again. The free functions
 * cover one-off shell commands, polling a condition and splitting text.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

namespace {

// The steady clock keeps deadlines right when the system time is changed.
long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Only whole lines count: the last one may still be arriving.
std::string lineStarting(const std::string& text, const std::string& prefix) {
    // For the prefix "po", the text "port 80\npo" gives "port 80", while "po" alone gives an empty
    // string until its newline arrives.
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos)
            break;
        if (text.compare(at, prefix.size(), prefix) == 0 && end - at >= prefix.size())
            return text.substr(at, end - at);
        at = end + 1;
    }
    return std::string();
}

// The whole line must match: "ready 2" does not count as "ready".
int countLines(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    std::string got;
    int n = 0;
    while (std::getline(in, got))
        if (got == line)
            ++n;
    return n;
}

} // namespace

ChildProcess::~ChildProcess() {
    // A pid of -1 passed to kill would signal every process it may reach, and a reaped pid may
    // belong to another process by now, so both are ruled out first. The waitpid after the kill
    // leaves no zombie.
    if (child > 0 && !exited) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (outFd >= 0)
        close(outFd);
    if (errFd >= 0)
        close(errFd);
}

bool ChildProcess::start(const std::vector<std::string>& argv, const std::string& workingDir,
                         const std::vector<std::string>& environment, const std::string& input) {
    // A child that has exited may be started again.
    if (child > 0 && !exited) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (outFd >= 0)
        close(outFd);
    if (errFd >= 0)
        close(errFd);
    outFd = errFd = -1;
    outText.clear();
    errText.clear();
    exited = false;
    status = -1;
    // Everything the child needs is made before the fork, where allocating
    // is safe. A name given in environment replaces the inherited entry, as
    // getenv would find the first of two.
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // The name keeps its "=", so a given PATH=/x replaces PATH=/bin but leaves PATHEXT=y
        // alone.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& added : environment)
            replaced = replaced || added.compare(0, name.size(), name) == 0;
        if (!replaced)
            entries.push_back(entry);
    }
    entries.insert(entries.end(), environment.begin(), environment.end());
    // These pointers, like those in args, point into strings owned by other vectors, which must
    // stay unchanged until the fork.
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return false;
    child = fork();
    if (child < 0)
        return false;
    // The child ends with _exit, not exit, so that stdio buffers copied from the parent are not
    // flushed a second time. A failed set-up shows up as exit status 126 and a failed execve as
    // 127, while start itself still returns true.
    if (child == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        // Done before the input is opened, so that a relative input name is resolved from
        // workingDir. A relative argv[0] is too, and execve does not search PATH.
        if (chdir(workingDir.c_str()) != 0)
            _exit(126);
        if (!input.empty()) {
            const int in = open(input.c_str(), O_RDONLY);
            if (in < 0 || dup2(in, 0) < 0)
                _exit(126);
            close(in);
        }
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    // While the parent held a write end, reading would never reach the end of output, even after
    // the child had gone.
    close(outPipe[1]);
    close(errPipe[1]);
    outFd = outPipe[0];
    errFd = errPipe[0];
    return true;
}

// Waits up to timeoutMs for output, then reads at most 4,096 bytes from each stream that has some.
// Once both descriptors are -1, poll just sleeps for the timeout, which still paces the loops that
// call this.
void ChildProcess::drain(int timeoutMs) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0)
        return;
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
        // When the child closes its end, POLLHUP can come without POLLIN; reading then returns 0,
        // which is how the end is noticed.
        if (fds[i].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? outText : errText).append(buffer, static_cast<size_t>(n));
            } else if (n == 0) {
                // End of output: poll skips a negative descriptor.
                close(fds[i].fd);
                (i == 0 ? outFd : errFd) = -1;
            }
        }
    }
}

bool ChildProcess::waitForLines(const std::string& line, int count, int timeoutMs) {
    const long long deadline = nowMs() + timeoutMs;
    while (countLines(outText, line) < count) {
        const long long left = deadline - nowMs();
        if (left <= 0)
            return false;
        // On finding an exit, waitForExit has already drained the pipes, so the lines are counted
        // again before giving up on more.
        if (waitForExit(0) >= 0 && countLines(outText, line) < count) {
            drain(0);
            return countLines(outText, line) >= count;
        }
        // Waits are cut into slices of at most 50 ms so that an exit or the deadline is noticed
        // soon.
        drain(static_cast<int>(left < 50 ? left : 50));
    }
    return true;
}

std::string ChildProcess::waitForLineStarting(const std::string& prefix, int timeoutMs,
                                              Stream stream) {
    // A reference, so each pass of the loop sees what drain has just appended.
    const std::string& text = stream == Stream::Out ? outText : errText;
    const long long deadline = nowMs() + timeoutMs;
    for (;;) {
        std::string line = lineStarting(text, prefix);
        if (!line.empty())
            return line;
        const long long left = deadline - nowMs();
        if (left <= 0)
            return line;
        if (waitForExit(0) >= 0) {
            drain(0);
            return lineStarting(text, prefix);
        }
        drain(static_cast<int>(left < 50 ? left : 50));
    }
}

// Returns the stored status at once for a child already reaped. A timeout of 0 makes a single
// check. Death by a signal gives -1, the same value as running out of time.
int ChildProcess::waitForExit(int timeoutMs) {
    const long long deadline = nowMs() + timeoutMs;
    while (!exited) {
        int raw;
        const pid_t done = waitpid(child, &raw, WNOHANG);
        if (done == child) {
            exited = true;
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            break;
        }
        if (nowMs() >= deadline)
            return -1;
        // Draining while waiting keeps the pipes from filling up, which would block the child in a
        // write and stop it from ever exiting.
        drain(20);
    }
    // The last output can still be in the pipes after the child has exited.
    drain(0);
    drain(0);
    return status;
}

std::string ChildProcess::out() {
    drain(0);
    return outText;
}

std::string ChildProcess::err() {
    drain(0);
    return errText;
}

std::string runCommand(const std::string& command, int* status) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[4096];
    size_t n;
    // Reading to the end before pclose lets the command finish writing. Its error output is not
    // captured and goes where this process's own does.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int raw = pclose(pipe);
    if (status)
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

// done() runs at least once, even with a ceiling of 0, and once more after the last sleep, so a
// success during that sleep still counts.
bool pollUntil(const std::function<bool()>& done, int pollMs, int ceilingMs) {
    const long long deadline = nowMs() + ceilingMs;
    for (;;) {
        if (done())
            return true;
        if (nowMs() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

// A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
