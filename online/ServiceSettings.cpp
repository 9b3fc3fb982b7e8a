/*
 * Keeps one process-wide settings object, handed out by reference and replaced whole by
 * assignment, and cuts host names out of addresses.
 */
#include "online/ServiceSettings.h"

namespace online {
namespace {

ServiceSettings& settingsInstance() {
    static ServiceSettings settings;
    return settings;
}

}  // namespace

const ServiceSettings& serviceSettings() { return settingsInstance(); }

void setServiceSettings(const ServiceSettings& settings) { settingsInstance() = settings; }

std::string serviceHostName(std::string_view address) {
    const std::size_t scheme = address.find("://");
    if (scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
    const std::size_t pathStart = address.find_first_of("/?#");
    if (pathStart != std::string_view::npos) address = address.substr(0, pathStart);
    const std::size_t userInfo = address.rfind('@');
    if (userInfo != std::string_view::npos) address.remove_prefix(userInfo + 1);
    return std::string(address);
}

}  // namespace online
