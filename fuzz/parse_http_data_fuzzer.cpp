// Reading the body of any raw HTTP reply ends without a crash and never
// gives more than the text holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "online/HttpWire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string body = online::parseHTTPData(text);
    if (body.size() > size) __builtin_trap();
    // The body is always a piece of the text: its end, or what follows the header.
    if (!body.empty() && text.find(body) == std::string_view::npos) __builtin_trap();
    return 0;
}
