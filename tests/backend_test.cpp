// Every row of the format table against its backend: the page limits the
// backend states are the ones its recordings keep, a page at them saved and
// read back by the format's own reader, one past them refused; and a format
// whose row holds pages takes each page at its own size. The file side
// alone, through duoRecording; no display.

#include "duoBackend.h"
#include "duoRecording.h"
#include "readDocument.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Size {
    double width, height;
};

std::string sizeName(const Size& s) {
    return std::to_string(long(s.width)) + " x " + std::to_string(long(s.height));
}

// The pages a backend's limits allow at their edge, and those one past it.
void limitPages(const duoPageLimits& most, std::vector<Size>& taken, std::vector<Size>& refused) {
    taken.push_back({most.side, 10});
    taken.push_back({10, most.side});
    refused.push_back({most.side + 1, 10});
    refused.push_back({10, most.side + 1});
    if (std::isfinite(most.area)) {
        const double rows = std::floor(most.area / most.side);
        taken.push_back({most.side, rows});
        refused.push_back({most.side, rows + 1});
    }
}

// Pages in points are the surface's units in every format at 72 pixels an
// inch, so the limits read as sizes of points here.
TEST(Backend, EveryFormatSavesAPageAtItsLimitsAndRefusesOnePast) {
    ScratchDir scratch;
    for (const duoFormatFacts& row : duoFormats) {
        const duoBackend& backend = row.backend();
        EXPECT_EQ(&backend, &duoBackendOf(row.format));
        const duoPageLimits& most = backend.limits();
        EXPECT_GE(most.side, 1) << row.name;
        EXPECT_LE(most.side, duoCairoPageSide) << row.name << ": past cairo's reach";
        std::vector<Size> taken, refused;
        limitPages(most, taken, refused);
        const std::string path = scratch / (std::string("edge.") + row.extension);
        for (const Size& page : refused) {
            SCOPED_TRACE(std::string(row.name) + " refuses " + sizeName(page));
            duoRecording recording;
            EXPECT_NE(recording.open(path, duoPage::points(page.width, page.height)), "");
            EXPECT_FALSE(recording.isOpen());
            EXPECT_FALSE(fileExists(path));
        }
        for (const Size& page : taken) {
            SCOPED_TRACE(std::string(row.name) + " takes " + sizeName(page));
            std::remove(path.c_str());
            duoRecording recording;
            ASSERT_EQ(recording.open(path, duoPage::points(page.width, page.height)), "");
            EXPECT_EQ(recording.deviceWidth(), page.width);
            EXPECT_EQ(recording.deviceHeight(), page.height);
            const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
            recording.paintBackground(grey);
            recording.setColor(255, 0, 0, 255);
            recording.rect(2, 2, 6, 6, true);
            const bool saved = bool(recording.complete(path));
            recording.release();
            ASSERT_TRUE(saved);
            EXPECT_EQ(readerFault(path, {row.format, int(page.width), int(page.height), 1}), "");
        }
    }
}

// newPage's next size reaches the file in every format whose row says it
// holds pages, as its reader renders them.
TEST(Backend, EveryFormatThatHoldsPagesTakesEachAtItsOwnSize) {
    ScratchDir scratch;
    const Size sizes[] = {{200, 100}, {120, 300}, {50, 60}};
    for (const duoFormatFacts& row : duoFormats) {
        if (!row.holdsPages)
            continue;
        SCOPED_TRACE(row.name);
        const std::string path = scratch / (std::string("sizes.") + row.extension);
        duoRecording recording;
        ASSERT_EQ(recording.open(path, duoPage::points(sizes[0].width, sizes[0].height)), "");
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
        recording.paintBackground(grey);
        for (size_t i = 1; i < std::size(sizes); ++i) {
            const duoPage next = duoPage::points(sizes[i].width, sizes[i].height);
            recording.newPage(path, grey, &next);
            EXPECT_EQ(recording.deviceWidth(), sizes[i].width);
        }
        const bool saved = bool(recording.complete(path));
        recording.release();
        ASSERT_TRUE(saved);
        // The document's own check too: PostScript's header box encloses
        // every page, the widest and the tallest.
        EXPECT_EQ(readerFault(path, {row.format, 200, 300, int(std::size(sizes))}), "");
        const Document read = readDocument(path, row.format);
        ASSERT_TRUE(read.sound()) << read.fault;
        ASSERT_EQ(read.pages.size(), std::size(sizes));
        for (size_t i = 0; i < std::size(sizes); ++i) {
            EXPECT_EQ(read.pages[i].width, sizes[i].width) << "page " << i;
            EXPECT_EQ(read.pages[i].height, sizes[i].height) << "page " << i;
        }
    }
}

} // namespace
