#include "duoPdfFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// A name beside the target that no other file has: six random letters and
// digits, as mkstemp makes, from a generator seeded once per thread.
std::string temporaryName(const std::string& target) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::minstd_rand pick(std::random_device{}() ^ unsigned(getpid()));
    std::uniform_int_distribution<int> letter(0, sizeof letters - 2);
    std::string name = target + ".";
    for (int i = 0; i < 6; ++i)
        name += letters[letter(pick)];
    return name;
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

    // Made exclusively, like mkstemp, but with the mode any other new file
    // of this process gets (0666 less the umask) from the start, so neither
    // a chmod nor a change of the process-wide umask is needed.
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporaryPath = temporaryName(target);
        fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        fail(std::strerror(errno));
        temporaryPath.clear();
        return;
    }
    if ((file = fdopen(fd, "wb")) == nullptr) {
        fail(std::strerror(errno));
        close(fd);
        removeTemporary();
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
