#include "server/api/JsonBody.h"

#include <rapidjson/error/en.h>

#include <cmath>

namespace svc {

bool JsonBody::parse(std::string_view text, std::string& error) {
    // Iterative parsing: a deeply nested body cannot exhaust the stack.
    document_.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(text.data(),
                                                                                           text.size());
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
