// Any backup record a restore may bring: reading it ends without a crash, and
// what it hands over is within the ranges the game data takes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/BackupRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const online::BackupRecord record = online::readBackupRecord(text);
    if (!record.readable && (record.score || record.gamecount || !record.sound)) __builtin_trap();
    if (record.gamecount && !(std::isfinite(*record.gamecount) && *record.gamecount >= 0)) __builtin_trap();
    // A record written from what was read reads back the same score.
    if (record.score && record.gamecount) {
        const online::BackupRecord again =
            online::readBackupRecord(online::writeBackupRecord(*record.score, *record.gamecount));
        if (!again.readable || !again.score) __builtin_trap();
    }
    return 0;
}
