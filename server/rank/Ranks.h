#pragma once
// The leaderboards as the commands see them: kept in memory (one instance), or in a rank
// server shared by several instances. A score is stored first and posted here after.
#include <cstdint>
#include <string>

#include "server/rank/ScoreRanking.h"
#include "server/store/Store.h"

namespace svc {

class Ranks : public ScoreRanking {
public:
    // Every stored score, as of `now`. False when the store could not be read.
    virtual bool rebuild(Store& store, int64_t now, std::string* error) = 0;
    // The score is stored already; a post older than the device's last is ignored.
    virtual void post(const std::string& game, const std::string& devid, double score, int64_t postedAt,
                      int64_t now) = 0;
};

}  // namespace svc
