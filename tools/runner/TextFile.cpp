/*
 * Replaces a file's contents with a text, closing it before the result is tested so that failed
 * flushes count.
 */
#include "tools/runner/TextFile.h"

#include <fstream>

namespace runner {

bool writeTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace runner
