#include "documentHeader.h"
#include "soundDocument.h"

#include <unistd.h>

namespace {

// The largest page side cairo writes into a bounding box as it is: its
// fixed-point numbers end there.
const int maxBoxSide = (1 << 23) - 1;

bool startsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The next line of text from at, without its newline; false at the end.
bool nextLine(const std::string& text, size_t& at, std::string& line) {
    if (at >= text.size())
        return false;
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
        end = text.size();
    line.assign(text, at, end - at);
    at = end + 1;
    return true;
}

// The header from its first line to "%%EndComments", at left past it. Of a
// comment given twice in the header, readers take the first.
DscHeader readHeader(const std::string& text, size_t& at) {
    DscHeader header;
    if (!nextLine(text, at, header.firstLine)) {
        header.error = "empty";
        return header;
    }
    std::string line;
    while (nextLine(text, at, line)) {
        if (line == "%%EndComments")
            return header;
        if (header.pages.empty() && startsWith(line, "%%Pages: "))
            header.pages = line.substr(9);
        else if (header.boundingBox.empty() && startsWith(line, "%%BoundingBox: "))
            header.boundingBox = line.substr(15);
    }
    header.error = "no %%EndComments";
    return header;
}

std::string checkStructure(const std::string& text, bool eps, int width, int height, int pages) {
    size_t at = 0;
    const DscHeader header = readHeader(text, at);
    const char* wanted = eps ? "%!PS-Adobe-3.0 EPSF-3.0" : "%!PS-Adobe-3.0";
    if (header.error == "empty")
        return header.error;
    if (header.firstLine != wanted)
        return "the first line is \"" + header.firstLine.substr(0, 40) + "\", not \"" + wanted +
               "\"";
    if (!header.ok())
        return header.error;
    std::string line, last = "%%EndComments";
    bool trailer = false;
    int pagesFound = 0;
    while (nextLine(text, at, line)) {
        if (startsWith(line, "%%Page: ")) {
            if (trailer)
                return "a page after the trailer";
            ++pagesFound;
        } else if (line == "%%Trailer") {
            trailer = true;
        }
        last = line;
    }
    if (header.pages != std::to_string(pages) || pagesFound != pages)
        return "\"%%Pages: " + header.pages + "\" and " + std::to_string(pagesFound) +
               " pages, not " + std::to_string(pages);
    if (!trailer)
        return "no %%Trailer";
    if (last != "%%EOF")
        return "the last line is \"" + last.substr(0, 40) + "\", not %%EOF";
    // The background covers the page, so the drawing's box is the page.
    if (width >= 1 && height >= 1 && width <= maxBoxSide && height <= maxBoxSide &&
        header.boundingBox != "0 0 " + std::to_string(width) + " " + std::to_string(height))
        return "the bounding box is \"" + header.boundingBox + "\"";
    return "";
}

} // namespace

std::string postScriptFault(const std::string& path, bool eps, int width, int height, int pages) {
    if (access(path.c_str(), R_OK) != 0)
        return path + ": cannot be read";
    const std::string fault = checkStructure(fileBytes(path), eps, width, height, pages);
    return fault.empty() ? fault : path + ": " + fault;
}

DscHeader readDscHeader(const std::string& path) {
    if (access(path.c_str(), R_OK) != 0) {
        DscHeader header;
        header.error = "cannot open " + path;
        return header;
    }
    size_t at = 0;
    return readHeader(fileBytes(path), at);
}
