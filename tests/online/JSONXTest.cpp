/*
 * Checks the JSON text that JSONX builds member by member: order, copying, escaping and number
 * format. Fixed tables pin the exact spelling of chosen floats, and a random run then parses the
 * output back with RapidJSON to show that no value changes on the way. Null texts are ruled out at
 * compile time, so those checks need no test body.
 */
#include "online/JSONX.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

namespace {

// The call depends on J, so an overload that refuses nullptr makes the concept false instead of
// stopping the build.
template <class J>
concept AcceptsNullText = requires(J json) { json.add("name", nullptr); };
template <class J>
concept AcceptsNullName = requires(J json) { json.addInt(nullptr, 1); };
static_assert(!AcceptsNullText<JSONX>, "a text member must never be given a null text");
static_assert(!AcceptsNullName<JSONX>, "a member name must never be a null text");

TEST(JSONX, EmptyObjectIsBraces) {
    JSONX json;
    EXPECT_EQ(json.getJSON(), "{}");
}

// A second "game" neither replaces the first nor is dropped, and an empty text is still written as
// a member.
TEST(JSONX, MembersKeepTheirOrderAndRepeatedNamesAreWrittenTwice) {
    JSONX json;
    json.add("game", "Solitaire");
    json.addInt("ahead", 2);
    json.addfloat("scr", 500);
    json.add("game", "");
    json.addInt("neg", -7);
    EXPECT_EQ(json.getJSON(), R"({"game":"Solitaire","ahead":2,"scr":500.0,"game":"","neg":-7})");
}

TEST(JSONX, AddCopiesNameAndValue) {
    JSONX json;
    {
        // Both strings are overwritten and destroyed before getJSON() runs, so a JSONX that kept
        // only references or pointers would fail here.
        std::string name = "city";
        std::string value = "New York";
        json.add(name, value);
        name.assign(40, 'x');
        value.assign(40, 'y');
    }
    EXPECT_EQ(json.getJSON(), R"({"city":"New York"})");
}

TEST(JSONX, StringsAreEscapedAndOtherUtf8PassesUnchanged) {
    JSONX json;
    json.add("q\"n", "a\"b\\c/\n\t\x01\x1f" "\xc3\xa9\xe2\x82\xac");
    // The explicit length 3 carries the zero byte into the string; a plain literal would end at
    // "x".
    json.add("nul", std::string("x\0y", 3));
    EXPECT_EQ(json.getJSON(), "{\"q\\\"n\":\"a\\\"b\\\\c/\\n\\t\\u0001\\u001F\xc3\xa9\xe2\x82\xac\",\"nul\":\"x\\u0000y\"}");
}

struct FloatCase {
    float value;
    const char* text;
};

// Whole numbers keep ".0" and negative zero keeps its sign. Very large and very small values
// change to an exponent.
TEST(JSONX, FloatsAreWrittenInTheShortestFormThatReadsBack) {
    const FloatCase cases[] = {
        {500.0f, "500.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {-3.0f, "-3.0"},
        {0.5f, "0.5"},
        {1234.25f, "1234.25"},
        // The widened double of 0.1f is not 0.1: it needs all of its digits.
        {0.1f, "0.10000000149011612"},
        {16777216.0f, "16777216.0"},
        {1e21f, "1.0000000200408773e21"},
        {1e-7f, "1.0000000116860974e-7"},
        {0.0001220703125f, "0.0001220703125"},
        {0.000125f, "0.0001250000059371814"},
    };
    for (const FloatCase& c : cases) {
        JSONX json;
        json.addfloat("v", c.value);
        EXPECT_EQ(json.getJSON(), std::string("{\"v\":") + c.text + "}") << c.value;
    }
}

TEST(JSONX, NonFiniteFloatsStillGiveValidJson) {
    // JSON has no spelling for infinity or NaN, so null stands in and the text still parses.
    for (const float value : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        JSONX json;
        json.addfloat("scr", value);
        EXPECT_EQ(json.getJSON(), R"({"scr":null})");
    }
}

// The significant digits of a number text, without sign, point, exponent or
// leading and trailing zeros.
std::string significantDigits(const std::string& text) {
    std::string digits;
    for (const char c : text) {
        // Exponent digits give the scale, not the value's precision. "0.5" and "5e-01" both come
        // out as "5".
        if (c == 'e' || c == 'E') break;
        if (c >= '0' && c <= '9') digits += c;
    }
    const std::size_t first = digits.find_first_not_of('0');
    // Zero has no significant digit. Without this return, erase() would get npos as its position
    // and throw.
    if (first == std::string::npos) return "0";
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

TEST(JSONX, RandomFloatsReadBackExactlyWithTheFewestDigits) {
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = random();
        float value;
        // Random bits, not random values, spread the samples over the whole exponent range;
        // infinities and NaNs turn up too and are skipped below.
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        JSONX json;
        json.addfloat("v", value);
        const std::string text = json.getJSON();
        rapidjson::Document parsed;
        // RapidJSON's default number parsing may be slightly off in the last bits, which would
        // fail the exact comparison.
        parsed.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str());
        ASSERT_FALSE(parsed.HasParseError()) << text;
        ASSERT_EQ(parsed["v"].GetDouble(), static_cast<double>(value)) << text;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        // Without a precision, to_chars writes the fewest digits that read back, which makes it
        // the yardstick. Libraries lacking it for floating point still run the read-back check.
        char shortest[64];
        const auto result = std::to_chars(shortest, shortest + sizeof shortest, static_cast<double>(value),
                                          std::chars_format::scientific);
        // Cuts the number out of {"v":0.5}: five characters stand before it and one brace after
        // it, so substr(5, 9 - 6) is "0.5".
        ASSERT_EQ(significantDigits(text.substr(5, text.size() - 6)),
                  significantDigits(std::string(shortest, result.ptr)))
            << text;
#endif
    }
}

}  // namespace
