#pragma once
// Builds a reply body: a compact JSON object, members in the order added.
#include <string>
#include <string_view>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace svc {

class JsonReply {
public:
    JsonReply() : writer_(buffer_) { writer_.StartObject(); }

    JsonReply& add(std::string_view name, std::string_view text) {
        key(name);
        writer_.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        return *this;
    }
    // Starts an array member; each element is an object of text members.
    JsonReply& beginList(std::string_view name) {
        key(name);
        writer_.StartArray();
        return *this;
    }
    JsonReply& beginItem() {
        writer_.StartObject();
        return *this;
    }
    JsonReply& endItem() {
        writer_.EndObject();
        return *this;
    }
    JsonReply& endList() {
        writer_.EndArray();
        return *this;
    }

    std::string finish() {
        writer_.EndObject();
        return std::string(buffer_.GetString(), buffer_.GetSize());
    }

private:
    void key(std::string_view name) { writer_.Key(name.data(), static_cast<rapidjson::SizeType>(name.size())); }
    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

}  // namespace svc
