#pragma once
// The JSON object builder of the service requests: members are written in the
// order they were added, and a name added twice is written twice.
//
// Every text is taken as std::string_view and copied, so a member can never be
// given a null text (a literal nullptr does not compile).
#include <cstddef>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

class JSONX {
public:
    JSONX();
    JSONX(const JSONX&) = delete;
    JSONX& operator=(const JSONX&) = delete;

    void add(std::string_view name, std::string_view text);
    void addInt(std::string_view name, int value);
    // The float is widened to a double and written in the shortest form that
    // reads back to that double, a whole number with ".0".
    void addfloat(std::string_view name, float value);

    void add(std::string_view name, std::nullptr_t) = delete;
    void add(std::nullptr_t, std::string_view text) = delete;
    void addInt(std::nullptr_t, int value) = delete;
    void addfloat(std::nullptr_t, float value) = delete;

    // The compact JSON text of the object: no spaces or line breaks between tokens.
    std::string getJSON() const;

private:
    rapidjson::Value copyOf(std::string_view text);

    rapidjson::Document document_;
};
