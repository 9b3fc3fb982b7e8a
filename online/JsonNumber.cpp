#include "online/JsonNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <rapidjson/document.h>

namespace online {
namespace {

// Significant digits and decimal exponent of `value` rounded to `precision`
// digits: value ~ 0.d1d2...dp x 10^(pointPosition).
struct DecimalDigits {
    std::string digits;
    int pointPosition = 0;
};

DecimalDigits roundToDigits(double magnitude, int precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
    DecimalDigits result;
    const char* cursor = buffer;
    // The mantissa is "d.ddd" (the separator depends on the C locale; skip
    // whatever is not a digit), then "e", the sign and the exponent.
    for (; *cursor != '\0' && *cursor != 'e'; ++cursor) {
        if (*cursor >= '0' && *cursor <= '9') result.digits.push_back(*cursor);
    }
    int exponent = *cursor == 'e' ? std::atoi(cursor + 1) : 0;
    while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
    result.pointPosition = exponent + 1;
    return result;
}

// Lays the digits out as JavaScript does: plain decimal for ordinary
// magnitudes, an exponent for very large and very small ones.
std::string layOut(const DecimalDigits& d, bool negative) {
    std::string text = negative ? "-" : "";
    const int count = static_cast<int>(d.digits.size());
    const int point = d.pointPosition;
    if (point >= count && point <= 21) {
        text += d.digits;
        text.append(static_cast<std::size_t>(point - count), '0');
        text += ".0";
    } else if (point > 0 && point <= 21) {
        text += d.digits.substr(0, static_cast<std::size_t>(point));
        text += '.';
        text += d.digits.substr(static_cast<std::size_t>(point));
    } else if (point > -6 && point <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-point), '0');
        text += d.digits;
    } else {
        text += d.digits[0];
        if (count > 1) {
            text += '.';
            text += d.digits.substr(1);
        }
        text += 'e';
        text += std::to_string(point - 1);
    }
    return text;
}

bool readsBackAs(const std::string& text, double value) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str(), text.size());
    return !document.HasParseError() && document.IsNumber() && document.GetDouble() == value;
}

}  // namespace

std::string formatJsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    std::string text;
    for (int precision = 1; precision <= 17; ++precision) {
        text = layOut(roundToDigits(magnitude, precision), negative);
        if (readsBackAs(text, value)) break;
    }
    return text;
}

}  // namespace online
