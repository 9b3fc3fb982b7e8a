#pragma once
// The desktop stand-in for an analytics service: one JSON line per event,
// {"time": "2024-05-01T12:00:00Z", "name": "type", "value": "freecell"},
// appended to "analytics.log" in the user data directory.
#include <string>

namespace host {

// False when the log could not be written.
bool appendAnalyticsEvent(const std::string& directory, const std::string& name, const std::string& value);

}  // namespace host
