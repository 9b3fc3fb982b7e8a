#include "online/Base64.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct Coding {
    std::string bytes;
    std::string text;
};

TEST(Base64, EncodesWithFillerAndNoLineBreaks) {
    const Coding cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"abcd", "YWJjZA=="},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const Coding& c : cases) {
        EXPECT_EQ(base64::base64_encode(c.bytes), c.text) << c.text;
    }
    const std::string longText = base64::base64_encode(std::string(60, 'x'));
    EXPECT_EQ(longText.size(), 80u);
    EXPECT_EQ(longText.find_first_not_of(base64::base64_chars), std::string::npos);
}

TEST(Base64, DecodingStopsAtTheEndTheFillerOrAForeignCharacter) {
    const Coding cases[] = {
        {"ab", "YWI="},
        {"a", "YW I="},       // stops at the space: two characters give one byte
        {"abc", "YWJj"},
        {"abc", "YWJj=ZGVm"},  // nothing after the filler is read
        {"abcd", "YWJjZA"},    // a final group of two characters without filler
        {"abcde", "YWJjZGU"},
        {"abc", "YWJjZ"},      // a single leftover character gives nothing
        {"", "Y"},
        {"", ""},
        {"", "=YWJj"},
        {"a", "YW\nJj"},
        {"", "-_"},            // the URL-safe alphabet is foreign here
        {"", "\xc3\xa9YWJj"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const Coding& c : cases) {
        EXPECT_EQ(base64::base64_decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    for (std::size_t length = 0; length <= bytes.size(); length += 37) {
        const std::string part = bytes.substr(0, length);
        EXPECT_EQ(base64::base64_decode(base64::base64_encode(part)), part) << length;
    }
    EXPECT_EQ(base64::base64_chars.size(), 64u);
}

}  // namespace
