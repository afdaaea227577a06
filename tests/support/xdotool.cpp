#include "xdotool.h"

#include "process.h"

#include <chrono>
#include <fstream>
#include <thread>

XdotoolResult xdotool(const std::string& args) {
    XdotoolResult r;
    r.out = runCommand("timeout 10 xdotool " + args + " 2>/dev/null", &r.status);
    while (!r.out.empty() && r.out.back() == '\n')
        r.out.pop_back();
    return r;
}

namespace {

// Alive and not yet a zombie waiting to be reaped.
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The state follows the command's name, which is in parentheses.
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

} // namespace

std::string waitForWindow(pid_t pid) {
    // A search fails at once, rather than waiting, when a window it is
    // reading goes away under it (the toolkit makes and drops windows as
    // it starts), so it is tried again until the window shows or the child
    // is gone.
    XdotoolResult found;
    pollUntil(
        [&] {
            found = xdotool("search --onlyvisible --pid " + std::to_string(pid));
            return (found.status == 0 && !found.out.empty()) || !running(pid);
        },
        100);
    if (found.status != 0 || found.out.empty())
        return std::string();
    // With several matches the first is as good as any; there should be one.
    return found.out.substr(0, found.out.find('\n'));
}

std::string startWithWindow(ChildProcess& child, const std::vector<std::string>& argv,
                            const std::string& workingDir,
                            const std::vector<std::string>& environment) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (!child.start(argv, workingDir, environment))
            return std::string();
        const std::string window = waitForWindow(child.pid());
        if (!window.empty())
            return window;
        child.waitForExit(hangCeilingMs);
        if (child.err().find("failed to open display") == std::string::npos)
            return std::string();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::string();
}
