#pragma once
// Writing a whole buffer to a file descriptor, which may take several writes.
#include <string_view>

namespace host {

// Writes every byte of `bytes` to `fd`, retrying interrupted writes. False when
// a write fails (errno tells why) or writes nothing.
bool writeAll(int fd, std::string_view bytes);

}  // namespace host
