// The checked, atomic file on its own, with no display and no GL: what
// stands at the target when the document is put in place decides how it is
// put there, and the old file's access rights go to the new one.

#include "duoAtomicFile.h"
#include "process.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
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
