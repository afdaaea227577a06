// The batch example as a user runs it, with no display named: a hundred
// PDFs and their contact sheet, each read back by its reader; under
// memcheck when the build has valgrind to run it with.

#include "canvasChecks.h"
#include "process.h"
#include "readDocument.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int seeds = 100;
const int pageSize = 400;
const int cellSize = 80;

TEST(BatchExample, WritesEverySeedAndASheetOfThemWithNoDisplay) {
    ASSERT_EQ(std::getenv("DISPLAY") == nullptr ? "" : std::getenv("DISPLAY"), std::string());
    ScratchDir scratch;
    const std::string out = scratch / "out";
    std::string command = BATCH_PROGRAM " '" + out + "' >'" + scratch.path() + "/log' 2>&1";
#ifdef VALGRIND_PROGRAM
    command = VALGRIND_PROGRAM " -q --error-exitcode=99 --leak-check=full "
                               "--show-leak-kinds=definite --errors-for-leak-kinds=definite "
                               "--suppressions=" VALGRIND_SUPPRESSIONS " " +
              command;
#endif
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ":\n"
                                                               << readFile(scratch / "log");

    for (int seed = 0; seed < seeds; ++seed) {
        char name[32];
        std::snprintf(name, sizeof name, "/seed-%03d.pdf", seed);
        ExpectedDocument expected;
        expected.width = expected.height = pageSize;
        ASSERT_EQ(readerFault(out + name, expected), "") << name;
    }
    int width = 0, height = 0;
    std::vector<uint32_t> sheet;
    ASSERT_EQ(decodePng(out + "/contact-sheet.png", width, height, sheet), "");
    EXPECT_EQ(width, 10 * cellSize);
    EXPECT_EQ(height, 10 * cellSize);

    // Each cell is its seed's page made small: the corner shows the page's
    // own background colour, which differs from seed to seed.
    for (int seed : {0, 7, 55, 99}) {
        char name[32];
        std::snprintf(name, sizeof name, "/seed-%03d.pdf", seed);
        const Image page = onlyPage(readDocument(out + name, duoFormat::pdf));
        ASSERT_FALSE(page.empty());
        const uint32_t want = page.at(pageSize - 10, 50);
        const int x = seed % 10 * cellSize + cellSize - 2, y = seed / 10 * cellSize + 10;
        const uint32_t got = sheet[static_cast<size_t>(y) * width + x];
        EXPECT_TRUE(looksLike(got, {red(want), green(want), blue(want)}, 3))
            << "seed " << seed << ": " << describe(got) << " against " << describe(want);
    }
}

} // namespace

namespace {

// What the program says and how it exits, for arguments it must not take
// as a folder or a count, and for files it could not write.
struct BatchRun {
    int status = -1;
    std::string out, err;
};

BatchRun runBatch(const std::string& arguments, const ScratchDir& scratch) {
    const std::string command =
        "cd '" + scratch.path() + "' && " BATCH_PROGRAM " " + arguments + " >out 2>err";
    const int status = std::system(command.c_str());
    BatchRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(scratch / "out");
    run.err = readFile(scratch / "err");
    return run;
}

TEST(BatchExample, RefusesArgumentsItCannotTakeWithItsUsage) {
    const struct {
        const char* arguments;
        const char* said; // the line before the usage
    } cases[] = {
        {"--frobnicate", "batch: unknown option --frobnicate\n"},
        {"''", "batch: an empty folder name\n"},
        {"out abc", "batch: the count must be a whole number from 1 to 4000, not \"abc\"\n"},
        {"out 0", "batch: the count must be a whole number from 1 to 4000, not \"0\"\n"},
        {"out -3", "batch: the count must be a whole number from 1 to 4000, not \"-3\"\n"},
        {"out 12x", "batch: the count must be a whole number from 1 to 4000, not \"12x\"\n"},
        {"out 4001", "batch: the count must be a whole number from 1 to 4000, not \"4001\"\n"},
        {"out 99999999999999999999",
         "batch: the count must be a whole number from 1 to 4000, not \"99999999999999999999\"\n"},
        {"out 3 more", "batch: too many arguments\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        ScratchDir scratch;
        const BatchRun run = runBatch(c.arguments, scratch);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.compare(0, std::strlen(c.said), c.said), 0) << run.err;
        EXPECT_NE(run.err.find("usage: batch [FOLDER [COUNT]]\n"), std::string::npos) << run.err;
        EXPECT_FALSE(fileExists(scratch / "out/seed-000.pdf"));
        EXPECT_FALSE(fileExists(scratch / "batch"));
    }
    ScratchDir scratch;
    const BatchRun help = runBatch("--help", scratch);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.compare(0, 29, "usage: batch [FOLDER [COUNT]]"), 0) << help.out;
    EXPECT_EQ(help.err, "");
    EXPECT_FALSE(fileExists(scratch / "--help"));
}

TEST(BatchExample, ExitsWithAFailureWhenAFileCouldNotBeWritten) {
    ScratchDir scratch;
    // The folder would be inside a file: no file can be made there.
    ASSERT_TRUE(writeFile(scratch / "plain", "a file"));
    const BatchRun run = runBatch("plain/out 3", scratch);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 5u) << run.err;
    EXPECT_EQ(lines[0], "duoCanvas: could not save plain/out/seed-000.pdf: Not a directory");
    EXPECT_EQ(lines[3], "duoCanvas: could not save plain/out/contact-sheet.png: Not a directory");
    EXPECT_EQ(lines[4], "batch: 4 of 4 files could not be written");
}

} // namespace
