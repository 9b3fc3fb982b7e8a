/*
 * Maps each game name to its GameBoard and turns text device keys into DeviceKey before passing
 * calls on. mutex_ guards only the map; each board has its own lock, so work on one board does not
 * hold up another. A board is created by the first post with a valid device key, while queries for
 * an unknown game come back empty.
 */
#include "server/rank/RankIndex.h"

#include <mutex>

namespace svc {

std::optional<Period> periodOfReport(std::string_view report) {
    if (report == "daily") return Period::daily;
    if (report == "weekly") return Period::weekly;
    if (report == "all") return Period::all;
    return std::nullopt;
}

bool RankIndex::rebuild(Store& store, int64_t now, std::string* error) {
    {
        std::unique_lock<std::shared_mutex> lock(mutex_);
        // The lock covers only the clearing: add() below takes mutex_ itself, and one thread must
        // not lock a shared_mutex twice.
        boards_.clear();
    }
    const StoreStatus status = store.forEachScore([&](const ScoreEntry& entry) {
        add(entry.game, entry.devid, entry.score, entry.postedAt, now);
    });
    if (status != StoreStatus::ok) {
        if (error) *error = "cannot read the stored scores";
        return false;
    }
    return true;
}

GameBoard* RankIndex::find(const std::string& game) {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    auto found = boards_.find(game);
    // The pointer is used after the lock is released; a board keeps its address when the map grows
    // because the map holds unique_ptrs.
    return found == boards_.end() ? nullptr : found->second.get();
}

GameBoard& RankIndex::findOrAdd(const std::string& game, int64_t now) {
    if (GameBoard* board = find(game)) return *board;
    std::unique_lock<std::shared_mutex> lock(mutex_);
    auto& board = boards_[game];
    // Another thread may have added the board between find() and this lock; a null pointer shows
    // that the entry is new.
    if (!board) board = std::make_unique<GameBoard>(now);
    return *board;
}

bool RankIndex::add(const std::string& game, const std::string& devid, double score, int64_t postedAt,
                     int64_t now) {
    const auto device = DeviceKey::parse(devid);
    if (!device) return false;
    return findOrAdd(game, now).post(*device, score, postedAt, now);
}

std::optional<std::size_t> RankIndex::place(const std::string& game, const std::string& devid, Period period,
                                             bool ascending, int64_t now) {
    const auto device = DeviceKey::parse(devid);
    GameBoard* board = find(game);
    if (!device || !board) return std::nullopt;
    return board->rankOf(*device, period, ascending, now);
}

Standing RankIndex::topRows(const std::string& game, Period period, bool ascending, std::size_t count,
                        const std::string& askingDevid, int64_t now) {
    GameBoard* board = find(game);
    if (!board) return {};
    // An asking key that does not parse counts as no asking device: the rows come without a rank.
    return board->top(period, ascending, count, DeviceKey::parse(askingDevid), now);
}

Standing RankIndex::aheadRows(const std::string& game, Period period, bool ascending, std::size_t count,
                          const std::string& askingDevid, int64_t now) {
    GameBoard* board = find(game);
    if (!board) return {};
    return board->ahead(period, ascending, count, DeviceKey::parse(askingDevid), now);
}

}  // namespace svc
