/*
 * Reads a whole regular file into memory under a size limit, reporting failure in the result
 * instead of throwing an error of its own. The file is opened first and then checked through the
 * same descriptor, so the check and the reads concern the same file even if the path is replaced
 * meanwhile.
 */
#include "engine/platform/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

FileRead readBoundedFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    // Not blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.missing = errno == ENOENT;
        result.problem = result.missing ? "does not exist" : std::string("cannot be read: ") + std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.problem = S_ISDIR(info.st_mode) ? "is a directory, not a file" : "is not a regular file";
        ::close(fd);
        return result;
    }
    // O_NONBLOCK was needed only for the open; the reads go back to blocking mode.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.problem = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        // Checked before appending, so text never grows past maxBytes; a file of exactly maxBytes
        // still passes.
        if (result.text.size() + static_cast<std::size_t>(n) > maxBytes) {
            result.problem = "is larger than " + std::to_string(maxBytes) + " bytes";
            result.text.clear();
            ::close(fd);
            return result;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.ok = true;
    return result;
}

bool isReadableByOthers(const std::string& path) {
    struct stat info {};
    // Mode 0640 gives true and 0600 false; a path that cannot be examined also gives false.
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

}  // namespace eng
