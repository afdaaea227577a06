// The batch example as a user runs it, with no display named: a hundred
// PDFs and their contact sheet, each read back by its reader; under
// memcheck when the build has valgrind to run it with.

#include "canvasChecks.h"
#include "readDocument.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
