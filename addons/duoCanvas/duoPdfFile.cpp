#include "duoPdfFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

mode_t newFileMode() {
    // mkstemp makes the file private; a saved PDF should get the mode any
    // other new file of this process gets.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

duoPdfFile::duoPdfFile() : file(nullptr) {}

duoPdfFile::~duoPdfFile() {
    discard();
}

void duoPdfFile::open(const std::string& targetPath) {
    discard();
    reason.clear();
    target = targetPath;

    std::vector<char> pattern(target.begin(), target.end());
    static const char suffix[] = ".XXXXXX";
    pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        fail(std::strerror(errno));
        return;
    }
    temporaryPath = pattern.data();
    if (fchmod(fd, newFileMode()) != 0 || (file = fdopen(fd, "wb")) == nullptr) {
        fail(std::strerror(errno));
        close(fd);
        removeTemporary();
        return;
    }
}

cairo_status_t duoPdfFile::write(void* closure, const unsigned char* data, unsigned int length) {
    duoPdfFile* self = static_cast<duoPdfFile*>(closure);
    // With no file the failure is already on record; dropping the bytes
    // keeps cairo's context usable so the screen side is not slowed by it.
    if (self->file == nullptr)
        return CAIRO_STATUS_SUCCESS;
    if (std::fwrite(data, 1, length, self->file) != length) {
        self->fail(std::strerror(errno));
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

bool duoPdfFile::commit() {
    if (file != nullptr) {
        if (std::fflush(file) != 0)
            fail(std::strerror(errno));
        if (std::fclose(file) != 0)
            fail(std::strerror(errno));
        file = nullptr;
    } else if (reason.empty()) {
        fail("no document was open");
    }
    if (reason.empty() && std::rename(temporaryPath.c_str(), target.c_str()) != 0)
        fail(std::strerror(errno));
    if (!reason.empty()) {
        removeTemporary();
        return false;
    }
    temporaryPath.clear();
    return true;
}

void duoPdfFile::discard() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    removeTemporary();
}

void duoPdfFile::fail(const std::string& why) {
    // The first failure is the cause; later ones follow from it.
    if (reason.empty())
        reason = why;
}

void duoPdfFile::removeTemporary() {
    if (!temporaryPath.empty()) {
        unlink(temporaryPath.c_str());
        temporaryPath.clear();
    }
}
