/*
 * Reads the service settings from a JSON file. loadServiceSettings fetches the text, lets
 * parseServiceSettings pick out the four text members, and logs the collected problems; bad input
 * leaves fields empty instead of stopping the start-up.
 */
#include "PageSettings.h"

#include <rapidjson/document.h>

#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace web {

online::ServiceSettings parseServiceSettings(const std::string& text, std::string* problem) {
    online::ServiceSettings settings;
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        if (problem) *problem = "the page settings are not a JSON object";
        return settings;
    }
    const std::pair<const char*, std::string*> members[] = {
        {"address", &settings.address}, {"credential", &settings.credential},
        {"modulus", &settings.modulus}, {"delement", &settings.delement}};
    for (const auto& [name, field] : members) {
        // RapidJSON's operator[] asserts on a missing name, so presence is checked first; an
        // absent member is not reported.
        if (!document.HasMember(name)) continue;
        const rapidjson::Value& value = document[name];
        if (!value.IsString()) {
            // Problems add up: a numeric address and a null modulus give "address" is not a text;
            // "modulus" is not a text.
            if (problem) *problem += std::string(problem->empty() ? "" : "; ") + "\"" + name + "\" is not a text";
            continue;
        }
        field->assign(value.GetString(), value.GetStringLength());
    }
    return settings;
}

online::ServiceSettings loadServiceSettings(const std::string& path) {
    const std::optional<std::string> text = eng::FileUtils::readFile(path);
    if (!text) return {};
    std::string problem;
    online::ServiceSettings settings = parseServiceSettings(*text, &problem);
    if (!problem.empty()) eng::log("PageSettings", "%s: %s", path.c_str(), problem.c_str());
    return settings;
}

}  // namespace web
