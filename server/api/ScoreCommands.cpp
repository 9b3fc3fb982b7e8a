// The leaderboard commands: device keys, score posts, ranks and lists.
#include "server/api/CommandSupport.h"
#include "server/api/GameService.h"
#include "server/api/JsonReply.h"
#include "server/api/TextRules.h"
#include "server/auth/RandomToken.h"
#include "server/rank/RankIndex.h"

namespace svc {
namespace {

constexpr std::size_t kMaxListCount = 100;

std::string rankText(const std::optional<std::size_t>& rank) {
    return rank ? std::to_string(*rank) : std::string();
}

bool readAscending(const JsonBody& body, bool& ascending, std::string& error) {
    int64_t asc = 0;
    if (!body.integer("asc", asc, error)) return false;
    ascending = asc != 0;
    return true;
}

}  // namespace

HttpResponse GameService::devkey(const JsonBody& body) {
    std::string game, error;
    if (!readGame(body, game, error)) return reply::badRequest(error);
    if (auto refusal = refuseUnknownGame(game)) return std::move(*refusal);
    const std::string devid = randomHex(16);
    if (parts_.store.addDevice(devid, game, parts_.now()) != StoreStatus::ok) return reply::storeFailure();
    return reply::success(JsonReply().add("status", "success").add("devid", devid).finish());
}

HttpResponse GameService::myrank(const JsonBody& body) {
    std::string game, devid, report, error;
    bool ascending = false;
    int64_t ahead = 0;
    if (!readGame(body, game, error) || !readText(body, "devID", kMaxIdBytes, Characters::any, devid, error) ||
        !readAscending(body, ascending, error) || !body.integer("ahead", ahead, error) ||
        !readText(body, "report", kMaxIdBytes, Characters::any, report, error))
        return reply::badRequest(error);
    if (auto refusal = refuseUnknownGame(game)) return std::move(*refusal);
    const auto period = periodOfReport(report);
    if (!period) return reply::failure("report must be daily, weekly or all");

    const RankAnswer rank = parts_.ranks.rankOf(game, devid, *period, ascending, parts_.now());
    if (!rank.ok) return reply::storeFailure();
    return reply::success(JsonReply().add("status", "success").add("rank", rankText(rank.rank)).finish());
}

HttpResponse GameService::topscores(const JsonBody& body) {
    std::string game, report, devid, error;
    int64_t count = 0, category = 0;
    bool ascending = false;
    if (!readGame(body, game, error) || !readText(body, "report", kMaxIdBytes, Characters::any, report, error) ||
        !readText(body, "did", kMaxIdBytes, Characters::any, devid, error) || !body.integer("count", count, error) ||
        !readAscending(body, ascending, error) || !body.integer("cat", category, error))
        return reply::badRequest(error);
    if (auto refusal = refuseUnknownGame(game)) return std::move(*refusal);
    const auto period = periodOfReport(report);
    if (!period) return reply::failure("report must be daily, weekly or all");
    if (count < 1 || count > static_cast<int64_t>(kMaxListCount))
        return reply::failure("count must be from 1 to " + std::to_string(kMaxListCount));
    if (category != 1 && category != 2) return reply::failure("cat must be 1 (top players) or 2 (players ahead)");

    const int64_t now = parts_.now();
    const std::size_t rows = static_cast<std::size_t>(count);
    const StandingAnswer answer = category == 1 ? parts_.ranks.top(game, *period, ascending, rows, devid, now)
                                                : parts_.ranks.ahead(game, *period, ascending, rows, devid, now);
    if (!answer.ok) return reply::storeFailure();
    const Standing& standing = answer.standing;
    std::vector<std::string> devids;
    devids.reserve(standing.rows.size());
    for (const RankedRow& row : standing.rows) devids.push_back(row.devid);
    std::vector<ListedProfile> profiles;
    if (parts_.store.listedProfiles(game, devids, profiles) != StoreStatus::ok) return reply::storeFailure();

    JsonReply out;
    out.add("status", "success").beginList("list");
    for (std::size_t i = 0; i < standing.rows.size(); ++i) {
        const ListedProfile& profile = profiles[i];
        out.beginItem()
            .add("name", profile.name)
            .add("pid", publicPlayerId(profile.pid))
            .add("city", profile.city)
            .add("cont", profile.cont)
            .add("scr", shortestNumberText(standing.rows[i].score))
            .endItem();
    }
    out.endList().add("rank", rankText(standing.rank));
    return reply::success(out.finish());
}

HttpResponse GameService::postscore(const JsonBody& body) {
    std::string game, devid, error;
    double score = 0;
    int64_t ahead = 0;
    if (!readGame(body, game, error) || !readText(body, "did", kMaxIdBytes, Characters::any, devid, error) ||
        !readScore(body, "scr", score, error) || !body.integer("ahead", ahead, error))
        return reply::badRequest(error);
    if (auto refusal = refuseUnknownGame(game)) return std::move(*refusal);
    if (auto refusal = refuseUnknownDevice(parts_.store, devid)) return std::move(*refusal);

    const int64_t now = parts_.now();
    if (parts_.store.saveScore(ScoreEntry{game, devid, score, now}) != StoreStatus::ok) return reply::storeFailure();
    parts_.ranks.post(game, devid, score, now, now);
    // The score is stored; a rank that cannot be told now is an error, never a wrong "".
    const RankAnswer rank = parts_.ranks.rankOf(game, devid, Period::all, false, now);
    if (!rank.ok) return reply::storeFailure();
    return reply::success(JsonReply().add("status", "success").add("rank", rankText(rank.rank)).finish());
}

}  // namespace svc
