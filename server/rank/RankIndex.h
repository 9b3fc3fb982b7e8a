#pragma once
// The leaderboards of every game, kept in memory and rebuilt from the store at start.
#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/rank/GameBoard.h"
#include "server/store/Store.h"

namespace svc {

// "daily", "weekly" or "all".
std::optional<Period> periodOfReport(std::string_view report);

class RankIndex {
public:
    // Every stored score, as of `now`. False when the store could not be read.
    bool rebuild(Store& store, int64_t now, std::string* error);

    // False when the device key is not one the service hands out, or the post is older
    // than the one the board holds.
    bool post(const std::string& game, const std::string& devid, double score, int64_t postedAt, int64_t now);
    std::optional<std::size_t> rankOf(const std::string& game, const std::string& devid, Period period,
                                      bool ascending, int64_t now);
    Standing top(const std::string& game, Period period, bool ascending, std::size_t count,
                 const std::string& askingDevid, int64_t now);
    Standing ahead(const std::string& game, Period period, bool ascending, std::size_t count,
                   const std::string& askingDevid, int64_t now);

private:
    GameBoard* find(const std::string& game);
    GameBoard& findOrAdd(const std::string& game, int64_t now);

    std::shared_mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<GameBoard>> boards_;
};

}  // namespace svc
