#include "duoPdfFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

namespace {

// As many links as the kernel follows in one path before ELOOP.
const int maxLinks = 40;

// A hidden name of fixed length, so a target of the longest name the file
// system takes still leaves room: six random letters and digits, as mkstemp
// makes, from a generator seeded once per thread.
std::string temporaryNameIn() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::minstd_rand pick(std::random_device{}() ^ unsigned(getpid()));
    std::uniform_int_distribution<int> letter(0, sizeof letters - 2);
    std::string name = ".duoPdf-";
    for (int i = 0; i < 6; ++i)
        name += letters[letter(pick)];
    return name;
}

// path as its folder and its last component; "" and "." and ".." as last
// components name folders.
void split(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

bool namesFolder(const std::string& name) {
    return name.empty() || name == "." || name == "..";
}

} // namespace

duoPdfFile::duoPdfFile()
    : file(nullptr), folder(-1), unnamed(false), replacing(false), mode(0), owner(0), group(0) {}

duoPdfFile::~duoPdfFile() {
    discard();
}

void duoPdfFile::open(const std::string& target) {
    discard();
    reason.clear();
    replacing = unnamed = false;
    if (!findEntry(target) || !checkReplaceable()) {
        closeFolder();
        return;
    }
    const int fd = createFile();
    if (fd < 0) {
        closeFolder();
        return;
    }
    if ((file = fdopen(fd, "wb")) == nullptr) {
        fail(errno);
        close(fd);
        discard();
    }
}

// Follows the last component through every link, each relative to the
// folder of the link, with paths kept short by working from folder
// descriptors: a path within a few bytes of PATH_MAX stays one.
bool duoPdfFile::findEntry(const std::string& target) {
    std::string where;
    split(target, where, entry);
    folder = ::open(where.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        fail(errno);
        return false;
    }
    for (int links = 0;; ++links) {
        if (namesFolder(entry)) {
            fail(EISDIR);
            return false;
        }
        struct stat st;
        if (fstatat(folder, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                fail(errno);
                return false;
            }
            replacing = false;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            replacing = true;
            mode = st.st_mode;
            owner = st.st_uid;
            group = st.st_gid;
            return true;
        }
        if (links == maxLinks) {
            fail(ELOOP);
            return false;
        }
        char link[PATH_MAX];
        const ssize_t n = readlinkat(folder, entry.c_str(), link, sizeof link);
        if (n < 0 || n == sizeof link) {
            fail(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        std::string linkFolder;
        split(std::string(link, static_cast<size_t>(n)), linkFolder, entry);
        if (std::string(link, static_cast<size_t>(n)).find('/') != std::string::npos) {
            const int next = openat(folder, linkFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (next < 0) {
                fail(errno);
                return false;
            }
            close(folder);
            folder = next;
        }
    }
}

// What writing the file in place would say: a folder or a file the process
// may not write is refused. Anything but a regular file (a device, a pipe)
// is refused too: renaming over it would take it away.
bool duoPdfFile::checkReplaceable() {
    if (!replacing)
        return true;
    if (S_ISDIR(mode)) {
        fail(EISDIR);
        return false;
    }
    if (!S_ISREG(mode)) {
        fail("not a regular file");
        return false;
    }
    if (faccessat(folder, entry.c_str(), W_OK, AT_EACCESS) != 0) {
        fail(errno);
        return false;
    }
    return true;
}

// The new file: unnamed where the file system offers it, else a named one
// made exclusively. A new target gets the mode any other new file of this
// process gets (0666 less the umask) from the start; a replaced one starts
// private and then takes the old file's owner, group and mode.
int duoPdfFile::createFile() {
    const mode_t startMode = replacing ? 0600 : 0666;
    int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, startMode);
    unnamed = fd >= 0;
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temporaryName = temporaryNameIn();
            fd = openat(folder, temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        startMode);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0)
            temporaryName.clear();
    }
    if (fd < 0) {
        fail(errno);
        return -1;
    }
    if (replacing) {
        // Only root may give a file away; the group can be kept by a member.
        if (fchown(fd, owner, group) != 0 && fchown(fd, static_cast<uid_t>(-1), group) != 0) {
            // Neither: the file stays the process's, with the old mode.
        }
        if (fchmod(fd, mode & 07777) != 0) {
            fail(errno);
            close(fd);
            removeTemporary();
            return -1;
        }
    }
    return fd;
}

cairo_status_t duoPdfFile::write(void* closure, const unsigned char* data, unsigned int length) {
    duoPdfFile* self = static_cast<duoPdfFile*>(closure);
    // With no file the failure is already on record; dropping the bytes
    // keeps cairo's context usable so the screen side is not slowed by it.
    if (self->file == nullptr)
        return CAIRO_STATUS_SUCCESS;
    if (std::fwrite(data, 1, length, self->file) != length) {
        self->fail(errno);
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

bool duoPdfFile::commit() {
    if (file != nullptr) {
        // An unnamed file is named through a descriptor of its own, kept
        // across the close so that a failing close is seen first.
        const int kept = unnamed ? fcntl(fileno(file), F_DUPFD_CLOEXEC, 0) : -1;
        if (std::fflush(file) != 0)
            fail(errno);
        if (unnamed && kept < 0)
            fail(errno);
        if (std::fclose(file) != 0)
            fail(errno);
        file = nullptr;
        if (reason.empty())
            putInPlace(kept);
        if (kept >= 0)
            close(kept);
    } else if (reason.empty()) {
        fail("no document was open");
    }
    const bool saved = reason.empty();
    removeTemporary();
    closeFolder();
    return saved;
}

bool duoPdfFile::putInPlace(int fd) {
    if (unnamed) {
        // A new target is named at once; linkat never replaces, so a target
        // that appeared meanwhile is replaced by a rename like any other.
        if (!replacing && linkUnder(fd, entry))
            return true;
        if (!replacing && errno != EEXIST) {
            fail(errno);
            return false;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            temporaryName = temporaryNameIn();
            if (linkUnder(fd, temporaryName))
                break;
            const int error = errno;
            temporaryName.clear();
            if (error != EEXIST || attempt == 99) {
                fail(error);
                return false;
            }
        }
    }
    if (renameat(folder, temporaryName.c_str(), folder, entry.c_str()) != 0) {
        fail(errno);
        return false;
    }
    temporaryName.clear();
    return true;
}

// Gives the unnamed file behind fd a name in the folder: through /proc, as
// any user may, else by AT_EMPTY_PATH, which needs a capability.
bool duoPdfFile::linkUnder(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    return linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

void duoPdfFile::discard() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    removeTemporary();
    closeFolder();
}

void duoPdfFile::fail(const std::string& why) {
    // The first failure is the cause; later ones follow from it.
    if (reason.empty())
        reason = why;
}

void duoPdfFile::fail(int error) {
    fail(std::string(std::strerror(error)));
}

void duoPdfFile::removeTemporary() {
    if (!temporaryName.empty()) {
        unlinkat(folder, temporaryName.c_str(), 0);
        temporaryName.clear();
    }
}

void duoPdfFile::closeFolder() {
    if (folder >= 0) {
        close(folder);
        folder = -1;
    }
}
