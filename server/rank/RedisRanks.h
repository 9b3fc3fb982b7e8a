#pragma once
// The leaderboards in Redis, shared by every instance of the service: per game a sorted
// set for all time, one per UTC day and the current week's (made from the last seven
// days when first asked for), so the daily and weekly windows follow the clock as in
// memory. A score is written to the database first and to Redis after. While Redis is
// away, empty, lost or behind (an instance could not write to it), answers come from the
// database (slower, never wrong) and one instance rebuilds the index from the database;
// "ready" in Redis says the index is whole. Scores an instance could not write to Redis
// are written again by that instance before it uses the index again.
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

private:
    enum class Mode { rank, top, ahead };
    StandingAnswer read(Mode mode, const std::string& game, Period period, bool ascending, std::size_t count,
                        const std::string& devid, int64_t now);
    // Redis did not take a post (or is away): the post is kept to be written again.
    void missed(const ScoreEntry& entry);
    void lost();
    // Writes the kept posts again; false while Redis does not take them.
    bool replayMissed();
    void keepUp();
    bool rebuildNow(std::string* error);
    std::string gamePrefix(const std::string& game) const { return options_.prefix + "g:" + game + ":"; }

    RedisRanksOptions options_;
    ScoreRanking& database_;
    Store& store_;
    RedisLink link_;
    std::atomic<bool> usable_{false};
    // Acknowledged scores that did not reach Redis, written again once it is back. Should
    // there be too many to keep, the index is marked stale and rebuilt instead.
    static constexpr std::size_t kMostMissed = 200'000;
    std::mutex missedMutex_;
    std::vector<ScoreEntry> missed_;
    bool tooManyMissed_ = false;
    std::atomic<bool> anyMissed_{false};
    std::atomic<bool> reachable_{true};     // the keeper's last look found Redis answering
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread keeper_;
};

}  // namespace svc
