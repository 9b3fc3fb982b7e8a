#include "engine/base/Log.h"

#include <cstdio>
#include <string>

namespace eng {

void logv(const char* tag, const char* format, va_list args) {
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    // One write per line, so lines from two threads do not interleave.
    const std::string line = std::string("[") + (tag ? tag : "") + "] " + text + "\n";
    std::fputs(line.c_str(), stderr);
}

void log(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(tag, format, args);
    va_end(args);
}

}  // namespace eng
