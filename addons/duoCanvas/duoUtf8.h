#pragma once

#include <string>

// True when text is well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool duoIsValidUtf8(const std::string& text);

// text with every ill-formed sequence replaced by U+FFFD, one replacement
// for each maximal ill-formed subpart, as Unicode recommends.
std::string duoRepairUtf8(const std::string& text);

// name as it is printed in a message: control characters, C1 controls and
// bytes that are not UTF-8 as escapes (\n, \t, \r, \x00, \x1b, \xc2\x9b, \xff),
// a backslash doubled; the rest as it is.
std::string duoPrintableName(const std::string& name);
