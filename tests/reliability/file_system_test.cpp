// The file system as users have it, in every format: a recording saved
// through links, over files of other modes and owners, under the longest
// names, and ended by a signal, also after many pages. Each recording runs
// in a program of its own (record_page), as this user or as user nobody,
// and is judged from outside: what it printed and what the folders hold
// afterwards.

#include "canvasChecks.h"
#include "readDocument.h"
#include "otherUser.h"
#include "process.h"
#include "scratch.h"
#include "xdotool.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char oldBytes[] = "the file the user already had";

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

// Names in the table have no extension: each case runs once for every
// format, with the format's own (ext, ".svg" say) added to each.
struct FsCase {
    const char* name;
    Who who;
    const char* record; // the name given to begin, less the extension
    void (*arrange)(const std::string& root, const std::string& ext); // before the recording
    const char* savedAt; // below root, less the extension; nullptr: data/record, unless refused
    int refusedWith;     // the errno named when refused, else 0
    void (*check)(const std::string& root, const std::string& ext); // afterwards, beyond the tree
};

void mkdirs(const std::string& root, std::initializer_list<const char*> dirs) {
    for (const char* d : dirs)
        makeDirs(root + "/" + d);
}

// The data folder and the old file in it given to nobody, so that only
// the file's own mode and owner can refuse.
void giveToNobody(const std::string& root, const std::string& file) {
    chown((root + "/data").c_str(), nobodyId, nobodyId);
    chown((root + "/data/" + file).c_str(), nobodyId, nobodyId);
}

// The longest name a file system takes.
const std::string longest = std::string(255, 'n');

const FsCase fsCases[] = {
    {"LinkChainToAFileInAnotherFolder", Who::Me, "link",
     [](const std::string& root, const std::string& ext) {
         mkdirs(root, {"elsewhere"});
         writeFile(root + "/elsewhere/real" + ext, oldBytes);
         symlink(("mid" + ext).c_str(), (root + "/data/link" + ext).c_str());
         symlink((root + "/elsewhere/real" + ext).c_str(), (root + "/data/mid" + ext).c_str());
     },
     "elsewhere/real", 0, nullptr},
    {"DanglingLink", Who::Me, "link",
     [](const std::string& root, const std::string& ext) {
         mkdirs(root, {"data/other"});
         symlink(("other/new" + ext).c_str(), (root + "/data/link" + ext).c_str());
     },
     "data/other/new", 0, nullptr},
    {"LinkToAFolder", Who::Me, "link",
     [](const std::string& root, const std::string& ext) {
         mkdirs(root, {"data/other"});
         writeFile(root + "/data/other/inside.txt", "still here");
         symlink("other", (root + "/data/link" + ext).c_str());
     },
     nullptr, EISDIR, nullptr},
    {"PrivateFileStaysPrivate", Who::Me, "type",
     [](const std::string& root, const std::string& ext) {
         writeFile(root + "/data/type" + ext, oldBytes);
         chmod((root + "/data/type" + ext).c_str(), 0600);
     },
     "data/type", 0,
     [](const std::string& root, const std::string& ext) {
         EXPECT_EQ(statOf(root + "/data/type" + ext).st_mode & 07777, 0600u);
     }},
    {"ReadOnlyFileIsRefused", Who::NotRoot, "type",
     [](const std::string& root, const std::string& ext) {
         writeFile(root + "/data/type" + ext, oldBytes);
         chmod((root + "/data/type" + ext).c_str(), 0444);
         giveToNobody(root, "type" + ext);
     },
     nullptr, EACCES, nullptr},
    {"ReadOnlyFileReplacedByRootKeepsItsMode", Who::Root, "type",
     [](const std::string& root, const std::string& ext) {
         writeFile(root + "/data/type" + ext, oldBytes);
         chmod((root + "/data/type" + ext).c_str(), 0444);
     },
     "data/type", 0,
     [](const std::string& root, const std::string& ext) {
         EXPECT_EQ(statOf(root + "/data/type" + ext).st_mode & 07777, 0444u);
     }},
    {"FileOfAnotherUserKeepsOwnerGroupAndMode", Who::Root, "type",
     [](const std::string& root, const std::string& ext) {
         writeFile(root + "/data/type" + ext, oldBytes);
         chmod((root + "/data/type" + ext).c_str(), 0640);
         chown((root + "/data/type" + ext).c_str(), nobodyId, nobodyId);
     },
     "data/type", 0,
     [](const std::string& root, const std::string& ext) {
         const struct stat st = statOf(root + "/data/type" + ext);
         EXPECT_EQ(st.st_uid, nobodyId);
         EXPECT_EQ(st.st_gid, nobodyId);
         EXPECT_EQ(st.st_mode & 07777, 0640u);
     }},
    {"FileOfAnotherUserIsRefused", Who::NotRoot, "type",
     [](const std::string& root, const std::string& ext) {
         // In a folder nobody may write, a file nobody may not.
         writeFile(root + "/data/type" + ext, oldBytes);
         chmod((root + "/data/type" + ext).c_str(), 0644);
         chown((root + "/data").c_str(), nobodyId, nobodyId);
     },
     nullptr, EACCES, nullptr},
    // Cut to leave room for the extension: 255 bytes in all.
    {"NameOf255Bytes", Who::Me, nullptr, [](const std::string&, const std::string&) {}, nullptr, 0,
     nullptr},
};

std::string recordOf(const FsCase& c, const std::string& ext) {
    return c.record ? c.record + ext : longest.substr(0, 255 - ext.size()) + ext;
}

std::string savedPath(const FsCase& c, const std::string& ext) {
    if (c.savedAt)
        return c.savedAt + ext;
    return c.refusedWith == 0 ? "data/" + recordOf(c, ext) : "";
}

// What a saved recording must print and be: record_page draws one page of
// 320 x 240, or as many as asked.
void expectSaved(duoFormat format, const std::string& path, const std::string& out,
                 const std::string& err, int pages = 1) {
    EXPECT_EQ(out, std::string(duoFormatName(format)) + " Saved...\n") << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(readerFault(path, {format, 320, 240, pages}), "");
}

std::string dotExtension(duoFormat format) {
    return std::string(".") + extensionOf(format);
}

using FsFormatCase = std::tuple<duoFormat, FsCase>;

class FileSystem : public testing::TestWithParam<FsFormatCase> {};

TEST_P(FileSystem, SavesThroughOrRefusesAsWritingInPlaceWould) {
    const duoFormat format = std::get<0>(GetParam());
    const FsCase& c = std::get<1>(GetParam());
    const std::string ext = dotExtension(format);
    const std::string record = recordOf(c, ext);
    const bool root = geteuid() == 0;
    if (c.who == Who::Root && !root)
        GTEST_SKIP() << "needs root";
    const bool asNobody = c.who == Who::NotRoot && root;
    if (asNobody && !cannotSwitchUser().empty())
        GTEST_SKIP() << cannotSwitchUser();

    ScratchDir scratch;
    chmod(scratch.path().c_str(), 0755);
    const std::string work = dataLayout(scratch.path());
    c.arrange(scratch.path(), ext);
    const auto before = tree(scratch.path());

    std::unique_ptr<ReadableCopies> copies;
    std::vector<std::string> argv = {RECORD_PAGE, work, record};
    if (asNobody) {
        copies = std::make_unique<ReadableCopies>(RECORD_PAGE);
        ASSERT_EQ(copies->failure(), "");
        argv = copies->asNobody({work, record});
    }
    const mode_t umaskWas = umask(022);
    ChildProcess child;
    ASSERT_TRUE(child.start(argv, "/"));
    const int status = child.waitForExit(hangCeilingMs);
    umask(umaskWas);
    EXPECT_EQ(status, 0) << child.err();

    auto after = tree(scratch.path());
    const std::string saved = savedPath(c, ext);
    if (!saved.empty()) {
        expectSaved(format, scratch / saved, child.out(), child.err());
        ASSERT_EQ(after.count(saved), 1u) << "nothing at " << saved;
        after.erase(saved);
        auto expected = before;
        expected.erase(saved);
        EXPECT_EQ(after, expected) << "more changed than " << saved;
    } else {
        EXPECT_EQ(child.out(), "");
        EXPECT_EQ(child.err(), "duoCanvas: could not save ../../../data/" + record + ": " +
                                   std::strerror(c.refusedWith) + "\n");
        EXPECT_EQ(after, before) << "a refused recording changed something";
    }
    if (c.check)
        c.check(scratch.path(), ext);
}

std::string formatCaseName(duoFormat format, const char* name) {
    return std::string(duoFormatName(format)) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileSystem, testing::Combine(testing::ValuesIn(allFormats), testing::ValuesIn(fsCases)),
    [](const testing::TestParamInfo<FsFormatCase>& info) {
        return formatCaseName(std::get<0>(info.param), std::get<1>(info.param).name);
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

class FileSystemPaths : public testing::TestWithParam<duoFormat> {};

TEST_P(FileSystemPaths, APathOneByteShortOfPathMaxIsSaved) {
    const duoFormat format = GetParam();
    const std::string ext = dotExtension(format);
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
        relative + std::string(PATH_MAX - 1 - prefix.size() - relative.size() - ext.size(), 'n') +
        ext;
    ASSERT_EQ(prefix.size() + name.size(), static_cast<size_t>(PATH_MAX - 1));

    ChildProcess child;
    ASSERT_TRUE(child.start({RECORD_PAGE, work, name}, "/"));
    EXPECT_EQ(child.waitForExit(hangCeilingMs), 0) << child.err();
    WorkingDir in(work);
    expectSaved(format, prefix + name, child.out(), child.err());
    EXPECT_EQ(namesIn(prefix + relative), std::vector<std::string>{name.substr(relative.size())});
}

INSTANTIATE_TEST_SUITE_P(Formats, FileSystemPaths, testing::ValuesIn(allFormats),
                         [](const testing::TestParamInfo<duoFormat>& info) {
                             return std::string(duoFormatName(info.param));
                         });

// A recording ended by a signal while its document was being written.
using SignalCase = std::tuple<duoFormat, int>;

class EndedBySignal : public testing::TestWithParam<SignalCase> {};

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

// Bytes of the regular files pid has open in dir.
long long openBytesIn(pid_t pid, const std::string& dir) {
    long long bytes = 0;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const std::string& fd : namesIn(fds)) {
        std::error_code ec;
        const std::string target = fs::read_symlink(fds + "/" + fd, ec).string();
        struct stat st;
        if (!ec && target.compare(0, dir.size() + 1, dir + "/") == 0 &&
            stat((fds + "/" + fd).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            bytes += st.st_size;
    }
    return bytes;
}

// Records pages into type.EXT, where an old file is, and ends the
// recording by signal while it is held open; returns how many bytes of the
// new document had reached its file by then.
long long endBySignal(duoFormat format, int signal, int pages) {
    const std::string name = std::string("type.") + extensionOf(format);
    ScratchDir scratch;
    const std::string work = dataLayout(scratch.path());
    writeFile(scratch / ("data/" + name), oldBytes);
    const auto before = tree(scratch.path());

    ChildProcess child;
    EXPECT_TRUE(child.start({RECORD_PAGE, work, name, std::to_string(pages), "--hold"}, "/"));
    if (!child.waitForLines("recording", 1, hangCeilingMs)) {
        ADD_FAILURE() << child.err();
        return -1;
    }

    // Mid-recording the document's file is open in the data folder, yet the
    // folder shows only the old file: the new one has no name until it is
    // complete.
    const std::string data = fs::canonical(scratch / "data").string();
    EXPECT_EQ(openFilesIn(child.pid(), data).size(), 1u);
    EXPECT_EQ(namesIn(data), std::vector<std::string>{name});
    const long long written = openBytesIn(child.pid(), data);

    EXPECT_EQ(kill(child.pid(), signal), 0);
    // Under AddressSanitizer a segmentation fault ends in its report and
    // exit(1) instead.
    EXPECT_NE(child.waitForExit(hangCeilingMs), 0) << "ended by the signal, not by exiting";
    EXPECT_EQ(tree(scratch.path()), before);
    return written;
}

TEST_P(EndedBySignal, LeavesNothingAndKeepsTheOldFile) {
    endBySignal(std::get<0>(GetParam()), std::get<1>(GetParam()), 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         testing::Combine(testing::ValuesIn(allFormats),
                                          testing::Values(SIGKILL, SIGINT, SIGTERM, SIGHUP,
                                                          SIGSEGV)),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                             return formatCaseName(std::get<0>(info.param),
                                                   sigabbrev_np(std::get<1>(info.param)));
                         });

// A recording never ended, the process ending some other way. It once
// ended in silence: saved at a return from main, lost at exit() or
// quick_exit() with nothing said. abort() runs no handler at all: its
// recording is lost in silence, the old file kept.
struct LeftOpenCase {
    const char* name;
    const char* way;        // record_page's ending
    bool folderThere;       // a folder stands where the file is to go: it cannot be saved
    bool saved;             // the new file replaced the old one
    bool exitsZero;         // the process's status is 0
    const char* err;        // standard error, after "duoCanvas: "; the name is type.EXT
    bool exitDraws = false; // the app's exit() drew a red square at (240, 20, 60, 60)
};

const LeftOpenCase leftOpenCases[] = {
    {"Return", "--return", false, true, true, ""},
    {"Exit", "--exit", false, true, true, ""},
    {"ExitUnsavable", "--exit", true, false, true,
     "could not save ../../../data/type.EXT: Is a directory\n"},
    {"QuickExit", "--quick_exit", false, false, true,
     "the recording of ../../../data/type.EXT was never ended; quick_exit() left it unsaved and "
     "the file as it was\n"},
    {"Abort", "--abort", false, false, false, nullptr},
    {"OfExitInDraw", "--ofExit", false, true, true, ""},
    {"OfExitInDrawEnded", "--ofExitEnded", false, true, true, ""},
    {"ExitInDraw", "--exitInDraw", false, true, true, ""},
    // The kit's teardown, the app's exit() first, comes before what is
    // left open is saved: a recording exit() draws into holds its drawing,
    // one exit() ends is ended there, once.
    {"OfExitThenDrawnInExit", "--drawInExit", false, true, true, "", true},
    {"OfExitThenEndedInExit", "--endInExit", false, true, true, "", true},
};

// The program that records: the canvas's (record_page) or a duoRecorder of
// the kit's own drawing (record_kit), left open the same ways.
struct Recorder {
    const char* name;
    const char* program;
};
const Recorder recorders[] = {{"", RECORD_PAGE}, {"_Kit", RECORD_KIT}};

// The red square record_page's and record_kit's exit() draw.
void expectExitsDrawing(duoFormat format, const std::string& path) {
    const Document document = readDocument(path, format);
    ASSERT_EQ(document.pages.size(), 1u) << document.fault;
    EXPECT_EQ(document.pages[0].at(270, 50) & 0xffffff, 0xff0000u)
        << "exit()'s drawing is not in the file";
}

using LeftOpenFormatCase = std::tuple<duoFormat, LeftOpenCase, Recorder>;

class LeftOpen : public testing::TestWithParam<LeftOpenFormatCase> {};

TEST_P(LeftOpen, SaysWhatBecameOfTheRecording) {
    const duoFormat format = std::get<0>(GetParam());
    const LeftOpenCase& c = std::get<1>(GetParam());
    const Recorder& recorder = std::get<2>(GetParam());
    const std::string name = std::string("type.") + extensionOf(format);
    ScratchDir scratch;
    const std::string work = dataLayout(scratch.path());
    const std::string target = scratch / ("data/" + name);
    if (c.folderThere)
        makeDirs(target);
    else
        writeFile(target, oldBytes);
    const auto before = tree(scratch.path());

    ChildProcess child;
    ASSERT_TRUE(child.start({recorder.program, work, name, "1", c.way}, "/"));
    const int status = child.waitForExit(hangCeilingMs);
    if (c.exitsZero)
        EXPECT_EQ(status, 0) << child.err();
    else
        EXPECT_NE(status, 0);
    if (c.saved) {
        expectSaved(format, target, child.out(), child.err());
        if (c.exitDraws)
            expectExitsDrawing(format, target);
    } else {
        EXPECT_EQ(child.out(), "");
        EXPECT_EQ(tree(scratch.path()), before);
        if (c.err != nullptr) {
            std::string err = std::string("duoCanvas: ") + c.err;
            err.replace(err.find("type.EXT"), 8, name);
            EXPECT_EQ(child.err(), err);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, LeftOpen,
                         testing::Combine(testing::ValuesIn(allFormats),
                                          testing::ValuesIn(leftOpenCases),
                                          testing::ValuesIn(recorders)),
                         [](const testing::TestParamInfo<LeftOpenFormatCase>& info) {
                             return formatCaseName(std::get<0>(info.param),
                                                   std::get<1>(info.param).name) +
                                    std::get<2>(info.param).name;
                         });

// Destroys another client's window, as a desktop tool may, from a
// connection of the test's own.
bool destroyWindow(const std::string& window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XDestroyWindow(display, Window(std::stoul(window)));
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

// A window lost to another client, its connection killed (xdotool
// windowkill, as xkill does) or the window destroyed, ends the program as
// Escape does: exit() runs and draws into the recording left open, which
// is then saved, and the status is 0. The toolkit left alone died of
// SIGPIPE or exited with status 1 before exit() ran once its connection
// was killed, and spun for ever once its window was destroyed, so each
// program loses its window at several points of its loop.
TEST(WindowLost, EndsAsEscapeDoesAndSavesWhatIsOpen) {
    const struct {
        const char* name;
        std::function<bool(const std::string&)> lose;
    } ways[] = {
        {"connection killed",
         [](const std::string& window) { return xdotool("windowkill " + window).status == 0; }},
        {"window destroyed", destroyWindow},
    };
    for (const auto& way : ways)
        for (const Recorder& recorder : recorders)
            for (int run = 0; run < 3; ++run) {
                SCOPED_TRACE(std::string(way.name) + ", " + recorder.program + ", run " +
                             std::to_string(run));
                ScratchDir scratch;
                const std::string work = dataLayout(scratch.path());
                const std::string target = scratch / "data/type.pdf";
                ChildProcess child;
                const std::string window = startWithWindow(
                    child, {recorder.program, work, "type.pdf", "1", "--untilClosed"}, "/");
                ASSERT_FALSE(window.empty()) << child.err();
                ASSERT_TRUE(child.waitForLines("recording", 1, hangCeilingMs)) << child.err();
                // Frames go on meanwhile: the loss meets the loop wherever it is.
                usleep(useconds_t(run) * 40000);
                EXPECT_TRUE(way.lose(window));
                EXPECT_EQ(child.waitForExit(hangCeilingMs), 0) << child.err();
                EXPECT_EQ(child.out(), "recording\nPDF Saved...\n") << child.err();
                EXPECT_EQ(readerFault(target, {duoFormat::pdf, 320, 240, 1}), "");
                expectExitsDrawing(duoFormat::pdf, target);
            }
}

// Fifty pages of a PDF or PostScript recording, each begun by newPage.
class ManyPages : public testing::TestWithParam<duoFormat> {};

TEST_P(ManyPages, KilledMidRecordingLeaveNothingAndKeepTheOldFile) {
    const duoFormat format = GetParam();
    const long long written = endBySignal(format, SIGKILL, 50);
    // A PDF has written the pages before the last to its file by then
    // (PostScript, to cairo's own temporary file, unlinked from the start).
    if (format == duoFormat::pdf) {
        EXPECT_GT(written, 20000);
    }
}

TEST_P(ManyPages, AreSavedWholeWhenTheRecordingEnds) {
    const duoFormat format = GetParam();
    const std::string name = std::string("type.") + extensionOf(format);
    ScratchDir scratch;
    const std::string work = dataLayout(scratch.path());
    ChildProcess child;
    ASSERT_TRUE(child.start({RECORD_PAGE, work, name, "50"}, "/"));
    EXPECT_EQ(child.waitForExit(hangCeilingMs), 0) << child.err();
    expectSaved(format, scratch / ("data/" + name), child.out(), child.err(), 50);
}

INSTANTIATE_TEST_SUITE_P(Formats, ManyPages, testing::Values(duoFormat::pdf, duoFormat::ps),
                         [](const testing::TestParamInfo<duoFormat>& info) {
                             return std::string(duoFormatName(info.param));
                         });

} // namespace
