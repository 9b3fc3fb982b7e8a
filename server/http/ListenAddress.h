#pragma once
// "host:port" (or "[v6-host]:port") as given in the configuration.
#include <cstdint>
#include <string>
#include <string_view>

namespace svc {

struct ListenAddress {
    std::string host;
    uint16_t port = 0;  // 0: any free port
};

bool parseListenAddress(std::string_view text, ListenAddress& address, std::string* error);

}  // namespace svc
