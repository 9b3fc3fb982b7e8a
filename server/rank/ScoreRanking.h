#pragma once
// Leaderboard questions answered by something that may fail (a database, a rank server):
// each answer says whether it could be given.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "server/rank/GameBoard.h"

namespace svc {

struct RankAnswer {
    bool ok = false;
    std::optional<std::size_t> rank;  // 1-based; none without a place
};

struct StandingAnswer {
    bool ok = false;
    Standing standing;
};

class ScoreRanking {
public:
    virtual ~ScoreRanking() = default;
    virtual RankAnswer rankOf(const std::string& game, const std::string& devid, Period period, bool ascending,
                              int64_t now) = 0;
    virtual StandingAnswer top(const std::string& game, Period period, bool ascending, std::size_t count,
                               const std::string& askingDevid, int64_t now) = 0;
    // The `count` rows just before the asking device; without a place, the last `count` rows.
    virtual StandingAnswer ahead(const std::string& game, Period period, bool ascending, std::size_t count,
                                 const std::string& askingDevid, int64_t now) = 0;
};

}  // namespace svc
