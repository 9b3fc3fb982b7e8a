#pragma once
// Reading a file that comes from outside the program (a script, a settings file) without
// trusting it: it must be a regular file (a FIFO or a device would block or never end,
// a directory reads as nothing) and no larger than the reader expects.
#include <cstddef>
#include <string>

namespace eng {

struct FileRead {
    bool ok = false;
    bool missing = false;  // there is no such file (not an error for optional files)
    std::string text;      // the whole file when ok
    std::string problem;   // when not ok: "is a directory", "is larger than 1048576 bytes", ...
};

FileRead readBoundedFile(const std::string& path, std::size_t maxBytes);

// True when group or others may read the file: a warning for files that hold secrets.
bool isReadableByOthers(const std::string& path);

}  // namespace eng
