/*
 * Carries scripted answers, callback arguments and recorded calls between JSON and the host's
 * Value type. Two helpers convert single values, one in each direction. The readers build their
 * result aside and hand it over only when the whole input converts, so a failure changes neither
 * the host nor the caller's arguments. Text input passes a shape check and the parser before it
 * reaches the object reader. Failures return false with a reason, which a caller can decline by
 * passing a null `error`.
 */
#include "host/scripted/ScriptedHostJson.h"

#include <rapidjson/error/en.h>

#include "engine/base/JsonShape.h"

namespace host {
namespace {

bool fail(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

// IsInt holds only for integers that fit an int, so 7 converts while 7.5, 7.0 and 3000000000 are
// refused, as are arrays and objects.
bool valueFromJson(const rapidjson::Value& json, Value& value) {
    if (json.IsNull()) {
        value = std::monostate{};
    } else if (json.IsBool()) {
        value = json.GetBool();
    } else if (json.IsInt()) {
        value = json.GetInt();
    } else if (json.IsString()) {
        // The explicit length keeps a string with an embedded null character whole.
        value = std::string(json.GetString(), json.GetStringLength());
    } else {
        return false;
    }
    return true;
}

rapidjson::Value valueToJson(const Value& value, rapidjson::Document::AllocatorType& allocator) {
    // A new rapidjson value is null, so a Value holding none of the three types below is written
    // as null.
    rapidjson::Value json;
    if (const bool* flag = std::get_if<bool>(&value)) {
        json.SetBool(*flag);
    } else if (const int* number = std::get_if<int>(&value)) {
        json.SetInt(*number);
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        // Passing the allocator copies the text, so the JSON does not depend on how long the Value
        // lives.
        json.SetString(text->data(), static_cast<rapidjson::SizeType>(text->size()), allocator);
    }
    return json;
}

}  // namespace

bool setAnswersFromJson(ScriptedHost& host, const rapidjson::Value& answers, std::string* error) {
    if (!answers.IsObject()) return fail(error, "host answers must be a JSON object keyed by host method name");
    // Checked whole before any answer changes, so a bad script leaves the answers as they were.
    std::vector<std::pair<std::string, std::vector<Value>>> parsed;
    for (const auto& member : answers.GetObject()) {
        const std::string method(member.name.GetString(), member.name.GetStringLength());
        // Left empty, this list stands for a missing method. That is why an empty JSON array is
        // refused below: it would otherwise be taken for null.
        std::vector<Value> values;
        if (member.value.IsArray()) {
            for (const auto& item : member.value.GetArray()) {
                Value value;
                if (item.IsNull() || !valueFromJson(item, value))
                    return fail(error, "host answer of " + method + ": each answer must be a whole number, boolean or string");
                values.push_back(value);
            }
            if (values.empty()) return fail(error, "host answer of " + method + ": an empty list");
        } else if (!member.value.IsNull()) {
            Value value;
            if (!valueFromJson(member.value, value))
                return fail(error, "host answer of " + method + " must be a whole number, boolean, string, null or list");
            values.push_back(value);
        }
        parsed.emplace_back(method, std::move(values));
    }
    // Methods the object does not name keep their answers. If a name occurs twice, the later entry
    // replaces the earlier one.
    for (const auto& [method, values] : parsed) {
        if (values.empty()) {
            host.setMissing(method);
        } else {
            host.setAnswers(method, values);
        }
    }
    return true;
}

bool setAnswersFromJsonText(ScriptedHost& host, const std::string& text, std::string* error) {
    if (const eng::JsonShapeProblem problem = eng::checkJsonShape(text))
        return fail(error, "host answers refused: " + problem.text());
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError())
        return fail(error, std::string("host answers are not valid JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) +
                               " at offset " + std::to_string(document.GetErrorOffset()));
    return setAnswersFromJson(host, document, error);
}

bool argumentsFromJson(const rapidjson::Value& array, Arguments& arguments, std::string* error) {
    if (!array.IsArray()) return fail(error, "callback arguments must be a JSON array");
    Arguments parsed;
    for (const auto& item : array.GetArray()) {
        Value value;
        if (!valueFromJson(item, value))
            return fail(error, "a callback argument must be a string, boolean, whole number or null");
        parsed.push_back(value);
    }
    arguments = std::move(parsed);
    return true;
}

rapidjson::Value callsToJson(const std::vector<RecordedCall>& calls, rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value list(rapidjson::kArrayType);
    for (const RecordedCall& call : calls) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("method", rapidjson::Value(call.method.c_str(), allocator), allocator);
        rapidjson::Value args(rapidjson::kArrayType);
        for (const Value& argument : call.arguments) args.PushBack(valueToJson(argument, allocator), allocator);
        entry.AddMember("args", args, allocator);
        // PushBack and AddMember move their value and leave the source null, so `entry` and `args`
        // are made anew for each call.
        list.PushBack(entry, allocator);
    }
    return list;
}

}  // namespace host
