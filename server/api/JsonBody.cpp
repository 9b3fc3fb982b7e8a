#include "server/api/JsonBody.h"

#include <rapidjson/error/en.h>

#include <cmath>

namespace svc {
namespace {

// The first number token (outside strings) longer than the limit, as an error text.
std::string longNumber(std::string_view text) {
    bool inString = false, escaped = false;
    std::size_t run = 0, start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        const bool numberChar = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        if (!numberChar) {
            run = 0;
            if (c == '"') inString = true;
            continue;
        }
        if (run++ == 0) start = i;
        if (run > JsonBody::kMaxNumberLength)
            return "a number longer than " + std::to_string(JsonBody::kMaxNumberLength) + " characters (at byte " +
                   std::to_string(start) + ")";
    }
    return std::string();
}

}  // namespace

bool JsonBody::parse(std::string_view text, std::string& error) {
    if (const std::string too = longNumber(text); !too.empty()) {
        error = too;
        return false;
    }
    // Iterative parsing: a deeply nested body cannot exhaust the stack.
    document_.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag |
                    rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
    if (document_.HasParseError()) {
        error = std::string("the body is not valid JSON: ") + rapidjson::GetParseError_En(document_.GetParseError()) +
                " (at byte " + std::to_string(document_.GetErrorOffset()) + ")";
        return false;
    }
    if (!document_.IsObject()) {
        error = "the body must be a JSON object";
        return false;
    }
    return true;
}

const rapidjson::Value* JsonBody::member(const char* name, std::string& error) const {
    const auto found = document_.FindMember(name);
    if (found == document_.MemberEnd()) {
        error = std::string("member \"") + name + "\" is missing";
        return nullptr;
    }
    return &found->value;
}

bool JsonBody::text(const char* name, std::string& out, std::string& error) const {
    const rapidjson::Value* value = member(name, error);
    if (!value) return false;
    if (!value->IsString()) {
        error = std::string("member \"") + name + "\" must be a text";
        return false;
    }
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

bool JsonBody::integer(const char* name, int64_t& out, std::string& error) const {
    const rapidjson::Value* value = member(name, error);
    if (!value) return false;
    if (!value->IsInt64()) {
        error = std::string("member \"") + name + "\" must be an integer";
        return false;
    }
    out = value->GetInt64();
    return true;
}

bool JsonBody::number(const char* name, double& out, std::string& error) const {
    const rapidjson::Value* value = member(name, error);
    if (!value) return false;
    if (!value->IsNumber() || !std::isfinite(value->GetDouble())) {
        error = std::string("member \"") + name + "\" must be a number";
        return false;
    }
    out = value->GetDouble();
    return true;
}

}  // namespace svc
