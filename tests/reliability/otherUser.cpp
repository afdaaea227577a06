/*
 * Builds a command line that drops from root to nobody and runs a copied program. The constructor
 * fills a temporary folder and collects NAME=value settings that point at the copies; asNobody()
 * only joins these with the arguments, so failure() has to be checked before it. The folder lives
 * as long as the object, which must therefore outlast the child.
 */
#include "otherUser.h"

#include "scratch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char setpriv[] = "/usr/bin/setpriv";
const char env[] = "/usr/bin/env";

// Any character of separators ends a part and empty parts are dropped, so "a.so: b.so" split on ":
// " gives "a.so" and "b.so".
std::vector<std::string> splitOn(const std::string& text, const std::string& separators) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (separators.find(c) != std::string::npos) {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

} // namespace

std::string cannotSwitchUser() {
    if (geteuid() != 0)
        return "not running as root, so no other user can be switched to";
    if (access(setpriv, X_OK) != 0 || access(env, X_OK) != 0)
        return "setpriv or env is missing, so no other user can be switched to";
    return "";
}

ReadableCopies::ReadableCopies(const std::string& original) {
    std::string pattern = "/tmp/vorlin-readable-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        why = "cannot make a folder under /tmp";
        return;
    }
    // mkdtemp fills in the pattern in place. Until this line folder is empty, which tells the
    // destructor there is nothing to remove.
    folder = pattern;
    const std::string own = folder + "/tmp";
    // mkdtemp makes the folder with mode 0700, so nobody could not enter it without the chmod.
    if (chmod(folder.c_str(), 0755) != 0 || !makeDirs(own) ||
        chown(own.c_str(), nobodyId, nobodyId) != 0) {
        why = "cannot open " + folder + " to other users";
        return;
    }
    environment.push_back("TMPDIR=" + own);
    program = copy(original, "program", 0755);

    // Sanitized runs preload a module and read suppressions: copies of both.
    if (const char* preload = std::getenv("LD_PRELOAD")) {
        std::string copies;
        int n = 0;
        // The number keeps modules with the same file name apart, and the list keeps its order.
        for (const std::string& module : splitOn(preload, ": "))
            copies += (copies.empty() ? "" : ":") +
                      copy(module, "preload" + std::to_string(n++) + ".so", 0755);
        environment.push_back("LD_PRELOAD=" + copies);
    }
    if (const char* options = std::getenv("LSAN_OPTIONS")) {
        std::string rewritten;
        for (const std::string& option : splitOn(options, ":")) {
            const std::string key = "suppressions=";
            rewritten += (rewritten.empty() ? "" : ":") +
                         (option.compare(0, key.size(), key) == 0
                              ? key + copy(option.substr(key.size()), "lsan.supp", 0644)
                              : option);
        }
        environment.push_back("LSAN_OPTIONS=" + rewritten);
    }
}

ReadableCopies::~ReadableCopies() {
    if (!folder.empty()) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

// Returns the target path even on failure; the error shows only in why, where a later one replaces
// it.
std::string ReadableCopies::copy(const std::string& path, const std::string& as, int mode) {
    const std::string to = folder + "/" + as;
    std::error_code ec;
    fs::copy_file(path, to, fs::copy_options::overwrite_existing, ec);
    if (ec || chmod(to.c_str(), static_cast<mode_t>(mode)) != 0)
        why = "cannot copy " + path + " to " + to;
    return to;
}

std::vector<std::string> ReadableCopies::asNobody(const std::vector<std::string>& args) const {
    // env first, as root, so that setpriv itself already loads the copies.
    std::vector<std::string> argv = {env};
    argv.insert(argv.end(), environment.begin(), environment.end());
    const std::string id = std::to_string(nobodyId);
    // Clearing the groups takes away root's supplementary ones, which could still grant access.
    // The "--" ends setpriv's own options.
    argv.insert(argv.end(),
                {setpriv, "--reuid=" + id, "--regid=" + id, "--clear-groups", "--", program});
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}
