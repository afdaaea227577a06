#include "xdotool.h"

#include "process.h"

XdotoolResult xdotool(const std::string& args) {
    XdotoolResult r;
    r.out = runCommand("timeout 10 xdotool " + args + " 2>/dev/null", &r.status);
    while (!r.out.empty() && r.out.back() == '\n')
        r.out.pop_back();
    return r;
}

std::string waitForWindow(pid_t pid) {
    const XdotoolResult found = xdotool("search --sync --onlyvisible --pid " + std::to_string(pid));
    if (found.status != 0)
        return std::string();
    // With several matches the first is as good as any; there should be one.
    return found.out.substr(0, found.out.find('\n'));
}
