#pragma once

#include <string>
#include <vector>

// Running a program as user nobody, from wherever the suite was built: the
// build folder, and the folders above it, may be closed to other users (a
// clone made in a folder of mode 0700). The program, the preloaded modules
// and the sanitizers' suppression file are copied into a fresh folder under
// /tmp that every user can read, and the child is pointed at the copies.
class ReadableCopies {
  public:
    explicit ReadableCopies(const std::string& program);
    ~ReadableCopies();
    ReadableCopies(const ReadableCopies&) = delete;
    ReadableCopies& operator=(const ReadableCopies&) = delete;

    // Empty when it worked; else why not.
    const std::string& failure() const { return why; }

    // argv that runs the copied program with args as user nobody, with a
    // temporary folder of nobody's own.
    std::vector<std::string> asNobody(const std::vector<std::string>& args) const;

  private:
    std::string copy(const std::string& path, const std::string& as, int mode);

    std::string folder, program, why;
    std::vector<std::string> environment;
};

// Why this process cannot make another user run something, or "".
std::string cannotSwitchUser();

// uid and gid of user nobody.
const unsigned nobodyId = 65534;
