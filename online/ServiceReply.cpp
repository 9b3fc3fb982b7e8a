#include "online/ServiceReply.h"

#include "engine/base/String.h"

namespace online {
namespace {

std::string textOf(const rapidjson::Value* value) {
    if (value == nullptr || !value->IsString()) return {};
    return std::string(value->GetString(), value->GetStringLength());
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A text that is one JSON number and nothing else (blanks around it aside):
// no "nan", "inf" or hexadecimal forms, whatever the C locale says.
bool parseNumber(std::string_view text, double& result) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return false;
    rapidjson::Document number;
    number.Parse(text.data(), text.size());
    if (number.HasParseError() || !number.IsNumber()) return false;
    result = number.GetDouble();
    return true;
}

// Iterative parsing: deeply nested input cannot exhaust the stack. Not the
// full-precision number reader: it can read far outside its tables on long
// numbers with large exponents, and the normal reader is within one unit in
// the last place, which is plenty for anything a reply holds.
void parseInto(rapidjson::Document& document, std::string_view text) {
    if (text.empty()) {
        document.SetNull();
        return;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
}

}  // namespace

const rapidjson::Value* ReplyObject::member(std::string_view name) const {
    if (object_ == nullptr || !object_->IsObject()) return nullptr;
    const auto found =
        object_->FindMember(rapidjson::Value(rapidjson::StringRef(name.data(), static_cast<rapidjson::SizeType>(name.size()))));
    return found == object_->MemberEnd() ? nullptr : &found->value;
}

std::string ReplyObject::text(std::string_view name) const { return textOf(member(name)); }

double ReplyObject::number(std::string_view name, double fallback) const {
    const rapidjson::Value* value = member(name);
    if (value == nullptr) return fallback;
    if (value->IsNumber()) return value->GetDouble();
    double parsed = fallback;
    if (value->IsString() && parseNumber(std::string_view(value->GetString(), value->GetStringLength()), parsed)) {
        return parsed;
    }
    return fallback;
}

std::vector<ReplyObject> ReplyObject::list(std::string_view name) const {
    std::vector<ReplyObject> objects;
    const rapidjson::Value* array = member(name);
    if (array == nullptr || !array->IsArray()) return objects;
    for (const auto& element : array->GetArray()) {
        if (element.IsObject()) objects.emplace_back(&element);
    }
    return objects;
}

ServiceReply readServiceReply(std::string_view envelopeText) {
    ServiceReply reply;
    rapidjson::Document envelope;
    parseInto(envelope, envelopeText);
    if (!envelope.HasParseError()) {
        const ReplyObject fields(&envelope);
        reply.command = fields.text("command");
        reply.data = fields.text("data");
    }
    reply.document_ = std::make_shared<rapidjson::Document>();
    if (!reply.data.empty()) {
        parseInto(*reply.document_, reply.data);
        if (!reply.document_->HasParseError()) {
            reply.body_ = ReplyObject(reply.document_.get());
            reply.status = reply.body_.text("status");
            reply.error = reply.body_.text("error");
        }
    }
    return reply;
}

ServiceReply readServiceReply(const eng::Object* notificationObject) {
    const auto* text = dynamic_cast<const eng::String*>(notificationObject);
    return readServiceReply(text != nullptr ? std::string_view(text->str()) : std::string_view{});
}

}  // namespace online
