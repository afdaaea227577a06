#include "batchApp.h"
#include "ofMain.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const usage = "usage: batch [FOLDER [COUNT]]\n"
                          "  writes COUNT seed PDFs (1 to 4000, 100 unless given) and their\n"
                          "  contact sheet into FOLDER (\"batch\" unless given), with no window\n";

// A count as a whole number from 1 to the most the sheet's names hold, or 0.
int countFrom(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || n < 1 || n > batchApp::maxCount)
        return 0;
    return static_cast<int>(n);
}

int refuse(const std::string& why) {
    if (!why.empty())
        std::fprintf(stderr, "batch: %s\n", why.c_str());
    std::fputs(usage, stderr);
    return 2;
}

} // namespace

// batch [folder [count]]: count PDFs (100 unless given) and their contact
// sheet into folder ("batch" in the working directory unless given), with
// no window: it runs with no X server and no GL. Exits 2 on arguments it
// cannot take, 1 when a file could not be written.
int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc > 3)
        return refuse("too many arguments");
    // An option is never taken as a folder's name; "./-x" names such a
    // folder.
    if (argc > 1 && (argv[1][0] == '-' || argv[1][0] == '\0'))
        return refuse(argv[1][0] == '\0' ? "an empty folder name"
                                         : std::string("unknown option ") + argv[1]);
    const std::string folder = argc > 1 ? argv[1] : "batch";
    const int count = argc > 2 ? countFrom(argv[2]) : 100;
    if (count == 0)
        return refuse(std::string("the count must be a whole number from 1 to ") +
                      std::to_string(batchApp::maxCount) + ", not \"" + argv[2] + "\"");
    ofSetupHeadless(batchApp::pageSize, batchApp::pageSize);
    ofRunApp(new batchApp(folder, count));
    return 0;
}
