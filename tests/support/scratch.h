#pragma once

#include <string>

// A fresh directory removed again with everything in it.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return root; }
    std::string operator/(const std::string& name) const { return root + "/" + name; }

  private:
    std::string root;
};

// Makes dir and its parents.
bool makeDirs(const std::string& dir);
bool fileExists(const std::string& path);
std::string readFile(const std::string& path);
bool writeFile(const std::string& path, const std::string& contents);
long fileSize(const std::string& path);

// Changes the working directory for as long as it lives.
class WorkingDir {
  public:
    explicit WorkingDir(const std::string& dir);
    ~WorkingDir();

  private:
    std::string previous;
};

// A working directory three levels below root, so that the data-path rule's
// ../../../data/ is root/data. Creates root/data too unless told not to.
std::string dataLayout(const std::string& root, bool makeDataFolder = true);
