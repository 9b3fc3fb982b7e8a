/*
 * Turns the text of a score backup into a record and back. Reading parses the JSON, then checks
 * each member on its own, so one bad value leaves the others usable. A text that does not parse to
 * an object gives the defaults with readable still false.
 */
#include "online/BackupRecord.h"

#include <cmath>
#include <limits>

#include <rapidjson/document.h>

#include "online/JSONX.h"
#include "online/ServiceReply.h"

namespace online {
namespace {

// A member that is a number (or a text holding one), finite; nothing otherwise.
std::optional<double> finiteNumber(const ReplyObject& record, const char* name) {
    if (!record.has(name)) return std::nullopt;
    // NaN as the fallback lets a member that is present but not numeric fail the same finite test
    // as an infinite one.
    const double value = record.number(name, std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

int clampToInt(double value) {
    const double low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined: 3e9 becomes 2147483647, while -2.7 becomes -2.
    return static_cast<int>(std::trunc(value < low ? low : value > high ? high : value));
}

}  // namespace

BackupRecord readBackupRecord(std::string_view text) {
    BackupRecord record;
    if (text.empty()) return record;
    rapidjson::Document document;
    // Iterative: a deeply nested record cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) return record;
    record.readable = true;
    const ReplyObject members(&document);
    if (const std::optional<double> score = finiteNumber(members, "score")) record.score = clampToInt(*score);
    if (const std::optional<double> games = finiteNumber(members, "gamecount"); games && *games >= 0)
        record.gamecount = *games;
    // A missing member leaves the sound on.
    record.sound = !members.has("sound") || members.text("sound") != "0";
    return record;
}

std::string writeBackupRecord(int score, double gamecount) {
    JSONX record;
    record.addfloat("score", static_cast<float>(score));
    record.addfloat("gamecount", static_cast<float>(gamecount));
    record.add("sound", "1");
    return record.getJSON();
}

}  // namespace online
