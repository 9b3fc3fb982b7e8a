#include "engine/base/String.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace eng {

String* String::create(const std::string& text) { return createAutoreleased<String>(text); }

int String::intValue() const {
    // Like atoi: a leading number counts, anything else is 0; out of range is clamped.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text_.c_str(), &end, 10);
    if (end == text_.c_str()) return 0;
    if (errno == ERANGE || value > INT_MAX) return value < 0 ? INT_MIN : INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace eng
