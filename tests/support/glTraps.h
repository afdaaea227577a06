#pragma once

#include <string>
#include <vector>

// The GL, GLU, GLUT, GLX and Xlib calls the kit made since the last
// forgetGlCalls, by name, in a program linked with the traps glTraps.sh
// makes; each trap does nothing else, and returns 0.
void glTrapped(const char* name);
std::vector<std::string> trappedGlCalls();
void forgetGlCalls();
