#pragma once
// Device keys are 32 lower-case hexadecimal characters (16 random bytes); in memory the
// leaderboards hold the 16 bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace svc {

struct DeviceKey {
    std::array<uint8_t, 16> bytes{};
    bool operator==(const DeviceKey& other) const { return bytes == other.bytes; }

    static std::optional<DeviceKey> parse(std::string_view text);
    std::string text() const;
};

struct DeviceKeyHash {
    std::size_t operator()(const DeviceKey& key) const;
};

}  // namespace svc
