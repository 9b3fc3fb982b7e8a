#include <gtest/gtest.h>

#include "host/Utf16.h"

namespace {

TEST(Utf16, EveryCharacterSurvivesTheRoundTrip) {
    // One, two, three and four bytes; the last is outside the basic plane.
    const std::string text = "A\xC3\xA4\xE2\x99\xA0\xF0\x9F\x82\xA1";
    const std::u16string units = host::utf8ToUtf16(text);
    EXPECT_EQ(units, (std::u16string{u'A', 0x00E4, 0x2660, 0xD83C, 0xDCA1}));
    EXPECT_EQ(host::utf16ToUtf8(units), text);
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string input, repaired;
    };
    const Case cases[] = {
        {"a\xFF" "b", "a" + replacement + "b"},                 // not a lead byte
        {"\xC3", replacement},                                  // cut short
        {"\xC3(", replacement + "("},                           // bad continuation
        {"\xC0\xAF", replacement + replacement},                // overlong
        {"\xED\xA0\x80", replacement + replacement + replacement},  // an encoded surrogate
        {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},  // past U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::repairUtf8(c.input), c.repaired);
        EXPECT_EQ(host::utf16ToUtf8(host::utf8ToUtf16(c.input)), c.repaired);
    }
    // Unpaired surrogates from the Java side.
    EXPECT_EQ(host::utf16ToUtf8(std::u16string{0xD83C, u'x'}), replacement + "x");
    EXPECT_EQ(host::utf16ToUtf8(std::u16string{0xDCA1}), replacement);
}

}  // namespace
