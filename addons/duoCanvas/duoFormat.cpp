/*
 * Picks a recording's format by comparing the end of its file name with each row of duoFormats,
 * and checks at compile time that the rows can be indexed by the enum.
 */
#include "duoFormat.h"

#include <cctype>
#include <cstring>

namespace {

constexpr bool rowsInEnumOrder() {
    for (std::size_t i = 0; i < duoFormats.size(); ++i)
        if (static_cast<std::size_t>(duoFormats[i].format) != i)
            return false;
    return true;
}
static_assert(rowsInEnumOrder(), "duoFacts finds a format's row by its value");

// Whether name ends in "." and extension, extension in lower case.
bool hasExtension(const std::string& name, const char* extension) {
    const size_t length = std::strlen(extension);
    // The extra character is the dot, which also keeps start - 1 within the name.
    if (name.size() < length + 1)
        return false;
    const size_t start = name.size() - length;
    if (name[start - 1] != '.')
        return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(name[start + i])) != extension[i])
            return false;
    return true;
}

} // namespace

// Only the last extension counts: "a.svg.PDF" gives pdf, as does "drawing", which matches no row.
duoFormat duoFormatForName(const std::string& fileName) {
    for (const duoFormatFacts& row : duoFormats)
        if (hasExtension(fileName, row.extension))
            return row.format;
    return duoFormat::pdf;
}

bool duoNameHasExtension(const std::string& fileName, const char* extension) {
    return hasExtension(fileName, extension);
}
