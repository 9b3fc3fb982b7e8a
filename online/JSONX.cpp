/*
 * Builds one flat JSON object in memory and writes it out as text. The add methods copy name and
 * value into the document's own allocator, so a caller's buffers may go away right after the call.
 * getJSON walks the members and leaves the document as it was, so more can be added and the text
 * taken again.
 */
#include "online/JSONX.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "online/JsonNumber.h"

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void writeValue(JsonWriter& writer, const rapidjson::Value& value) {
    if (value.IsString()) {
        writer.String(value.GetString(), value.GetStringLength());
    } else if (value.IsInt()) {
        writer.Int(value.GetInt());
    } else {
        // Doubles are written by our own formatter: the writer's shortest form
        // is not guaranteed to be the shortest one.
        const std::string number = online::formatJsonNumber(value.GetDouble());
        // RawValue adds no quotes, so a non-finite value comes out as the bare word null.
        writer.RawValue(number.c_str(), number.size(), rapidjson::kNumberType);
    }
}

}  // namespace

// A new rapidjson document holds null, and AddMember needs an object.
JSONX::JSONX() { document_.SetObject(); }

rapidjson::Value JSONX::copyOf(std::string_view text) {
    return rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), document_.GetAllocator());
}

void JSONX::add(std::string_view name, std::string_view text) {
    document_.AddMember(copyOf(name), copyOf(text), document_.GetAllocator());
}

void JSONX::addInt(std::string_view name, int value) {
    document_.AddMember(copyOf(name), rapidjson::Value(value), document_.GetAllocator());
}

void JSONX::addfloat(std::string_view name, float value) {
    // The widening shows in the text: 0.1f is written as 0.10000000149011612, not as 0.1.
    document_.AddMember(copyOf(name), rapidjson::Value(static_cast<double>(value)), document_.GetAllocator());
}

std::string JSONX::getJSON() const {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    for (const auto& member : document_.GetObject()) {
        writer.Key(member.name.GetString(), member.name.GetStringLength());
        writeValue(writer, member.value);
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}
