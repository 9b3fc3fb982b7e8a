/*
 * Turns the JSON text of a configuration file into a ServiceConfig that the caller supplies. The
 * loader reads the whole file and hands its text to the parser, which walks the members one by one
 * and writes each value straight into the config. A setting missing from the text keeps the value
 * the config already had, so defaults survive. The first bad member ends the walk, and members
 * read before it stay written, so a config is only fit for use after a true result. Error pointers
 * may be null.
 */
#include "server/ServiceConfigFile.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <fstream>
#include <sstream>

namespace svc {
namespace {

bool readText(const rapidjson::Value& value, const char* name, std::string& out, std::string* error) {
    if (!value.IsString()) {
        if (error) *error = std::string("\"") + name + "\" must be a text";
        return false;
    }
    out.assign(value.GetString(), value.GetStringLength());
    return true;
}

// Zero passes, since it has a meaning of its own for some settings, such as "ratelimit" for no
// limit. On failure `out` is left as it was, which the range checks of the callers below rely on.
bool readNumber(const rapidjson::Value& value, const char* name, double& out, std::string* error) {
    if (!value.IsNumber() || value.GetDouble() < 0) {
        if (error) *error = std::string("\"") + name + "\" must be a number of at least 0";
        return false;
    }
    out = value.GetDouble();
    return true;
}

}  // namespace

bool parseServiceConfig(const std::string& text, ServiceConfig& config, std::string* error) {
    rapidjson::Document document;
    // The iterative parser keeps its nesting on the heap, so deeply nested input cannot exhaust
    // the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        if (error)
            *error = std::string("not valid JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) +
                     " at byte " + std::to_string(document.GetErrorOffset());
        return false;
    }
    if (!document.IsObject()) {
        if (error) *error = "the configuration must be a JSON object";
        return false;
    }
    // Indexed: the member iterators' comparisons are ambiguous to clang in C++20.
    for (rapidjson::SizeType index = 0; index < document.MemberCount(); ++index) {
        // A name that appears twice is read twice, and the later value wins.
        const auto& member = *(document.MemberBegin() + index);
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& value = member.value;
        bool ok = true;
        double number = 0;
        if (name == "listen") ok = readText(value, "listen", config.listen, error);
        else if (name == "database") ok = readText(value, "database", config.database, error);
        else if (name == "ranks") ok = readText(value, "ranks", config.ranks, error);
        else if (name == "credential") ok = readText(value, "credential", config.credential, error);
        else if (name == "modulus") ok = readText(value, "modulus", config.modulus, error);
        else if (name == "delement") ok = readText(value, "delement", config.delement, error);
        else if (name == "outbox") ok = readText(value, "outbox", config.outbox, error);
        else if (name == "resetlink") ok = readText(value, "resetlink", config.resetLink, error);
        else if (name == "corsorigin") ok = readText(value, "corsorigin", config.corsOrigin, error);
        else if (name == "ratelimit") ok = readNumber(value, "ratelimit", config.rateLimit, error);
        else if (name == "burst") ok = readNumber(value, "burst", config.rateBurst, error);
        else if (name == "games") {
            ok = value.IsArray() && value.Size() > 0;
            // The list from the file replaces the default games instead of adding to them. An
            // empty list is refused, and the loop stops at the first entry that is not a text.
            config.games.clear();
            for (rapidjson::SizeType i = 0; ok && i < value.Size(); ++i) {
                ok = value[i].IsString();
                if (ok) config.games.emplace_back(value[i].GetString(), value[i].GetStringLength());
            }
            if (!ok && error) *error = "\"games\" must be a list of game names";
        } else if (name == "connections" || name == "clientconnections") {
            // A failed read leaves `number` at 0, so text, negative and out-of-range values all
            // end with the range message below. Fractions are cut off after the check: 1.9 becomes
            // 1, while 0.5 is refused.
            ok = readNumber(value, name.c_str(), number, error) && number >= 1 && number <= 1'000'000;
            if (ok && name == "connections") config.maxConnections = static_cast<std::size_t>(number);
            else if (ok) config.maxConnectionsPerClient = static_cast<std::size_t>(number);
            else if (error && number >= 0) *error = "\"" + name + "\" must be from 1 to 1000000";
        } else if (name == "workers") {
            // Here the message of readNumber stands for a wrong kind or a negative value, and the
            // one below is for values such as 257. A fraction is cut off, so 2.7 gives 2 workers.
            ok = readNumber(value, "workers", number, error) && number <= 256;
            if (ok) config.workers = static_cast<unsigned>(number);
            else if (error && number > 256) *error = "\"workers\" must be at most 256";
        } else {
            // A misspelt setting would otherwise be silently ignored.
            if (error) *error = "unknown setting \"" + name + "\"";
            return false;
        }
        if (!ok) return false;
    }
    return true;
}

bool loadServiceConfig(const std::string& path, ServiceConfig& config, std::string* error) {
    // Binary mode keeps the bytes as they are on disk, so the byte offset in a parse error matches
    // the file.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot read the configuration file \"" + path + "\"";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Collected locally so that the path can be put in front of the reason. An empty file gives an
    // empty text, which the parser reports as invalid JSON.
    std::string why;
    if (!parseServiceConfig(text.str(), config, &why)) {
        if (error) *error = "configuration file \"" + path + "\": " + why;
        return false;
    }
    return true;
}

}  // namespace svc
