/*
 * Walks the text once, tracking line, bracket depth and the length of the current number, and
 * stops at the first problem. Brackets are counted, not paired by kind, and those inside strings
 * are ignored.
 */
#include "engine/base/JsonShape.h"

namespace eng {

JsonShapeProblem checkJsonShape(std::string_view text, const JsonShapeLimits& limits) {
    std::size_t depth = 0, line = 1, numberLength = 0;
    bool inString = false, escaped = false;
    auto at = [&](const std::string& what) { return JsonShapeProblem{line, what}; };
    for (const char c : text) {
        if (c == '\0') return at("a NUL byte");
        if (c == '\n') ++line;
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        const bool numberChar = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        numberLength = numberChar ? numberLength + 1 : 0;
        if (limits.maxNumberLength && numberLength > limits.maxNumberLength)
            return at("a number longer than " + std::to_string(limits.maxNumberLength) + " characters");
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 64 the 64th open bracket passes and the 65th is reported.
            if (++depth > limits.maxDepth) return at("nested deeper than " + std::to_string(limits.maxDepth) + " levels");
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return {};
}

// Newlines before the offset count, one at the offset does not; an offset past the end gives the
// last line.
std::size_t lineOfOffset(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

}  // namespace eng
