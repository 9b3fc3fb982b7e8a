#pragma once
// The web addresses the desktop host opens in place of the store, privacy and
// cross-promotion pages of a mobile host. Read from "host.json" in the user's
// configuration directory ($XDG_CONFIG_HOME/solitaire, or ~/.config/solitaire):
//
//   {"storePage": "https://.../details?id={package}", "privacyPage": "https://...",
//    "crossPromotionPage": "https://.../{index}"}
//
// {package}, {market} and {index} are replaced by the call's values, URL-encoded.
// An empty address means the page is not offered.
#include <string>

namespace host {

struct DesktopSettings {
    std::string storePage = "https://play.google.com/store/apps/details?id={package}";
    std::string privacyPage;
    std::string crossPromotionPage;

    // The settings of `path`; missing or malformed members keep their defaults
    // (a malformed file is reported once on the log).
    static DesktopSettings load(const std::string& path);
    static std::string defaultPath();
};

// `address` with each "{name}" replaced by the percent-encoded value.
std::string fillAddress(std::string address, const std::string& name, const std::string& value);
// Only web addresses are handed to the browser opener.
bool isWebAddress(const std::string& address);

}  // namespace host
