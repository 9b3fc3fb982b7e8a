#pragma once
// The platform log: one line per call on stderr, "[tag] text".
#include <cstdarg>

namespace eng {
void log(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logv(const char* tag, const char* format, va_list args);
}  // namespace eng
