#include "duoUtf8.h"

namespace {

const char replacementCharacter[] = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at text[i], or 0 when the
// bytes there are ill-formed. For an ill-formed start, *subpart receives the
// length of its maximal ill-formed subpart (at least 1).
size_t sequenceLength(const std::string& text, size_t i, size_t* subpart) {
    const size_t n = text.size();
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    *subpart = 1;
    if (lead < 0x80)
        return 1;

    size_t length;
    unsigned char low = 0x80, high = 0xBF; // bounds for the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }

    for (size_t k = 1; k < length; ++k) {
        if (i + k >= n)
            return 0;
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (c < lo || c > hi)
            return 0;
        *subpart = k + 1;
    }
    return length;
}

} // namespace

bool duoIsValidUtf8(const std::string& text) {
    size_t subpart;
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceLength(text, i, &subpart);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string duoRepairUtf8(const std::string& text) {
    std::string repaired;
    repaired.reserve(text.size());
    size_t subpart;
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceLength(text, i, &subpart);
        if (length == 0) {
            repaired += replacementCharacter;
            i += subpart;
        } else {
            repaired.append(text, i, length);
            i += length;
        }
    }
    return repaired;
}

std::string duoPrintableName(const std::string& name) {
    // A name is printed on one line of a terminal: every control character
    // (C0, DEL, and C1 as UTF-8 or as a lone byte) and every byte that is
    // not UTF-8 becomes an escape, so no name can break the line, fake a
    // line of its own or reach the terminal as a command. A backslash is
    // doubled, so an escape is never a name's own text.
    static const char hex[] = "0123456789abcdef";
    std::string printable;
    printable.reserve(name.size());
    auto escapeByte = [&](unsigned char c) {
        printable += "\\x";
        printable += hex[c >> 4];
        printable += hex[c & 15];
    };
    size_t subpart;
    for (size_t i = 0; i < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const size_t length = sequenceLength(name, i, &subpart);
        if (length == 0) {
            escapeByte(c);
            ++i;
            continue;
        }
        if (length == 2 && c == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0) {
            escapeByte(c);
            escapeByte(static_cast<unsigned char>(name[i + 1]));
        } else if (c == '\n') {
            printable += "\\n";
        } else if (c == '\t') {
            printable += "\\t";
        } else if (c == '\r') {
            printable += "\\r";
        } else if (c == '\\') {
            printable += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            escapeByte(c);
        } else {
            printable.append(name, i, length);
        }
        i += length;
    }
    return printable;
}
