// The UTF-8 check and repair the canvas applies to text before cairo sees
// it; plain string work, so no display is needed.

#include "duoUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, EachMaximalIllFormedSubpartBecomesOneReplacement) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string text, repaired;
    } cases[] = {
        {"\xFF", fffd},
        {"a\x80\x80z", "a" + fffd + fffd + "z"},
        {"a\xE2\x82", "a" + fffd},                       // truncated three bytes
        {"\xE2\x82z", fffd + "z"},                       // cut off before a letter
        {"\xF0\x9F\x98", fffd},                          // truncated four bytes
        {"\xC0\xAF", fffd + fffd},                       // overlong: no valid lead
        {"\xE0\x80\xAF", fffd + fffd + fffd},            // overlong three bytes
        {"\xED\xA0\x80", fffd + fffd + fffd},            // surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd}, // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", fffd + fffd + fffd + fffd + fffd},
        {"\xC2\xE2\x82\xAC", fffd + "\xE2\x82\xAC"}, // a lead cut off by a lead
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_FALSE(duoIsValidUtf8(c.text));
        EXPECT_EQ(duoRepairUtf8(c.text), c.repaired);
        EXPECT_TRUE(duoIsValidUtf8(duoRepairUtf8(c.text)));
    }
    const std::string valid[] = {"",
                                 "HELLO WORLD",
                                 "h\xC3\xA9llo \xE2\x82\xAC",
                                 "\xF0\x9F\x98\x80",
                                 "\xED\x9F\xBF",
                                 "\xF4\x8F\xBF\xBF",
                                 fffd};
    for (const std::string& text : valid) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_TRUE(duoIsValidUtf8(text));
        EXPECT_EQ(duoRepairUtf8(text), text);
    }
}

} // namespace
