#pragma once
// An immutable text held as an object, for arrays, dictionaries and notifications.
#include <string>

#include "engine/base/Object.h"

namespace eng {

class String : public Object {
public:
    static String* create(const std::string& text);
    bool init(const std::string& text) { text_ = text; return true; }
    const std::string& str() const { return text_; }
    const char* getCString() const { return text_.c_str(); }
    int intValue() const;  // 0 when the text is not a number
    bool isEqual(const String* other) const { return other && other->text_ == text_; }

private:
    std::string text_;
};

}  // namespace eng
