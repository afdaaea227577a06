#pragma once

#include <string>

// True when text is well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool duoIsValidUtf8(const std::string& text);

// text with every ill-formed sequence replaced by U+FFFD, one replacement
// for each maximal ill-formed subpart, as Unicode recommends.
std::string duoRepairUtf8(const std::string& text);
