#pragma once
// The backup record: the part of the game data a score backup carries, as a
// compact JSON object {"score": number, "gamecount": number, "sound": text}.
// A record read back is outside input: what does not read is left out, so a
// restore never writes a value it did not get.
#include <optional>
#include <string>
#include <string_view>

namespace online {

struct BackupRecord {
    bool readable = false;            // the text is a JSON object
    std::optional<int> score;         // a number, truncated and kept within int
    std::optional<double> gamecount;  // a finite number of at least 0
    bool sound = true;                // off only for the text "0"
};

BackupRecord readBackupRecord(std::string_view text);
// The record of a score and a game count (both written as JSON numbers, "sound" "1").
std::string writeBackupRecord(int score, double gamecount);

}  // namespace online
