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
#include "server/rank/Ranks.h"
#include "server/store/Store.h"

namespace svc {

// "daily", "weekly" or "all".
std::optional<Period> periodOfReport(std::string_view report);

// In memory: every answer can be given.
class RankIndex : public Ranks {
public:
    bool rebuild(Store& store, int64_t now, std::string* error) override;
    void post(const std::string& game, const std::string& devid, double score, int64_t postedAt,
              int64_t now) override {
        add(game, devid, score, postedAt, now);
    }
    RankAnswer rankOf(const std::string& game, const std::string& devid, Period period, bool ascending,
                      int64_t now) override {
        return RankAnswer{true, place(game, devid, period, ascending, now)};
    }
    StandingAnswer top(const std::string& game, Period period, bool ascending, std::size_t count,
                       const std::string& askingDevid, int64_t now) override {
        return StandingAnswer{true, topRows(game, period, ascending, count, askingDevid, now)};
    }
    StandingAnswer ahead(const std::string& game, Period period, bool ascending, std::size_t count,
                         const std::string& askingDevid, int64_t now) override {
        return StandingAnswer{true, aheadRows(game, period, ascending, count, askingDevid, now)};
    }

    // False when the device key is not one the service hands out, or the post is older
    // than the one the board holds.
    bool add(const std::string& game, const std::string& devid, double score, int64_t postedAt, int64_t now);
    std::optional<std::size_t> place(const std::string& game, const std::string& devid, Period period,
                                     bool ascending, int64_t now);
    Standing topRows(const std::string& game, Period period, bool ascending, std::size_t count,
                     const std::string& askingDevid, int64_t now);
    Standing aheadRows(const std::string& game, Period period, bool ascending, std::size_t count,
                       const std::string& askingDevid, int64_t now);

private:
    GameBoard* find(const std::string& game);
    GameBoard& findOrAdd(const std::string& game, int64_t now);

    std::shared_mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<GameBoard>> boards_;
};

}  // namespace svc
