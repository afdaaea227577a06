#include "duoAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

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
    std::string name = ".duoCanvas-";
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

// Where the kernel keeps a file's access control list, and the attributes
// a user sets on their own files; other namespaces (security, trusted) are
// the system's to give.
const char aclAttribute[] = "system.posix_acl_access";

bool carried(const char* name) {
    return std::strcmp(name, aclAttribute) == 0 || std::strncmp(name, "user.", 5) == 0;
}

// The group bits a mode may keep when an access control list could not be
// copied: for a file with a list, the mode's group bits are the list's mask,
// which can grant the owning group more than its own entry does. The
// kernel's form is a 4-byte version, then entries of a 2-byte tag, 2-byte
// permissions and 4-byte id.
mode_t groupBitsWithoutAcl(const std::vector<char>& acl, mode_t mode) {
    const uint16_t groupObject = 0x04;
    mode_t group = (mode >> 3) & 07;
    for (size_t at = 4; at + 8 <= acl.size(); at += 8) {
        uint16_t tag, permissions;
        std::memcpy(&tag, &acl[at], 2);
        std::memcpy(&permissions, &acl[at + 2], 2);
        if (tag == groupObject)
            group &= permissions & 07;
    }
    return group << 3;
}

} // namespace

duoAtomicFile::duoAtomicFile()
    : file(nullptr), folder(-1), unnamed(false), replacing(false), mode(0), owner(0), group(0) {}

duoAtomicFile::~duoAtomicFile() {
    discard();
}

void duoAtomicFile::open(const std::string& target) {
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
bool duoAtomicFile::findEntry(const std::string& target) {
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
bool duoAtomicFile::checkReplaceable() {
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
int duoAtomicFile::createFile() {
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
    if (replacing && !takeAttributes(fd)) {
        close(fd);
        removeTemporary();
        return -1;
    }
    return fd;
}

// What stands at the target now decides, not what stood there at open:
// the recording may have taken minutes.
bool duoAtomicFile::takeTargetAgain(int fd) {
    struct stat st;
    if (fstatat(folder, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            fail(errno);
            return false;
        }
        // Gone meanwhile: the new file stays as it was made.
        replacing = false;
        return true;
    }
    replacing = true;
    mode = st.st_mode;
    owner = st.st_uid;
    group = st.st_gid;
    // A link put there meanwhile would be replaced, not followed.
    if (S_ISLNK(mode)) {
        fail("not a regular file");
        return false;
    }
    if (!checkReplaceable())
        return false;
    return takeAttributes(fd);
}

// The old file's owner, group, mode, access control list and user
// attributes, as far as the process may give them.
bool duoAtomicFile::takeAttributes(int fd) {
    // Only root may give a file away; the group can be kept by a member.
    if (fchown(fd, owner, group) != 0 && fchown(fd, static_cast<uid_t>(-1), group) != 0) {
        // Neither: the file stays the process's, with the old mode.
    }
    if (fchmod(fd, mode & 07777) != 0) {
        fail(errno);
        return false;
    }
    copyAttributes(fd);
    return true;
}

void duoAtomicFile::copyAttributes(int fd) {
    // What the new file has of these (taken at open, or inherited from the
    // folder) gives way to what the old file has now.
    ssize_t size = flistxattr(fd, nullptr, 0);
    if (size > 0) {
        std::vector<char> names(static_cast<size_t>(size));
        size = flistxattr(fd, names.data(), names.size());
        for (const char* name = names.data(); size > 0 && name < names.data() + size;
             name += std::strlen(name) + 1)
            if (carried(name))
                fremovexattr(fd, name);
    }
    // Through the folder's descriptor, so the path stays short and no link
    // is followed.
    const std::string old = "/proc/self/fd/" + std::to_string(folder) + "/" + entry;
    size = llistxattr(old.c_str(), nullptr, 0);
    if (size <= 0)
        return;
    std::vector<char> names(static_cast<size_t>(size));
    size = llistxattr(old.c_str(), names.data(), names.size());
    if (size <= 0)
        return;
    for (const char* name = names.data(); name < names.data() + size;
         name += std::strlen(name) + 1) {
        if (!carried(name))
            continue;
        const ssize_t length = lgetxattr(old.c_str(), name, nullptr, 0);
        if (length < 0)
            continue;
        std::vector<char> value(static_cast<size_t>(length));
        if (lgetxattr(old.c_str(), name, value.data(), value.size()) != length)
            continue;
        if (fsetxattr(fd, name, value.data(), value.size(), 0) == 0)
            continue;
        // A list that cannot be copied must not leave the owning group
        // with the list's mask as its rights.
        if (std::strcmp(name, aclAttribute) == 0)
            fchmod(fd, (mode & 07707) | groupBitsWithoutAcl(value, mode));
    }
}

cairo_status_t duoAtomicFile::write(void* closure, const unsigned char* data, unsigned int length) {
    duoAtomicFile* self = static_cast<duoAtomicFile*>(closure);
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

bool duoAtomicFile::commit() {
    if (file != nullptr) {
        // An unnamed file is named through a descriptor of its own, kept
        // across the close so that a failing close is seen first.
        const int kept = unnamed ? fcntl(fileno(file), F_DUPFD_CLOEXEC, 0) : -1;
        if (std::fflush(file) != 0)
            fail(errno);
        if (reason.empty())
            takeTargetAgain(fileno(file));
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

bool duoAtomicFile::putInPlace(int fd) {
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
bool duoAtomicFile::linkUnder(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    return linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

void duoAtomicFile::discard() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    removeTemporary();
    closeFolder();
}

void duoAtomicFile::fail(const std::string& why) {
    // The first failure is the cause; later ones follow from it.
    if (reason.empty())
        reason = why;
}

void duoAtomicFile::fail(int error) {
    fail(std::string(std::strerror(error)));
}

void duoAtomicFile::removeTemporary() {
    if (!temporaryName.empty()) {
        unlinkat(folder, temporaryName.c_str(), 0);
        temporaryName.clear();
    }
}

void duoAtomicFile::closeFolder() {
    if (folder >= 0) {
        close(folder);
        folder = -1;
    }
}
