// Recordings that cannot be saved, in every format: each fault must be
// reported on one line of standard error, leave the file the user already
// had exactly as it was, leave nothing behind, and never stop the screen
// from drawing, also when the recording went on to a new page.

#include "canvasChecks.h"
#include "readDocument.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "otherUser.h"
#include "process.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Everything below dir: "d" for a folder, the bytes for a file.
std::map<std::string, std::string> tree(const std::string& dir) {
    std::map<std::string, std::string> found;
    std::error_code ec;
    if (!fs::exists(dir, ec))
        return found;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        found[fs::relative(entry.path(), dir).string()] =
            entry.is_directory() ? std::string("d") : readFile(entry.path().string());
    return found;
}

// A small file system of its own, so that filling it up harms nothing else.
class Tmpfs {
  public:
    bool mount(const std::string& at, const std::string& size) {
        makeDirs(at);
        const std::string options = "size=" + size + ",mode=0755";
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            failure = std::strerror(errno);
            return false;
        }
        where = at;
        return true;
    }
    ~Tmpfs() {
        if (!where.empty())
            umount2(where.c_str(), MNT_DETACH);
    }
    std::string failure;

  private:
    std::string where;
};

// Writes until the file system refuses another byte.
bool fillUp(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::setvbuf(f, nullptr, _IONBF, 0);
    static const char block[4096] = {};
    size_t chunk = sizeof block;
    while (chunk > 0)
        if (std::fwrite(block, 1, chunk, f) != chunk)
            chunk /= 2;
    const bool full = errno == ENOSPC;
    std::fclose(f);
    return full;
}

// The recording's file, in the data folder.
std::string recordName(duoFormat format) {
    return std::string("type.") + extensionOf(format);
}

// The data folder the fault happens in, prepared under root. Returns a
// reason to skip when this machine cannot produce the fault.
struct Fault {
    const char* name;
    int reasonErrno; // what the message must name
    int lines;       // how much the failing recording draws
    std::string (*arrange)(const std::string& root, duoFormat format, Tmpfs& disk);
    bool asNonRoot; // root may write anywhere; the fault needs someone else
};

// A file the user already has: made by a recording that worked.
std::string keepPrevious(const std::string& root, duoFormat format) {
    const std::string name = recordName(format);
    WorkingDir in(dataLayout(root));
    duoCanvas canvas;
    canvas.begin(name, 100, 80, 0);
    canvas.setColor(0, 0, 255, 255);
    canvas.rect(10, 10, 30, 30);
    const Captured said = capture([&] { canvas.end(); });
    const std::string fault = documentFault(root + "/data/" + name, {format, 100, 80});
    if (said.out != std::string(duoFormatName(format)) + " Saved...\n" || !fault.empty())
        return "could not make the earlier file: " + said.err + fault;
    return "";
}

std::string noDataFolder(const std::string&, duoFormat, Tmpfs&) {
    return "";
}

std::string unwritableFolder(const std::string& root, duoFormat format, Tmpfs&) {
    const std::string data = root + "/data";
    const std::string made = keepPrevious(root, format);
    if (!made.empty())
        return made;
    chmod(data.c_str(), 0555);
    return "";
}

std::string fullDisk(const std::string& root, duoFormat format, Tmpfs& disk) {
    const std::string data = root + "/data";
    if (!disk.mount(data, "256k"))
        return "cannot mount a small tmpfs to fill up (" + disk.failure + ")";
    const std::string made = keepPrevious(root, format);
    if (!made.empty())
        return made;
    if (!fillUp(data + "/filler"))
        return "the tmpfs did not fill up";
    return "";
}

std::string targetIsFolder(const std::string& root, duoFormat format, Tmpfs&) {
    const std::string folder = root + "/data/" + recordName(format);
    makeDirs(folder);
    writeFile(folder + "/inside.txt", "still here");
    return "";
}

const Fault faults[] = {
    {"NoDataFolder", ENOENT, 1, noDataFolder, false},
    {"UnwritableFolder", EACCES, 1, unwritableFolder, true},
    // Small enough to fail only when the buffered bytes are flushed at the
    // close (a PDF, SVG or PNG; PostScript's prologue alone fills the
    // buffer), and large enough to fail in cairo's own writes mid-document
    // (PDF; the others reach the file only at the end).
    {"FullDiskAtClose", ENOSPC, 1, fullDisk, false},
    {"FullDiskMidDocument", ENOSPC, 8000, fullDisk, false},
    {"TargetIsAFolder", EISDIR, 1, targetIsFolder, false},
};

// How the recording ends: by end(), by the destructor of a canvas still
// recording, or by end() after newPage() went on to a next page (the same
// page, with one line saying so, in a one-page format) with two groups
// open, which it closes first.
enum class Ending { End, Destructor, NewPageThenEnd };

// Re-runs the current test as user nobody, from copies that user can read;
// returns a reason to skip, or "" once the child has run it (its failures
// are then this test's failures).
std::string runAsNobody() {
    const std::string cannot = cannotSwitchUser();
    if (!cannot.empty())
        return cannot;
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "cannot find this test program to re-run it";
    self[n] = '\0';
    const ReadableCopies copies(self);
    if (!copies.failure().empty())
        return copies.failure();
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    ChildProcess child;
    if (!child.start(copies.asNobody({filter}), "/"))
        return "cannot start a child process";
    const int status = child.waitForExit(hangCeilingMs);
    const std::string out = child.out();
    if (out.find("[  SKIPPED ]") != std::string::npos)
        return "the case skipped as user nobody:\n" + out;
    EXPECT_EQ(status, 0) << out << child.err();
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out << child.err();
    return "";
}

using FaultCase = std::tuple<duoFormat, Fault, Ending>;

// A fault arranged in an app's folders of its own, and the data folder as
// it was before the recording; skip says why the fault cannot be arranged
// here.
struct ArrangedFault {
    ArrangedFault(const Fault& fault, duoFormat format)
        : work(dataLayout(scratch.path(), false)),
          skip(fault.arrange(scratch.path(), format, disk)), data(scratch / "data"),
          before(skip.empty() ? tree(data) : decltype(before){}) {}

    ScratchDir scratch;
    Tmpfs disk; // after scratch: unmounted before the folder goes
    const std::string work, skip, data;
    const std::map<std::string, std::string> before;
};

// Draws lines - 1 lines through line(x0, y0, x1, y1). Scattered
// points keep the compressed page about as large as the drawing, well past
// the writer's buffer.
template <class Line> void scatterLines(int lines, Line line) {
    unsigned seed = 12345;
    for (int i = 1; i < lines; ++i) {
        seed = seed * 1103515245u + 12345u;
        line(100 + (seed >> 8) % 20000 / 100.0f, 100 + (seed >> 12) % 13000 / 100.0f,
             100 + (seed >> 4) % 20000 / 100.0f, 100 + (seed >> 16) % 13000 / 100.0f);
    }
}

class ExportFault : public testing::TestWithParam<FaultCase> {};

TEST_P(ExportFault, IsReportedAndLosesNothing) {
    const duoFormat format = std::get<0>(GetParam());
    const Fault& fault = std::get<1>(GetParam());
    const Ending ending = std::get<2>(GetParam());
    const std::string name = recordName(format);
    if (fault.asNonRoot && geteuid() == 0) {
        const std::string skip = runAsNobody();
        if (!skip.empty())
            GTEST_SKIP() << skip;
        return;
    }

    const ArrangedFault arranged(fault, format);
    if (!arranged.skip.empty())
        GTEST_SKIP() << arranged.skip;
    const std::string& data = arranged.data;
    const auto& before = arranged.before;
    WorkingDir in(arranged.work);

    ofBackground(40, 40, 40);
    ofFill();
    beginFrame();
    duoSaveResult result;
    const Captured said = capture([&] {
        duoCanvas canvas;
        canvas.begin(name, 320, 240, 0);
        canvas.setColor(255, 0, 0, 255);
        if (ending == Ending::NewPageThenEnd) {
            canvas.pushClippingGroup();
            canvas.pushClippingGroup();
        }
        canvas.rect(20, 20, 60, 60);
        if (ending == Ending::NewPageThenEnd)
            canvas.newPage();
        canvas.noFill();
        scatterLines(fault.lines,
                     [&](float x0, float y0, float x1, float y1) { canvas.line(x0, y0, x1, y1); });
        if (ending != Ending::Destructor)
            result = canvas.end();
    });

    const std::string resolvedName = "../../../data/" + name;
    const std::string failed = "duoCanvas: could not save " + resolvedName + ": " +
                               std::strerror(fault.reasonErrno) + "\n";
    std::string onePage;
    if (ending == Ending::NewPageThenEnd && !duoFormatHasPages(format))
        onePage = "duoCanvas: newPage(): the " + std::string(duoFormatName(format)) + " file " +
                  resolvedName + " holds one page; drawing goes on on the same page\n";
    EXPECT_EQ(said.out, "") << "a recording that failed must not claim it was saved";
    EXPECT_EQ(said.err, onePage + failed);
    if (ending != Ending::Destructor) {
        // What the program learns is what the line says.
        EXPECT_FALSE(result);
        EXPECT_EQ(result.path, resolvedName);
        EXPECT_EQ(result.reason, std::strerror(fault.reasonErrno));
    }
    EXPECT_EQ(tree(data), before) << "the earlier file changed or a temporary was left";
    EXPECT_FALSE(fs::exists(arranged.scratch / "app/Contents/data"));

    // The screen got the drawing and goes on drawing after the failure.
    EXPECT_EQ(captureFrame().at(50, 50) & 0xffffff, 0xff0000u);
    duoCanvas after;
    after.fill();
    after.setColor(0, 255, 0, 255);
    after.rect(200, 20, 40, 40);
    const Image frame = captureFrame();
    EXPECT_EQ(frame.at(220, 40) & 0xffffff, 0x00ff00u);
    EXPECT_EQ(frame.at(50, 50) & 0xffffff, 0xff0000u);
}

std::string caseName(const testing::TestParamInfo<FaultCase>& info) {
    const char* endings[] = {"_End", "_Destructor", "_NewPageThenEnd"};
    return std::string(duoFormatName(std::get<0>(info.param))) + "_" +
           std::get<1>(info.param).name + endings[static_cast<int>(std::get<2>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Faults, ExportFault,
                         testing::Combine(testing::ValuesIn(allFormats), testing::ValuesIn(faults),
                                          testing::Values(Ending::End, Ending::Destructor,
                                                          Ending::NewPageThenEnd)),
                         caseName);

// The same faults met by a duoRecorder of the kit's drawing: end() says
// why, in its result as on its line, and the earlier file stays.
class RecorderFault : public testing::TestWithParam<std::tuple<duoFormat, Fault>> {};

TEST_P(RecorderFault, EndSaysWhyAndLosesNothing) {
    const duoFormat format = std::get<0>(GetParam());
    const Fault& fault = std::get<1>(GetParam());
    const std::string name = recordName(format);
    if (fault.asNonRoot && geteuid() == 0) {
        const std::string skip = runAsNobody();
        if (!skip.empty())
            GTEST_SKIP() << skip;
        return;
    }

    const ArrangedFault arranged(fault, format);
    if (!arranged.skip.empty())
        GTEST_SKIP() << arranged.skip;
    const std::string& data = arranged.data;
    const auto& before = arranged.before;
    WorkingDir in(arranged.work);

    ofBackground(40, 40, 40);
    ofFill();
    beginFrame();
    duoSaveResult result;
    const Captured said = capture([&] {
        duoRecorder recorder;
        recorder.begin(name, duoPage::points(320, 240));
        ofSetColor(255, 0, 0);
        ofDrawRectangle(20, 20, 60, 60);
        scatterLines(fault.lines,
                     [](float x0, float y0, float x1, float y1) { ofDrawLine(x0, y0, x1, y1); });
        result = recorder.end();
        EXPECT_FALSE(recorder.isRecording());
    });

    const std::string resolvedName = "../../../data/" + name;
    EXPECT_FALSE(result);
    EXPECT_EQ(result.path, resolvedName);
    EXPECT_EQ(result.reason, std::strerror(fault.reasonErrno));
    EXPECT_EQ(said.out, "") << "a recording that failed must not claim it was saved";
    EXPECT_EQ(said.err, "duoCanvas: could not save " + resolvedName + ": " + result.reason + "\n");
    EXPECT_EQ(tree(data), before) << "the earlier file changed or a temporary was left";
    EXPECT_EQ(captureFrame().at(50, 50) & 0xffffff, 0xff0000u) << "the window drew on";
}

std::string recorderCaseName(const testing::TestParamInfo<std::tuple<duoFormat, Fault>>& info) {
    return std::string(duoFormatName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Faults, RecorderFault,
                         testing::Combine(testing::ValuesIn(allFormats), testing::ValuesIn(faults)),
                         recorderCaseName);

} // namespace

namespace {

// cairo writes each PostScript page to a scratch file of its own in the
// system's temporary folder before copying it into the document. Here that
// folder is a full file system: for every call of tmpfile(), so that the
// recording sees there is no room, or for cairo's alone (the first call,
// made as the surface is created), so that only the finished document can
// show what was lost. Drawing with alpha makes images, whose compressed
// data is where cairo 1.16 aborts when its scratch file fails under it.
struct ScratchCase {
    const char* name;
    duoFormat format;
    bool cairosCallOnly;
    bool alpha;
    int pages;
    const char* reason; // what the line says after the file's name
};

const char* const noRoom = "the temporary folder has 0 bytes free for cairo's scratch file";
const char* const lostInScratch = "error creating or writing to a temporary file";

const ScratchCase scratchCases[] = {
    {"PS_Opaque", duoFormat::ps, false, false, 1, noRoom},
    {"EPS_Opaque", duoFormat::eps, false, false, 1, noRoom},
    {"PS_Alpha", duoFormat::ps, false, true, 1, noRoom},
    {"EPS_Alpha", duoFormat::eps, false, true, 1, noRoom},
    {"PS_AlphaOnThreePages", duoFormat::ps, false, true, 3, noRoom},
    {"PS_OpaqueCairosScratchOnly", duoFormat::ps, true, false, 1, lostInScratch},
    {"EPS_OpaqueCairosScratchOnly", duoFormat::eps, true, false, 1, lostInScratch},
    {"PS_OpaqueOnThreePagesCairosScratchOnly", duoFormat::ps, true, false, 3, lostInScratch},
};

void PrintTo(const ScratchCase& c, std::ostream* os) {
    *os << c.name;
}

class FullScratch : public testing::TestWithParam<ScratchCase> {};

// In the child, with the shim preloaded: the recording itself.
void recordOnFullScratch(const ScratchCase& c, const std::string& work) {
    const std::string name = recordName(c.format);
    WorkingDir in(work);
    const Captured said = capture([&] {
        duoCanvas canvas;
        canvas.begin(name, 320, 240, 0);
        for (int page = 0; page < c.pages; ++page) {
            if (page > 0)
                canvas.newPage();
            canvas.setColor(255, 0, 0, c.alpha ? 128 : 255);
            // Many overlapping squares with alpha: many images, more
            // compressed data than a stdio buffer holds.
            for (int i = 0; i < (c.alpha ? 300 : 1); ++i)
                canvas.rect(i % 300, i % 200, 10, 10);
        }
        canvas.end();
    });
    EXPECT_EQ(said.out, "") << "a recording that failed must not claim it was saved";
    const std::string line = "duoCanvas: could not save ../../../data/" + name + ": " + c.reason;
    EXPECT_EQ(said.err.compare(0, line.size(), line), 0) << said.err;
    EXPECT_EQ(linesOf(said.err).size(), 1u) << said.err;
}

TEST_P(FullScratch, IsReportedAndKeepsTheOldFile) {
    const ScratchCase& c = GetParam();
    if (const char* work = std::getenv("FULL_SCRATCH_WORK")) {
        recordOnFullScratch(c, work);
        return;
    }
    ScratchDir scratch;
    Tmpfs disk; // after scratch: unmounted before the folder goes
    const std::string work = dataLayout(scratch.path());
    const std::string made = keepPrevious(scratch.path(), c.format);
    ASSERT_EQ(made, "");
    if (!disk.mount(scratch / "tmp", "64k"))
        GTEST_SKIP() << "cannot mount a small tmpfs to fill up (" << disk.failure << ")";
    ASSERT_TRUE(fillUp(scratch / "tmp/filler"));
    const auto before = tree(scratch / "data");

    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    // After the shim, what the suite preloads already (the sanitized run's
    // module keeper).
    const char* preloaded = std::getenv("LD_PRELOAD");
    std::vector<std::string> environment = {
        std::string("LD_PRELOAD=") + SCRATCH_SHIM + (preloaded ? std::string(":") + preloaded : ""),
        "SCRATCH_SHIM_DIR=" + scratch / "tmp", "FULL_SCRATCH_WORK=" + work};
    if (c.cairosCallOnly)
        environment.push_back("SCRATCH_SHIM_CALLS=1");
    ChildProcess child;
    ASSERT_TRUE(child.start(
        {self, std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name()}, "/",
        environment));
    const int status = child.waitForExit(hangCeilingMs);
    EXPECT_EQ(status, 0) << "the child aborted or failed:\n" << child.out() << child.err();
    EXPECT_NE(child.out().find("[  PASSED  ] 1 test"), std::string::npos)
        << child.out() << child.err();
    EXPECT_EQ(tree(scratch / "data"), before) << "the earlier file changed or a temporary was left";
}

INSTANTIATE_TEST_SUITE_P(Scratch, FullScratch, testing::ValuesIn(scratchCases),
                         [](const testing::TestParamInfo<ScratchCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
