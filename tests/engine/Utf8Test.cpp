/*
 * Checks that UTF-8 decodes into code points and that broken input neither stops the decoding nor
 * swallows the bytes after it.
 */
#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace {

using eng::decodeUtf8;
using Points = std::vector<char32_t>;

TEST(Utf8, DecodesOneToFourByteCharacters) {
    EXPECT_EQ(decodeUtf8("A\xC3\xA4\xE2\x99\xA0\xF0\x9F\x82\xA1"), (Points{U'A', 0xE4, 0x2660, 0x1F0A1}));
    EXPECT_EQ(decodeUtf8(""), Points{});
}

TEST(Utf8, EachMalformedByteBecomesOneReplacementAndTheTextGoesOn) {
    constexpr char32_t R = 0xFFFD;
    struct Case {
        const char* input;
        Points points;
    };
    // A broken sequence counts byte by byte: the surrogate's three bytes give three replacements.
    // The first literal is split before its b, which would otherwise be read as another hex digit.
    const Case cases[] = {
        {"a\xFF" "b", {U'a', R, U'b'}},              // not a lead byte
        {"\xE2\x99", {R, R}},                        // cut short at the end
        {"\xC3(", {R, U'('}},                        // bad continuation
        {"\xC0\xAF", {R, R}},                        // overlong "/"
        {"\xED\xA0\x80", {R, R, R}},                 // an encoded surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}},          // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.input), c.points) << c.input;
}

}  // namespace
