/*
 * Reads a file's bytes for the checks, and picks the check that fits a recording's expected
 * format.
 */
#include "soundDocument.h"

#include "soundPdf.h"

#include <fcntl.h>
#include <unistd.h>

std::string fileBytes(const std::string& path) {
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[65536];
    ssize_t n;
    // read may give fewer bytes than asked for, so only 0 (the end) or a negative result (an
    // error) stops the loop.
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(n));
    close(fd);
    return bytes;
}

std::string documentFault(const std::string& path, const ExpectedDocument& expected) {
    switch (expected.format) {
    case duoFormat::svg:
        return svgFault(path, expected.width, expected.height);
    case duoFormat::ps:
        return postScriptFault(path, false, expected.width, expected.height, expected.pages);
    case duoFormat::eps:
        // EPS is held to one page, whatever expected.pages says.
        return postScriptFault(path, true, expected.width, expected.height, 1);
    case duoFormat::png:
        return pngFault(path, expected.width, expected.height);
    case duoFormat::pdf:
        break;
    }
    return pdfFault(path, expected.pages);
}
