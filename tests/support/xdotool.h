#pragma once

#include <sys/types.h>

#include <string>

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
