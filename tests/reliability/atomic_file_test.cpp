// The checked, atomic file on its own, with no display and no GL: the
// target takes the new document only when all of it was written, nothing
// else is left in its folder either way, what stands at the target when
// the document is put in place decides how it is put there, and the old
// file's access rights go to the new one.

#include "duoAtomicFile.h"
#include "process.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

namespace {

const char newBytes[] = "%PDF-1.5 the new document";

void writeDocument(duoAtomicFile& file) {
    file.write(&file, reinterpret_cast<const unsigned char*>(newBytes), sizeof newBytes - 1);
}

mode_t modeOf(const std::string& path) {
    struct stat st = {};
    lstat(path.c_str(), &st);
    return st.st_mode;
}

// getfacl's listing of the file's access control list, less its header.
std::string aclOf(const std::string& path) {
    return runCommand("getfacl --omit-header --absolute-names '" + path + "' 2>&1");
}

class AtomicFile : public testing::Test {
  protected:
    void SetUp() override {
        target = scratch / "type.pdf";
        ASSERT_TRUE(writeFile(target, "the file the user already had"));
    }

    ScratchDir scratch;
    std::string target;
};

// The process may write files of at most limit bytes while it lives; a
// write past that fails with EFBIG rather than raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &before);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = before;
        lowered.rlim_cur = limit;
        ok = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool ok = false;

  private:
    rlimit before = {};
    void (*previousHandler)(int) = SIG_DFL;
};

TEST_F(AtomicFile, TheTargetTakesOnlyAWholeDocumentAndNothingElseIsLeft) {
    enum class Ending { committed, discarded, writeFailed };
    struct Case {
        const char* what;
        bool existed; // a file stood at the target before
        Ending ending;
    };
    const Case cases[] = {
        {"a new file, committed", false, Ending::committed},
        {"a new file, discarded", false, Ending::discarded},
        {"a new file whose write failed", false, Ending::writeFailed},
        {"a replacement, committed", true, Ending::committed},
        {"a replacement, discarded", true, Ending::discarded},
        {"a replacement whose write failed", true, Ending::writeFailed},
    };
    const std::string old = "the file the user already had";
    // Far past the limit, so the buffered bytes cannot all fit.
    const std::string large(256 * 1024, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink(target.c_str());
        if (c.existed) {
            ASSERT_TRUE(writeFile(target, old));
        }
        duoAtomicFile file;
        file.open(target);
        bool committed = false;
        switch (c.ending) {
        case Ending::committed:
            writeDocument(file);
            committed = file.commit();
            EXPECT_TRUE(committed) << file.failure();
            break;
        case Ending::discarded:
            writeDocument(file);
            file.discard();
            break;
        case Ending::writeFailed: {
            const FileSizeLimit limit(64 * 1024);
            ASSERT_TRUE(limit.ok);
            file.write(&file, reinterpret_cast<const unsigned char*>(large.data()),
                       static_cast<unsigned int>(large.size()));
            committed = file.commit();
            EXPECT_FALSE(committed);
            EXPECT_EQ(file.failure(), std::strerror(EFBIG));
            break;
        }
        }
        if (committed)
            EXPECT_EQ(readFile(target), newBytes);
        else if (c.existed)
            EXPECT_EQ(readFile(target), old) << "the old file is kept";
        else
            EXPECT_FALSE(fileExists(target)) << "no file where there was none";
        const std::string left = committed || c.existed ? "type.pdf\n" : "";
        EXPECT_EQ(runCommand("ls -A '" + scratch.path() + "'"), left) << "nothing else left";
    }
}

TEST_F(AtomicFile, TakesTheTargetsModeAndOwnerAsTheyAreWhenItIsPutInPlace) {
    chmod(target.c_str(), 0644);
    duoAtomicFile file;
    file.open(target);
    writeDocument(file);
    // Changed while the recording ran.
    chmod(target.c_str(), 0600);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    }
    ASSERT_TRUE(file.commit()) << file.failure();
    EXPECT_EQ(readFile(target), newBytes);
    EXPECT_EQ(modeOf(target) & 07777, 0600u);
    if (geteuid() == 0) {
        struct stat st = {};
        stat(target.c_str(), &st);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
}

TEST_F(AtomicFile, RefusesAPipePutAtTheTargetWhileRecordingAndLeavesIt) {
    struct Case {
        const char* what;
        bool existedAtOpen;
    };
    for (const Case& c : {Case{"in place of the old file", true}, Case{"where none was", false}}) {
        SCOPED_TRACE(c.what);
        unlink(target.c_str());
        if (c.existedAtOpen) {
            ASSERT_TRUE(writeFile(target, "old"));
        }
        duoAtomicFile file;
        file.open(target);
        writeDocument(file);
        unlink(target.c_str());
        ASSERT_EQ(mkfifo(target.c_str(), 0644), 0) << std::strerror(errno);
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.failure(), "not a regular file");
        EXPECT_TRUE(S_ISFIFO(modeOf(target))) << "the pipe is left where it was";
        EXPECT_EQ(runCommand("ls -A '" + scratch.path() + "'"), "type.pdf\n") << "nothing left";
    }
}

TEST_F(AtomicFile, KeepsTheOldFilesAccessControlListSoNoGroupGainsWrite) {
    // A mode of 664 with a list whose owning-group entry reads only: the
    // 6 is the list's mask, for the named user.
    chmod(target.c_str(), 0664);
    const std::string set = runCommand("setfacl -m g::r,u:nobody:rw '" + target + "' 2>&1");
    if (aclOf(target).find("user:nobody:rw-") == std::string::npos)
        GTEST_SKIP() << "no access control lists here: " << set;
    const std::string before = aclOf(target);

    duoAtomicFile file;
    file.open(target);
    writeDocument(file);
    ASSERT_TRUE(file.commit()) << file.failure();
    EXPECT_EQ(readFile(target), newBytes);
    EXPECT_EQ(aclOf(target), before);
    EXPECT_NE(aclOf(target).find("group::r--"), std::string::npos);
    EXPECT_EQ(modeOf(target) & 07777, 0664u);
}

TEST_F(AtomicFile, KeepsTheOldFilesUserAttributes) {
    const char value[] = "plotted on the A3 plotter";
    if (setxattr(target.c_str(), "user.note", value, sizeof value - 1, 0) != 0)
        GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
    duoAtomicFile file;
    file.open(target);
    writeDocument(file);
    // An attribute set meanwhile counts too.
    ASSERT_EQ(setxattr(target.c_str(), "user.later", "1", 1, 0), 0);
    ASSERT_TRUE(file.commit()) << file.failure();
    char got[64] = {};
    EXPECT_EQ(getxattr(target.c_str(), "user.note", got, sizeof got), ssize_t(sizeof value - 1));
    EXPECT_STREQ(got, value);
    EXPECT_EQ(getxattr(target.c_str(), "user.later", got, sizeof got), 1);
}

} // namespace
