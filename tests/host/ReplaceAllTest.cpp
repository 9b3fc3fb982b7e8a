/*
 * Runs a table of texts through the in-place replacement and compares each result, with removal as
 * the case where the replacement is empty.
 */
#include <gtest/gtest.h>

#include "host/javaInvoke.h"

namespace {

TEST(ReplaceAll, ReplacesEveryOccurrenceLeftToRightWithoutRescanningTheReplacement) {
    struct Case {
        std::string text, from, to, expected;
    };
    const Case cases[] = {
        {"{\"a\":\n1,\n\"b\":2}\n", "\n", "", "{\"a\":1,\"b\":2}"},
        {"x\r\ny\r\n", "\n", "", "x\ry\r"},  // carriage returns stay
        {"aXa", "a", "aa", "aaXaa"},         // a replacement holding the pattern is not replaced again
        {"abab", "ab", "b", "bb"},
        {"none here", "\n", "", "none here"},
        {"", "\n", "", ""},
        {"New York", " ", "", "NewYork"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // The text is changed in place, hence the copy. For "aXa" both single letters double,
        // giving five characters and no endless growth.
        javaInvoke::replaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << "in \"" << c.text << "\"";
    }
}

}  // namespace
