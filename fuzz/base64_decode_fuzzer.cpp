// Decoding any text ends without a crash, and what it gives survives a
// round trip through the encoder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "online/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string bytes = base64::base64_decode(text);
    if (bytes.size() > size / 4 * 3 + 2) __builtin_trap();
    if (base64::base64_decode(base64::base64_encode(bytes)) != bytes) __builtin_trap();
    return 0;
}
