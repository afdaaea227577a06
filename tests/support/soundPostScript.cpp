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

std::string checkStructure(const std::string& text, bool eps, int width, int height, int pages) {
    std::string line;
    size_t at = 0;
    if (!nextLine(text, at, line))
        return "empty";
    const char* header = eps ? "%!PS-Adobe-3.0 EPSF-3.0" : "%!PS-Adobe-3.0";
    if (line != header)
        return "the first line is \"" + line.substr(0, 40) + "\", not \"" + header + "\"";
    std::string pagesSaid, box, last;
    bool inHeader = true, trailer = false;
    int pagesFound = 0;
    while (nextLine(text, at, line)) {
        if (inHeader) {
            if (startsWith(line, "%%Pages: "))
                pagesSaid = line.substr(9);
            else if (startsWith(line, "%%BoundingBox: "))
                box = line.substr(15);
            else if (line == "%%EndComments")
                inHeader = false;
        } else if (startsWith(line, "%%Page: ")) {
            if (trailer)
                return "a page after the trailer";
            ++pagesFound;
        } else if (line == "%%Trailer") {
            trailer = true;
        }
        last = line;
    }
    if (inHeader)
        return "no %%EndComments";
    if (pagesSaid != std::to_string(pages) || pagesFound != pages)
        return "\"%%Pages: " + pagesSaid + "\" and " + std::to_string(pagesFound) + " pages, not " +
               std::to_string(pages);
    if (!trailer)
        return "no %%Trailer";
    if (last != "%%EOF")
        return "the last line is \"" + last.substr(0, 40) + "\", not %%EOF";
    // The background covers the page, so the drawing's box is the page.
    if (width >= 1 && height >= 1 && width <= maxBoxSide && height <= maxBoxSide &&
        box != "0 0 " + std::to_string(width) + " " + std::to_string(height))
        return "the bounding box is \"" + box + "\"";
    return "";
}

} // namespace

std::string postScriptFault(const std::string& path, bool eps, int width, int height, int pages) {
    if (access(path.c_str(), R_OK) != 0)
        return path + ": cannot be read";
    const std::string fault = checkStructure(fileBytes(path), eps, width, height, pages);
    return fault.empty() ? fault : path + ": " + fault;
}
