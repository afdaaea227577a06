#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class ChildProcess;

// Driving a program's window with real X events, as a user would.

struct XdotoolResult {
    std::string out; // without trailing newlines
    int status = -1;
};

// Runs xdotool with args under a time limit, since --sync waits for ever
// when the awaited window never shows up.
XdotoolResult xdotool(const std::string& args);

// The first window of process pid once it is mapped (the program's loop is
// then running and takes events), or "" when none showed within the limit.
std::string waitForWindow(pid_t pid);

// Starts a program that opens a window on the display and waits for the
// window, starting the program again when it could not open the display:
// an X server resets itself whenever its last client leaves and refuses
// connections meanwhile, so a program started just as the one before it
// ended can find no display. The window, or "" when none showed (the
// child's output then says why).
std::string startWithWindow(ChildProcess& child, const std::vector<std::string>& argv,
                            const std::string& workingDir,
                            const std::vector<std::string>& environment = {});
