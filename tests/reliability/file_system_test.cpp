// The file system as users have it: a recording saved through links, over
// files of other modes and owners, under the longest names, and ended by a
// signal. Each recording runs in a program of its own (record_page), as
// this user or as user nobody, and is judged from outside: what it printed
// and what the folders hold afterwards.

#include "canvasChecks.h"
#include "otherUser.h"
#include "pdfContent.h"
#include "process.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char oldBytes[] = "the PDF the user already had";

// Everything below root, without following links: "d" for a folder,
// "-> where" for a link, the bytes for a file.
std::map<std::string, std::string> tree(const std::string& root) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (entry.is_symlink())
            found[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            found[name] = "d";
        else
            found[name] = readFile(entry.path().string());
    }
    return found;
}

struct stat statOf(const std::string& path) {
    struct stat st = {};
    lstat(path.c_str(), &st);
    return st;
}

enum class Who {
    Me,      // whoever runs the suite
    Root,    // needs root: skipped otherwise
    NotRoot, // needs a user the file system can refuse: nobody when run as root
};

struct FsCase {
    const char* name;
    Who who;
    std::string record;                       // the name given to begin
    void (*arrange)(const std::string& root); // before the recording
    const char* savedAt;                      // below root; nullptr: data/record, unless refused
    int refusedWith;                          // the errno named when refused, else 0
    void (*check)(const std::string& root);   // afterwards, beyond the tree
};

void mkdirs(const std::string& root, std::initializer_list<const char*> dirs) {
    for (const char* d : dirs)
        makeDirs(root + "/" + d);
}

// The data folder and the old file in it given to nobody, so that only
// the file's own mode and owner can refuse.
void giveToNobody(const std::string& root, const char* file) {
    chown((root + "/data").c_str(), nobodyId, nobodyId);
    chown((root + "/data/" + file).c_str(), nobodyId, nobodyId);
}

const FsCase fsCases[] = {
    {"LinkChainToAFileInAnotherFolder", Who::Me, "link.pdf",
     [](const std::string& root) {
         mkdirs(root, {"elsewhere"});
         writeFile(root + "/elsewhere/real.pdf", oldBytes);
         symlink("mid.pdf", (root + "/data/link.pdf").c_str());
         symlink((root + "/elsewhere/real.pdf").c_str(), (root + "/data/mid.pdf").c_str());
     },
     "elsewhere/real.pdf", 0, nullptr},
    {"DanglingLink", Who::Me, "link.pdf",
     [](const std::string& root) {
         mkdirs(root, {"data/other"});
         symlink("other/new.pdf", (root + "/data/link.pdf").c_str());
     },
     "data/other/new.pdf", 0, nullptr},
    {"LinkToAFolder", Who::Me, "link.pdf",
     [](const std::string& root) {
         mkdirs(root, {"data/other"});
         writeFile(root + "/data/other/inside.txt", "still here");
         symlink("other", (root + "/data/link.pdf").c_str());
     },
     nullptr, EISDIR, nullptr},
    {"PrivateFileStaysPrivate", Who::Me, "type.pdf",
     [](const std::string& root) {
         writeFile(root + "/data/type.pdf", oldBytes);
         chmod((root + "/data/type.pdf").c_str(), 0600);
     },
     "data/type.pdf", 0,
     [](const std::string& root) {
         EXPECT_EQ(statOf(root + "/data/type.pdf").st_mode & 07777, 0600u);
     }},
    {"ReadOnlyFileIsRefused", Who::NotRoot, "type.pdf",
     [](const std::string& root) {
         writeFile(root + "/data/type.pdf", oldBytes);
         chmod((root + "/data/type.pdf").c_str(), 0444);
         giveToNobody(root, "type.pdf");
     },
     nullptr, EACCES, nullptr},
    {"ReadOnlyFileReplacedByRootKeepsItsMode", Who::Root, "type.pdf",
     [](const std::string& root) {
         writeFile(root + "/data/type.pdf", oldBytes);
         chmod((root + "/data/type.pdf").c_str(), 0444);
     },
     "data/type.pdf", 0,
     [](const std::string& root) {
         EXPECT_EQ(statOf(root + "/data/type.pdf").st_mode & 07777, 0444u);
     }},
    {"FileOfAnotherUserKeepsOwnerGroupAndMode", Who::Root, "type.pdf",
     [](const std::string& root) {
         writeFile(root + "/data/type.pdf", oldBytes);
         chmod((root + "/data/type.pdf").c_str(), 0640);
         chown((root + "/data/type.pdf").c_str(), nobodyId, nobodyId);
     },
     "data/type.pdf", 0,
     [](const std::string& root) {
         const struct stat st = statOf(root + "/data/type.pdf");
         EXPECT_EQ(st.st_uid, nobodyId);
         EXPECT_EQ(st.st_gid, nobodyId);
         EXPECT_EQ(st.st_mode & 07777, 0640u);
     }},
    {"FileOfAnotherUserIsRefused", Who::NotRoot, "type.pdf",
     [](const std::string& root) {
         // In a folder nobody may write, a file nobody may not.
         writeFile(root + "/data/type.pdf", oldBytes);
         chmod((root + "/data/type.pdf").c_str(), 0644);
         chown((root + "/data").c_str(), nobodyId, nobodyId);
     },
     nullptr, EACCES, nullptr},
    {"NameOf255Bytes", Who::Me, std::string(251, 'n') + ".pdf", [](const std::string&) {}, nullptr,
     0, nullptr},
};

std::string savedPath(const FsCase& c) {
    if (c.savedAt)
        return c.savedAt;
    return c.refusedWith == 0 ? "data/" + c.record : "";
}

class FileSystem : public testing::TestWithParam<FsCase> {};

TEST_P(FileSystem, SavesThroughOrRefusesAsWritingInPlaceWould) {
    const FsCase& c = GetParam();
    const bool root = geteuid() == 0;
    if (c.who == Who::Root && !root)
        GTEST_SKIP() << "needs root";
    const bool asNobody = c.who == Who::NotRoot && root;
    if (asNobody && !cannotSwitchUser().empty())
        GTEST_SKIP() << cannotSwitchUser();

    ScratchDir scratch;
    chmod(scratch.path().c_str(), 0755);
    const std::string work = dataLayout(scratch.path());
    c.arrange(scratch.path());
    const auto before = tree(scratch.path());

    std::unique_ptr<ReadableCopies> copies;
    std::vector<std::string> argv = {RECORD_PAGE, work, c.record};
    if (asNobody) {
        copies = std::make_unique<ReadableCopies>(RECORD_PAGE);
        ASSERT_EQ(copies->failure(), "");
        argv = copies->asNobody({work, c.record});
    }
    const mode_t umaskWas = umask(022);
    ChildProcess child;
    ASSERT_TRUE(child.start(argv, "/"));
    const int status = child.waitForExit(30000);
    umask(umaskWas);
    EXPECT_EQ(status, 0) << child.err();

    auto after = tree(scratch.path());
    const std::string saved = savedPath(c);
    if (!saved.empty()) {
        EXPECT_EQ(child.out(), "PDF Saved...\n") << child.err();
        EXPECT_EQ(child.err(), "");
        const PdfDocument pdf = readPdf(scratch / saved);
        EXPECT_TRUE(pdf.passesCheck) << saved << ": " << pdf.error;
        EXPECT_EQ(pdf.pageCount, 1);
        ASSERT_EQ(after.count(saved), 1u) << "nothing at " << saved;
        after.erase(saved);
        auto expected = before;
        expected.erase(saved);
        EXPECT_EQ(after, expected) << "more changed than " << saved;
    } else {
        EXPECT_EQ(child.out(), "");
        const std::string err = child.err();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("could not save ../../../data/" + c.record + ": "), std::string::npos)
            << err;
        EXPECT_NE(err.find(std::strerror(c.refusedWith)), std::string::npos) << err;
        EXPECT_EQ(after, before) << "a refused recording changed something";
    }
    if (c.check)
        c.check(scratch.path());
}

INSTANTIATE_TEST_SUITE_P(Cases, FileSystem, testing::ValuesIn(fsCases),
                         [](const testing::TestParamInfo<FsCase>& info) {
                             return std::string(info.param.name);
                         });

// Names in dir, opened relative to the working directory.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, ".."))
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

TEST(FileSystemPaths, APathOneByteShortOfPathMaxIsSaved) {
    ScratchDir scratch;
    const std::string work = dataLayout(scratch.path());
    // Folders of 200 bytes below data/, then a name making the path the
    // canvas opens, "../../../data/...", PATH_MAX - 1 bytes long.
    const std::string prefix = "../../../data/";
    std::string relative;
    {
        WorkingDir in(scratch / "data");
        while (prefix.size() + relative.size() + 201 + 10 < PATH_MAX) {
            relative += std::string(200, 'd') + "/";
            ASSERT_EQ(mkdir(relative.c_str(), 0755), 0) << std::strerror(errno);
        }
    }
    const std::string name =
        relative + std::string(PATH_MAX - 1 - prefix.size() - relative.size() - 4, 'n') + ".pdf";
    ASSERT_EQ(prefix.size() + name.size(), static_cast<size_t>(PATH_MAX - 1));

    ChildProcess child;
    ASSERT_TRUE(child.start({RECORD_PAGE, work, name}, "/"));
    EXPECT_EQ(child.waitForExit(30000), 0) << child.err();
    EXPECT_EQ(child.out(), "PDF Saved...\n") << child.err();
    EXPECT_EQ(child.err(), "");
    WorkingDir in(work);
    const PdfDocument pdf = readPdf(prefix + name);
    EXPECT_TRUE(pdf.passesCheck) << pdf.error;
    EXPECT_EQ(namesIn(prefix + relative), std::vector<std::string>{name.substr(relative.size())});
}

// A recording ended by a signal while its document was being written.
class EndedBySignal : public testing::TestWithParam<int> {};

// The regular files pid has open in dir, as /proc names them.
std::vector<std::string> openFilesIn(pid_t pid, const std::string& dir) {
    std::vector<std::string> found;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const std::string& fd : namesIn(fds)) {
        std::error_code ec;
        const std::string target = fs::read_symlink(fds + "/" + fd, ec).string();
        struct stat st;
        if (!ec && target.compare(0, dir.size() + 1, dir + "/") == 0 &&
            stat((fds + "/" + fd).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            found.push_back(target.substr(dir.size() + 1));
    }
    return found;
}

TEST_P(EndedBySignal, LeavesNothingAndKeepsTheOldFile) {
    const int signal = GetParam();
    ScratchDir scratch;
    const std::string work = dataLayout(scratch.path());
    writeFile(scratch / "data/type.pdf", oldBytes);
    const auto before = tree(scratch.path());

    ChildProcess child;
    ASSERT_TRUE(child.start({RECORD_PAGE, work, "type.pdf", "--hold"}, "/"));
    ASSERT_TRUE(child.waitForLines("recording", 1, 30000)) << child.err();

    // Mid-recording the document's file is open in the data folder, yet the
    // folder shows only the old file: the new one has no name until it is
    // complete. (cairo keeps the page until the end, so the file is empty.)
    const std::string data = fs::canonical(scratch / "data").string();
    EXPECT_EQ(openFilesIn(child.pid(), data).size(), 1u);
    EXPECT_EQ(namesIn(data), std::vector<std::string>{"type.pdf"});

    ASSERT_EQ(kill(child.pid(), signal), 0);
    // Under AddressSanitizer a segmentation fault ends in its report and
    // exit(1) instead.
    EXPECT_NE(child.waitForExit(30000), 0) << "ended by the signal, not by exiting";
    EXPECT_EQ(tree(scratch.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         testing::Values(SIGKILL, SIGINT, SIGTERM, SIGHUP, SIGSEGV),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

} // namespace
