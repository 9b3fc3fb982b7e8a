#include "server/rank/RedisRanks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "server/auth/RandomToken.h"
#include "server/rank/DeviceKey.h"

namespace svc {
namespace {

// A device's member in a set: the post time inverted (so that, for equal scores, the
// earlier post sorts higher), then the device key. ZREVRANGE then lists high scores first
// and equal scores by the earlier post; ZRANGE is the exact reverse.
std::string memberOf(const std::string& devid, int64_t postedAt) {
    char inverted[17];
    std::snprintf(inverted, sizeof inverted, "%016llx",
                  static_cast<unsigned long long>(~static_cast<uint64_t>(postedAt) & 0x7fffffffffffffffull));
    return inverted + devid;
}

std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// ARGV: game prefix, devid, score, member, day of the post, today. Keeps a device's later
// post only; 0 when the post was older than the one held. Day sets live eight days.
const char* const kPostScript = R"lua(
local p, devid, score, member = ARGV[1], ARGV[2], ARGV[3], ARGV[4]
local day, today = tonumber(ARGV[5]), tonumber(ARGV[6])
local week = p .. 'w' .. today
local weekMade = redis.call('EXISTS', week) == 1
local old = redis.call('HGET', p .. 'm', devid)
if old then
  local at = string.find(old, ':', 1, true)
  local oldDay, oldMember = string.sub(old, 1, at - 1), string.sub(old, at + 1)
  if oldMember < member then return 0 end
  redis.call('ZREM', p .. 'a', oldMember)
  redis.call('ZREM', p .. 'd' .. oldDay, oldMember)
  if weekMade then redis.call('ZREM', week, oldMember) end
end
redis.call('ZADD', p .. 'a', score, member)
redis.call('ZADD', p .. 'd' .. day, score, member)
redis.call('EXPIRE', p .. 'd' .. day, 691200)
if weekMade and day > today - 7 and day <= today then redis.call('ZADD', week, score, member) end
redis.call('HSET', p .. 'm', devid, day .. ':' .. member)
return 1
)lua";

// ARGV: ready key, game prefix, devid, period (a, d, w), ascending (0, 1), today, mode
// (rank, top, ahead), count. Returns {-1} while the index is not whole; else
// {1, place or 0, member, score, member, score, ...}.
const char* const kReadScript = R"lua(
if redis.call('EXISTS', ARGV[1]) == 0 then return {-1} end
local p, devid, period, asc, today, mode, count = ARGV[2], ARGV[3], ARGV[4], ARGV[5] == '1', tonumber(ARGV[6]), ARGV[7], tonumber(ARGV[8])
local key = p .. 'a'
if period == 'd' then key = p .. 'd' .. today end
if period == 'w' then
  key = p .. 'w' .. today
  if redis.call('EXISTS', key) == 0 then
    local days = {}
    for d = today - 6, today do days[#days + 1] = p .. 'd' .. d end
    redis.call('ZUNIONSTORE', key, 7, unpack(days))
    redis.call('EXPIRE', key, 691200)
  end
end
local place = false
local entry = redis.call('HGET', p .. 'm', devid)
if entry then
  local member = string.sub(entry, string.find(entry, ':', 1, true) + 1)
  if asc then place = redis.call('ZRANK', key, member) else place = redis.call('ZREVRANK', key, member) end
end
local result = {1, place and (place + 1) or 0}
local first, last = 0, -1
if mode == 'top' then first, last = 0, count - 1 end
if mode == 'ahead' then
  local finish = place or redis.call('ZCARD', key)
  first, last = math.max(0, finish - count), finish - 1
end
if mode ~= 'rank' and last >= first then
  local rows
  if asc then rows = redis.call('ZRANGE', key, first, last, 'WITHSCORES')
  else rows = redis.call('ZREVRANGE', key, first, last, 'WITHSCORES') end
  for i = 1, #rows do result[#result + 1] = rows[i] end
end
return result
)lua";

const char* periodLetter(Period period) {
    switch (period) {
        case Period::daily: return "d";
        case Period::weekly: return "w";
        case Period::all: break;
    }
    return "a";
}

}  // namespace

bool parseRedisUri(const std::string& uri, RedisRanksOptions& options, std::string* error) {
    const std::string scheme = "redis://";
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (uri.rfind(scheme, 0) != 0) return fail("\"ranks\" must be redis://host:port");
    std::string rest = uri.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        options.prefix = rest.substr(slash + 1);
        rest.resize(slash);
        if (options.prefix.empty()) options.prefix = "solitaire:";
    }
    const std::size_t colon = rest.rfind(':');
    options.host = colon == std::string::npos ? rest : rest.substr(0, colon);
    const int port = colon == std::string::npos ? 6379 : std::atoi(rest.c_str() + colon + 1);
    if (options.host.empty() || port <= 0 || port > 65535) return fail("\"ranks\" must be redis://host:port");
    options.port = port;
    return true;
}

RedisRanks::RedisRanks(RedisRanksOptions options, ScoreRanking& database, Store& store)
    : options_(std::move(options)), database_(database), store_(store), link_(options_.host, options_.port),
      keeper_([this] { keepUp(); }) {}

RedisRanks::~RedisRanks() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    keeper_.join();
}

bool RedisRanks::rebuild(Store&, int64_t, std::string*) {
    // At start: an index another instance made whole is used as it is; otherwise the
    // keeper rebuilds it while answers come from the database.
    RedisReplyPtr ready = link_.command({"EXISTS", options_.prefix + "ready"});
    usable_ = ready && ready->type == REDIS_REPLY_INTEGER && ready->integer == 1;
    if (!usable_) wake_.notify_all();
    return true;
}

void RedisRanks::post(const std::string& game, const std::string& devid, double score, int64_t postedAt,
                      int64_t now) {
    if (!DeviceKey::parse(devid)) return;
    const ScoreEntry entry{game, devid, score, postedAt};
    if (!usable_ && !reachable_) {
        missed(entry);  // away: no need to wait for it
        return;
    }
    const RedisReplyPtr reply =
        link_.script(kPostScript, {gamePrefix(game), devid, number(score), memberOf(devid, postedAt),
                                   std::to_string(utcDayOf(postedAt)), std::to_string(utcDayOf(now))});
    if (!reply) missed(entry);
}

void RedisRanks::missed(const ScoreEntry& entry) {
    {
        std::lock_guard<std::mutex> lock(missedMutex_);
        if (missed_.size() < kMostMissed) missed_.push_back(entry);
        else tooManyMissed_ = true;
        anyMissed_ = true;
    }
    lost();
}

void RedisRanks::lost() {
    usable_ = false;
    wake_.notify_all();
}

bool RedisRanks::replayMissed() {
    std::vector<ScoreEntry> entries;
    bool tooMany = false;
    {
        std::lock_guard<std::mutex> lock(missedMutex_);
        entries.swap(missed_);
        tooMany = tooManyMissed_;
        tooManyMissed_ = false;
        anyMissed_ = false;
    }
    bool ok = true;
    if (tooMany) {
        // More than could be kept: the index is stale for every instance and is rebuilt.
        ok = link_.command({"INCR", options_.prefix + "stale"}) && link_.command({"DEL", options_.prefix + "ready"});
    } else if (!entries.empty()) {
        // Written again: a later post of the same device in Redis keeps its place.
        const std::string today = std::to_string(utcDayOf(std::chrono::duration_cast<std::chrono::microseconds>(
                                                              std::chrono::system_clock::now().time_since_epoch())
                                                              .count()));
        std::vector<std::vector<std::string>> calls;
        for (const ScoreEntry& entry : entries)
            calls.push_back({gamePrefix(entry.game), entry.devid, number(entry.score),
                             memberOf(entry.devid, entry.postedAt), std::to_string(utcDayOf(entry.postedAt)), today});
        ok = link_.scriptBatch(kPostScript, calls);
    }
    if (!ok) {
        std::lock_guard<std::mutex> lock(missedMutex_);
        missed_.insert(missed_.end(), entries.begin(), entries.end());
        tooManyMissed_ = tooManyMissed_ || tooMany;
        anyMissed_ = true;
    }
    return ok;
}

StandingAnswer RedisRanks::read(Mode mode, const std::string& game, Period period, bool ascending,
                                std::size_t count, const std::string& devid, int64_t now) {
    auto fromDatabase = [&] {
        switch (mode) {
            case Mode::rank: {
                const RankAnswer rank = database_.rankOf(game, devid, period, ascending, now);
                StandingAnswer answer;
                answer.ok = rank.ok;
                answer.standing.rank = rank.rank;
                return answer;
            }
            case Mode::top: return database_.top(game, period, ascending, count, devid, now);
            case Mode::ahead: break;
        }
        return database_.ahead(game, period, ascending, count, devid, now);
    };
    if (!usable_) return fromDatabase();
    static const char* const modes[] = {"rank", "top", "ahead"};
    const RedisReplyPtr reply = link_.script(
        kReadScript, {options_.prefix + "ready", gamePrefix(game), devid, periodLetter(period), ascending ? "1" : "0",
                      std::to_string(utcDayOf(now)), modes[static_cast<int>(mode)], std::to_string(count)});
    if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements < 2 ||
        reply->element[0]->type != REDIS_REPLY_INTEGER || reply->element[0]->integer != 1) {
        lost();  // gone, flushed or being rebuilt
        return fromDatabase();
    }
    StandingAnswer answer;
    answer.ok = true;
    if (reply->element[1]->integer > 0) answer.standing.rank = static_cast<std::size_t>(reply->element[1]->integer);
    for (std::size_t i = 2; i + 1 < reply->elements; i += 2) {
        const std::string member(reply->element[i]->str, reply->element[i]->len);
        answer.standing.rows.push_back(
            RankedRow{member.size() > 16 ? member.substr(16) : std::string(), std::strtod(reply->element[i + 1]->str, nullptr)});
    }
    return answer;
}

RankAnswer RedisRanks::rankOf(const std::string& game, const std::string& devid, Period period, bool ascending,
                              int64_t now) {
    const StandingAnswer answer = read(Mode::rank, game, period, ascending, 0, devid, now);
    return RankAnswer{answer.ok, answer.standing.rank};
}

StandingAnswer RedisRanks::top(const std::string& game, Period period, bool ascending, std::size_t count,
                               const std::string& askingDevid, int64_t now) {
    return read(Mode::top, game, period, ascending, count, askingDevid, now);
}

StandingAnswer RedisRanks::ahead(const std::string& game, Period period, bool ascending, std::size_t count,
                                 const std::string& askingDevid, int64_t now) {
    return read(Mode::ahead, game, period, ascending, count, askingDevid, now);
}

// Every second while the index is not in use (and at once when woken): once Redis answers,
// this instance writes again the posts Redis missed, then uses the index if it is whole;
// if not, one instance (the one holding the "rebuilding" lock) rebuilds it from the database.
void RedisRanks::keepUp() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::seconds(1));
        if (stopping_ || usable_) continue;
        lock.unlock();
        const std::string ready = options_.prefix + "ready";
        RedisReplyPtr pong = link_.command({"PING"});
        reachable_ = pong != nullptr;
        if (pong) {
            // This instance's own missed posts first; then the index is used if it is whole.
            if (replayMissed()) {
                RedisReplyPtr whole = link_.command({"EXISTS", ready});
                if (whole && whole->type == REDIS_REPLY_INTEGER && whole->integer == 1) {
                    usable_ = !anyMissed_;
                } else {
                    rebuildNow(nullptr);
                }
            }
        }
        lock.lock();
    }
}

bool RedisRanks::rebuildNow(std::string* error) {
    const std::string lockKey = options_.prefix + "rebuilding";
    const std::string me = randomHex(8);
    RedisReplyPtr taken = link_.command({"SET", lockKey, me, "NX", "EX", "120"});
    if (!taken || taken->type != REDIS_REPLY_STATUS) return false;  // another instance is at it
    RedisReplyPtr staleBefore = link_.command({"GET", options_.prefix + "stale"});
    const std::string stale =
        staleBefore && staleBefore->type == REDIS_REPLY_STRING ? std::string(staleBefore->str, staleBefore->len) : "0";
    const int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const std::string today = std::to_string(utcDayOf(now));
    std::vector<std::vector<std::string>> batch;
    bool ok = true;
    auto flush = [&] {
        if (!batch.empty() && !link_.scriptBatch(kPostScript, batch)) ok = false;
        batch.clear();
        link_.command({"EXPIRE", lockKey, "120"});
    };
    const StoreStatus read = store_.forEachScore([&](const ScoreEntry& entry) {
        if (!ok || !DeviceKey::parse(entry.devid)) return;
        batch.push_back({gamePrefix(entry.game), entry.devid, number(entry.score),
                         memberOf(entry.devid, entry.postedAt), std::to_string(utcDayOf(entry.postedAt)), today});
        if (batch.size() >= 2000) flush();
    });
    flush();
    ok = ok && read == StoreStatus::ok;
    // Week sets made before the rebuild may lack its entries: they are made again.
    if (ok) {
        RedisReplyPtr weeks = link_.command({"KEYS", options_.prefix + "g:*:w*"});
        if (weeks && weeks->type == REDIS_REPLY_ARRAY)
            for (std::size_t i = 0; i < weeks->elements; ++i)
                link_.command({"DEL", std::string(weeks->element[i]->str, weeks->element[i]->len)});
        // Whole only if no instance fell behind while the database was being read.
        RedisReplyPtr whole = link_.script(
            "if (redis.call('GET', ARGV[1]) or '0') ~= ARGV[2] then return 0 end "
            "redis.call('SET', ARGV[3], '1') return 1",
            {options_.prefix + "stale", stale, options_.prefix + "ready"});
        ok = whole && whole->type == REDIS_REPLY_INTEGER && whole->integer == 1;
    }
    link_.command({"DEL", lockKey});
    if (!ok && error) *error = "cannot rebuild the rank index from the database";
    if (ok && !anyMissed_) usable_ = true;
    return ok;
}

}  // namespace svc
