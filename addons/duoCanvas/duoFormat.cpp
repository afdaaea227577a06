#include "duoFormat.h"

#include <cctype>

namespace {

bool endsWithIgnoringCase(const std::string& name, const char* suffix) {
    const std::string tail(suffix);
    if (name.size() < tail.size())
        return false;
    const size_t start = name.size() - tail.size();
    for (size_t i = 0; i < tail.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[start + i]);
        if (std::tolower(c) != tail[i])
            return false;
    }
    return true;
}

} // namespace

duoFormat duoFormatForName(const std::string& fileName) {
    if (endsWithIgnoringCase(fileName, ".svg"))
        return duoFormat::svg;
    if (endsWithIgnoringCase(fileName, ".eps"))
        return duoFormat::eps;
    if (endsWithIgnoringCase(fileName, ".ps"))
        return duoFormat::ps;
    if (endsWithIgnoringCase(fileName, ".png"))
        return duoFormat::png;
    return duoFormat::pdf;
}

const char* duoFormatName(duoFormat format) {
    switch (format) {
    case duoFormat::svg:
        return "SVG";
    case duoFormat::ps:
        return "PS";
    case duoFormat::eps:
        return "EPS";
    case duoFormat::png:
        return "PNG";
    case duoFormat::pdf:
        break;
    }
    return "PDF";
}

bool duoFormatHasPages(duoFormat format) {
    return format == duoFormat::pdf || format == duoFormat::ps;
}
