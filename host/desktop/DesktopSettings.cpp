#include "host/desktop/DesktopSettings.h"

#include <rapidjson/document.h>

#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace host {
namespace {

constexpr const char* logTag = "DesktopHost";

std::string percentEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

void readAddress(const rapidjson::Document& document, const char* name, std::string& address) {
    const auto member = document.FindMember(name);
    if (member == document.MemberEnd()) return;
    if (member->value.IsString() && (member->value.GetStringLength() == 0 || isWebAddress(member->value.GetString()))) {
        address = member->value.GetString();
    } else {
        eng::log(logTag, "Ignoring \"%s\" in the host settings: not an http(s) address", name);
    }
}

}  // namespace

DesktopSettings DesktopSettings::load(const std::string& path) {
    DesktopSettings settings;
    std::ifstream file(path);
    if (!file) return settings;
    std::stringstream text;
    text << file.rdbuf();
    rapidjson::Document document;
    document.Parse(text.str().c_str());
    if (document.HasParseError() || !document.IsObject()) {
        eng::log(logTag, "The host settings %s are not a JSON object; using the defaults", path.c_str());
        return settings;
    }
    readAddress(document, "storePage", settings.storePage);
    readAddress(document, "privacyPage", settings.privacyPage);
    readAddress(document, "crossPromotionPage", settings.crossPromotionPage);
    return settings;
}

std::string DesktopSettings::defaultPath() { return eng::FileUtils::userConfigDirectory() + "/host.json"; }

std::string fillAddress(std::string address, const std::string& name, const std::string& value) {
    const std::string placeholder = "{" + name + "}";
    const std::string encoded = percentEncode(value);
    for (std::size_t at = address.find(placeholder); at != std::string::npos;
         at = address.find(placeholder, at + encoded.size())) {
        address.replace(at, placeholder.size(), encoded);
    }
    return address;
}

bool isWebAddress(const std::string& address) {
    return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}

}  // namespace host
