#pragma once
// A request body: one JSON object whose members are read with their type checked. Each
// reader fills `error` with a message fit for the reply when the member is missing or of
// the wrong kind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace svc {

class JsonBody {
public:
    // The body must be valid UTF-8 JSON whose root is an object. Numbers are read to the
    // nearest double (a posted score reads back exactly); a number token longer than
    // kMaxNumberLength is refused, since no score needs one and very long ones are where
    // exact decimal reading is slow and fragile.
    static constexpr std::size_t kMaxNumberLength = 100;
    bool parse(std::string_view text, std::string& error);

    bool text(const char* name, std::string& out, std::string& error) const;
    bool integer(const char* name, int64_t& out, std::string& error) const;
    // Any finite JSON number (an integer too).
    bool number(const char* name, double& out, std::string& error) const;

private:
    const rapidjson::Value* member(const char* name, std::string& error) const;
    rapidjson::Document document_;
};

}  // namespace svc
