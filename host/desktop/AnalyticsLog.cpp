/*
 * Appends one analytics event to a log file as a line of JSON, creating the directory first if
 * needed. The file is opened and closed on every call, so no state is kept between events. Whether
 * the player allows logging is for the caller to check.
 */
#include "host/desktop/AnalyticsLog.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <ctime>
#include <fstream>

#include "engine/platform/FileUtils.h"
#include "host/Utf16.h"

namespace host {
namespace {

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    // The result takes 20 characters and a terminator, so 32 leaves room.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

void writeString(rapidjson::Writer<rapidjson::StringBuffer>& writer, const std::string& text) {
    // The writer does not check its input by default, so malformed bytes are repaired first.
    const std::string valid = repairUtf8(text);
    writer.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
}

}  // namespace

bool appendAnalyticsEvent(const std::string& directory, const std::string& name, const std::string& value) {
    if (!eng::FileUtils::createDirectories(directory)) return false;
    // JSON escaping keeps an event on its one line whatever its texts hold.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("time");
    writeString(writer, utcNow());
    writer.Key("name");
    writeString(writer, name);
    writer.Key("value");
    writeString(writer, value);
    writer.EndObject();
    std::ofstream log(directory + "/analytics.log", std::ios::app);
    // Flushing here makes a failed write show in the result instead of being lost when the stream
    // closes.
    return log && (log << buffer.GetString() << '\n') && log.flush();
}

}  // namespace host
