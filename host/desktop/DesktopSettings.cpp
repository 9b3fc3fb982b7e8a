/*
 * Turns a small JSON file into the page addresses the desktop host opens, and fills call values
 * into such addresses. Loading starts from the built-in defaults and takes the text through a
 * bounded read, a shape check and the parser in turn; failing one of them returns the defaults
 * untouched. After that each address is judged on its own, so one bad member does not cost the
 * others.
 */
#include "host/desktop/DesktopSettings.h"

#include <rapidjson/document.h>

#include "engine/base/JsonShape.h"
#include "engine/base/Log.h"
#include "engine/platform/BoundedFile.h"
#include "engine/platform/FileUtils.h"

namespace host {
namespace {

constexpr const char* logTag = "DesktopHost";
// A few web addresses; a file far larger (or one without end) is not a settings file.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Works byte by byte, so a UTF-8 character gives one escape per byte: "é" (C3 A9) becomes
// "%C3%A9".
std::string percentEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would make the shift below index before the digit table.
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
    // An empty string passes too, which lets the file switch off a page that has a default
    // address.
    if (member->value.IsString() && (member->value.GetStringLength() == 0 || isWebAddress(member->value.GetString()))) {
        address = member->value.GetString();
    } else {
        eng::log(logTag, "Ignoring \"%s\" in the host settings: not an http(s) address", name);
    }
}

}  // namespace

DesktopSettings DesktopSettings::load(const std::string& path) {
    DesktopSettings settings;
    const eng::FileRead file = eng::readBoundedFile(path, kMaxSettingsBytes);
    // Having no file is the normal case and is not logged.
    if (file.missing) return settings;
    if (!file.ok) {
        eng::log(logTag, "The host settings %s %s; using the defaults", path.c_str(), file.problem.c_str());
        return settings;
    }
    if (const eng::JsonShapeProblem problem = eng::checkJsonShape(file.text)) {
        eng::log(logTag, "The host settings %s are refused (%s); using the defaults", path.c_str(),
                 problem.text().c_str());
        return settings;
    }
    rapidjson::Document document;
    document.Parse(file.text.c_str(), file.text.size());
    if (document.HasParseError() || !document.IsObject()) {
        const std::size_t line =
            document.HasParseError() ? eng::lineOfOffset(file.text, document.GetErrorOffset()) : 1;
        eng::log(logTag, "The host settings %s are not a JSON object (line %zu); using the defaults", path.c_str(),
                 line);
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
    // Braces in a value are encoded as %7B and %7D, so inserted text cannot form a new
    // placeholder.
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
