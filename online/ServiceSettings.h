#pragma once
// Where the game service is and the secrets the requests need. These are
// settings of the installed host (the desktop reads them from the user's
// configuration directory), never values built into the code; until a host
// installs them every one is empty.
#include <string>
#include <string_view>

namespace online {

struct ServiceSettings {
    std::string address;     // the service's base address, "https://host[:port]" or "http://..."
    std::string credential;  // the Basic credential sent in the "MorvaAuth" header
    std::string modulus;     // the two key parts handed to the host's Encrypt and Decrypt
    std::string delement;
};

const ServiceSettings& serviceSettings();
void setServiceSettings(const ServiceSettings& settings);

// The host name (with its port, if any) of an address: "games.example:8443"
// for "https://games.example:8443/base".
std::string serviceHostName(std::string_view address);

}  // namespace online
