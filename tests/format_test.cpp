// Which document a file name asks for: by its extension, in any case, and
// a PDF for every other name. Plain string work, so no display is needed.

#include "duoFormat.h"

#include <gtest/gtest.h>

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

TEST(Format, NamesAndPages) {
    const struct {
        duoFormat format;
        const char* name;
        bool pages;
    } cases[] = {
        {duoFormat::pdf, "PDF", true},  {duoFormat::svg, "SVG", false}, {duoFormat::ps, "PS", true},
        {duoFormat::eps, "EPS", false}, {duoFormat::png, "PNG", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(duoFormatName(c.format), c.name);
        EXPECT_EQ(duoFormatHasPages(c.format), c.pages);
    }
}

} // namespace
