// Which document a file name asks for: by its extension, in any case, and
// a PDF for every other name; and what the recording says it saved. The
// file side alone: no display, no kit.

#include "duoFormat.h"
#include "duoRecording.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

TEST(Format, TheExtensionInAnyCaseChoosesAndEveryOtherNameIsAPdf) {
    const struct {
        const char* name;
        duoFormat format;
    } cases[] = {
        {"frame.svg", duoFormat::svg},
        {"FRAME.SVG", duoFormat::svg},
        {"../../../data/a.Svg", duoFormat::svg},
        {"print.ps", duoFormat::ps},
        {"print.PS", duoFormat::ps},
        {"print.eps", duoFormat::eps}, // not taken for ".ps"
        {"print.EpS", duoFormat::eps},
        {"web.png", duoFormat::png},
        {"/tmp/web.PNG", duoFormat::png},
        {".svg", duoFormat::svg}, // a hidden file of that extension
        {"type.pdf", duoFormat::pdf},
        {"type.PDF", duoFormat::pdf},
        {"type", duoFormat::pdf},
        {"frame.svg.pdf", duoFormat::pdf}, // only the last extension counts
        {"frame.pdf.svg", duoFormat::svg},
        {"frame.svgz", duoFormat::pdf},
        {"frame.jpg", duoFormat::pdf},
        {"framesvg", duoFormat::pdf}, // no dot, no extension
        {"framEps", duoFormat::pdf},
        {"svg", duoFormat::pdf},
        {"", duoFormat::pdf},
        {"dir.svg/", duoFormat::pdf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(duoFormatForName(c.name), c.format);
    }
}

// The file's own first line, which names what it is ("%PDF-1.5",
// "%!PS-Adobe-3.0 EPSF-3.0", "\x89PNG"); for XML, the root's.
std::string headOf(const std::string& bytes) {
    size_t start = 0;
    if (bytes.compare(0, 5, "<?xml") == 0)
        start = bytes.find('\n') + 1;
    return bytes.substr(start, bytes.find('\n', start) - start);
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A recording named by a format's extension prints "<word> Saved...", and
// the word is what the file says it is: the longest of the formats' words
// in its first line (so an EPS is not taken for PostScript), each word its
// own.
TEST(Format, TheSavedWordNamesWhatTheExtensionRecorded) {
    std::set<std::string> words;
    for (const duoFormatFacts& row : duoFormats)
        words.insert(row.name);
    EXPECT_EQ(words.size(), duoFormats.size());

    ScratchDir scratch;
    for (const duoFormatFacts& row : duoFormats) {
        SCOPED_TRACE(row.name);
        const std::string path = scratch / (std::string("type.") + upper(row.extension));
        duoRecording recording;
        ASSERT_EQ(recording.open(path, duoPage::points(60, 40)), "");
        recording.setColor(255, 0, 0, 255);
        recording.rect(10, 10, 20, 20, true);
        testing::internal::CaptureStdout();
        const bool saved = bool(recording.save(path));
        const std::string out = testing::internal::GetCapturedStdout();
        recording.release();
        ASSERT_TRUE(saved);
        EXPECT_EQ(out, std::string(row.name) + " Saved...\n");

        const std::string head = upper(headOf(readFile(path)));
        std::string named;
        for (const std::string& word : words)
            if (head.find(word) != std::string::npos && word.size() > named.size())
                named = word;
        EXPECT_EQ(named, row.name) << head;
    }
}

} // namespace
