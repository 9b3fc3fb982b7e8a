#pragma once
// A look at JSON text before a parser builds it: outside text may nest arrays and objects
// deep enough to exhaust the stack of any recursive reader (or of code that walks the
// result), hide a NUL byte that ends the text early for some readers, or carry number
// tokens long enough to trip a parser. No allocation, no recursion.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

struct JsonShapeLimits {
    std::size_t maxDepth = 64;
    std::size_t maxNumberLength = 0;  // characters of one number token; 0: no bound
};

struct JsonShapeProblem {
    std::size_t line = 0;  // 1-based; 0: the text keeps to the limits
    std::string what;      // "nested deeper than 64 levels"
    explicit operator bool() const { return line != 0; }
    std::string text() const { return "line " + std::to_string(line) + ": " + what; }
};
JsonShapeProblem checkJsonShape(std::string_view text, const JsonShapeLimits& limits = {});

// The 1-based line of a byte offset, for messages that name where a parser stopped.
std::size_t lineOfOffset(std::string_view text, std::size_t offset);

}  // namespace eng
