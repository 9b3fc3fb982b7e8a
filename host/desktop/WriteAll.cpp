/*
 * Keeps calling write from where the last call stopped until the buffer is used up; an empty
 * buffer succeeds without a write.
 */
#include "host/desktop/WriteAll.h"

#include <unistd.h>

#include <cerrno>

namespace host {

bool writeAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace host
