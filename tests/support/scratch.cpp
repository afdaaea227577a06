/*
 * Gives a test its own directory tree and a working directory inside it, and puts the process back
 * afterwards. A WorkingDir must end before the ScratchDir it points into, as members declared in
 * that order do. The file helpers report failure through their return values, while a failed
 * change of directory ends the process.
 */
#include "scratch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorlin-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's in pattern's own buffer. If it fails, root stays
    // empty.
    if (char* made = mkdtemp(pattern.data()))
        root = made;
}

ScratchDir::~ScratchDir() {
    // With an empty root no directory was made, so there is nothing to remove.
    if (root.empty())
        return;
    std::error_code ignored;
    // Tests take write permission away from folders; give it back first.
    for (auto it = fs::recursive_directory_iterator(root, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
}

bool makeDirs(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories returns false for a directory that already exists, so the result is
    // whether one is there now.
    return fs::is_directory(dir, ec);
}

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    return static_cast<bool>(out);
}

long fileSize(const std::string& path) {
    struct stat st;
    // -1 tells a file that cannot be examined from an empty one, which gives 0.
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

WorkingDir::WorkingDir(const std::string& dir) {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer))
        previous = buffer;
    // Going on would run the test's relative paths against the wrong directory.
    if (chdir(dir.c_str()) != 0)
        std::abort();
}

WorkingDir::~WorkingDir() {
    if (!previous.empty() && chdir(previous.c_str()) != 0)
        std::abort();
}

std::string dataLayout(const std::string& root, bool makeDataFolder) {
    const std::string work = root + "/app/Contents/MacOS";
    makeDirs(work);
    if (makeDataFolder)
        makeDirs(root + "/data");
    return work;
}
