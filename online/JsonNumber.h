#pragma once
// Writing a double as JSON number text: the fewest significant digits that
// read back to the same double, and a whole number keeps a ".0" so that a
// reader sees it is not an integer (500 is written 500.0).
#include <string>

namespace online {

// Non-finite values have no JSON form; they are written as null.
std::string formatJsonNumber(double value);

}  // namespace online
