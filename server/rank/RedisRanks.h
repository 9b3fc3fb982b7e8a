#pragma once
// The leaderboards in Redis, shared by every instance of the service: per game a sorted
// set for all time, one per UTC day and the current week's (made from the last seven
// days when first asked for), so the daily and weekly windows follow the clock as in
// memory. A score is written to the database first and to Redis after. While Redis is
// away, empty, lost or behind (an instance could not write to it), answers come from the
// database (slower, never wrong) and one instance rebuilds the index from the database;
// "ready" in Redis says the index is whole.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/rank/Ranks.h"
#include "server/rank/RedisLink.h"

namespace svc {

struct RedisRanksOptions {
    std::string host = "127.0.0.1";
    int port = 6379;
    std::string prefix = "solitaire:";  // every key starts with it
};

// "redis://host:port" (an optional "/prefix" after it); false with a reason otherwise.
bool parseRedisUri(const std::string& uri, RedisRanksOptions& options, std::string* error);

class RedisRanks : public Ranks {
public:
    // `database` answers while the index cannot, and is the source of every rebuild.
    RedisRanks(RedisRanksOptions options, ScoreRanking& database, Store& store);
    ~RedisRanks() override;

    bool rebuild(Store& store, int64_t now, std::string* error) override;
    void post(const std::string& game, const std::string& devid, double score, int64_t postedAt,
              int64_t now) override;
    RankAnswer rankOf(const std::string& game, const std::string& devid, Period period, bool ascending,
                      int64_t now) override;
    StandingAnswer top(const std::string& game, Period period, bool ascending, std::size_t count,
                       const std::string& askingDevid, int64_t now) override;
    StandingAnswer ahead(const std::string& game, Period period, bool ascending, std::size_t count,
                         const std::string& askingDevid, int64_t now) override;

    // Whether answers come from Redis now (tests, the log).
    bool indexInUse() const { return usable_.load(); }
    // Waits until the index is whole and in use again, up to `milliseconds`.
    bool waitUntilInUse(int milliseconds);

private:
    enum class Mode { rank, top, ahead };
    StandingAnswer read(Mode mode, const std::string& game, Period period, bool ascending, std::size_t count,
                        const std::string& devid, int64_t now);
    void lost(bool missedWrite);
    void keepUp();
    bool rebuildNow(std::string* error);
    std::string gamePrefix(const std::string& game) const { return options_.prefix + "g:" + game + ":"; }

    RedisRanksOptions options_;
    ScoreRanking& database_;
    Store& store_;
    RedisLink link_;
    std::atomic<bool> usable_{false};
    std::atomic<bool> missedWrite_{false};  // an acknowledged score did not reach Redis
    std::atomic<bool> reachable_{true};     // the keeper's last look found Redis answering
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread keeper_;
};

}  // namespace svc
