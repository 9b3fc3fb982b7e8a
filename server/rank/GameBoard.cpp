/*
 * Gives each device one slot and files that slot's key in up to three trees, one per period. A
 * post replaces the old key in the trees that held it, while per-day buckets of slot numbers tell
 * rollTo() which keys to drop as the day advances. Queries first bring the day up to date through
 * ensureDay(), then read under a shared lock; post() does its rolling and writing under one
 * exclusive lock. Trees find a key by its value, so a key must leave them before its slot's score
 * or time changes.
 */
#include "server/rank/GameBoard.h"

#include <algorithm>
#include <mutex>

namespace svc {
namespace {

constexpr int64_t kMicrosecondsPerDay = 86'400'000'000;
constexpr int64_t kWeekDays = 7;

}  // namespace

int64_t utcDayOf(int64_t microseconds) {
    // Floor division, so a moment before 1970 still falls on its own day.
    int64_t day = microseconds / kMicrosecondsPerDay;
    // Division truncates towards zero: -1 microsecond gives quotient 0 and remainder -1, so the
    // day becomes -1.
    if (microseconds % kMicrosecondsPerDay < 0) --day;
    return day;
}

GameBoard::GameBoard(int64_t now) : currentDay_(utcDayOf(now)) {}

OrderStatisticTree& GameBoard::tree(Period period) {
    switch (period) {
        case Period::daily: return daily_;
        case Period::weekly: return weekly_;
        case Period::all: break;
    }
    return all_;
}

bool GameBoard::inPeriod(const Slot& slot, Period period) const {
    const int64_t day = utcDayOf(slot.postedAt);
    switch (period) {
        case Period::daily: return day >= currentDay_;
        // With currentDay_ at 100 the window is day 94 and up; a post dated after the current day
        // counts too, here and in the daily case.
        case Period::weekly: return day > currentDay_ - kWeekDays;
        case Period::all: break;
    }
    return true;
}

void GameBoard::rollTo(int64_t day) {
    if (day <= currentDay_) return;
    const int64_t firstWeekDay = day - kWeekDays + 1;
    // The map is ordered by day, so expired buckets come first: for day 100, those below 94 go.
    while (!postedOnDay_.empty() && postedOnDay_.begin()->first < firstWeekDay) {
        const auto& [bucketDay, bucket] = *postedOnDay_.begin();
        for (uint32_t slot : bucket) {
            // A device that posted again later sits in a later bucket and stays.
            if (utcDayOf(slots_[slot].postedAt) == bucketDay) weekly_.erase(keyOf(slot));
        }
        postedOnDay_.erase(postedOnDay_.begin());
    }
    currentDay_ = day;
    daily_.clear();
    // The emptied day list is refilled from buckets dated the new day or later, which exist when
    // posts carried a time ahead of the clock.
    for (auto bucket = postedOnDay_.lower_bound(day); bucket != postedOnDay_.end(); ++bucket) {
        for (uint32_t slot : bucket->second)
            if (utcDayOf(slots_[slot].postedAt) == bucket->first) daily_.insert(keyOf(slot));
    }
}

void GameBoard::ensureDay(int64_t now) {
    const int64_t day = utcDayOf(now);
    {
        std::shared_lock<std::shared_mutex> lock(mutex_);
        if (day <= currentDay_) return;
    }
    // A shared lock cannot be upgraded, so it is dropped and an exclusive one taken; rollTo()
    // tests the day again in case another thread rolled first.
    std::unique_lock<std::shared_mutex> lock(mutex_);
    rollTo(day);
}

bool GameBoard::post(const DeviceKey& device, double score, int64_t postedAt, int64_t now) {
    std::unique_lock<std::shared_mutex> lock(mutex_);
    rollTo(utcDayOf(now));
    // The next index is offered as the slot number; a known device keeps the one it has. Slots are
    // never removed, so the numbers stay valid.
    auto [found, fresh] = slotOf_.try_emplace(device, static_cast<uint32_t>(slots_.size()));
    const uint32_t slot = found->second;
    bool alreadyInTodaysBucket = false;
    if (fresh) {
        slots_.push_back(Slot{device, score, postedAt});
    } else {
        Slot& existing = slots_[slot];
        if (postedAt < existing.postedAt) return false;
        const RankKey old = keyOf(slot);
        all_.erase(old);
        if (inPeriod(existing, Period::weekly)) weekly_.erase(old);
        if (inPeriod(existing, Period::daily)) daily_.erase(old);
        // A slot must stand only once in a bucket, or rollTo() could insert its key into daily_
        // twice; a second post on the same day therefore skips the push below.
        alreadyInTodaysBucket = inPeriod(existing, Period::weekly) &&
                                utcDayOf(existing.postedAt) == utcDayOf(postedAt);
        existing.score = score;
        existing.postedAt = postedAt;
    }
    const RankKey key = keyOf(slot);
    all_.insert(key);
    if (inPeriod(slots_[slot], Period::weekly)) {
        weekly_.insert(key);
        if (!alreadyInTodaysBucket) postedOnDay_[utcDayOf(postedAt)].push_back(slot);
    }
    if (inPeriod(slots_[slot], Period::daily)) daily_.insert(key);
    return true;
}

std::optional<std::size_t> GameBoard::placeOf(const std::optional<DeviceKey>& device, Period period,
                                              bool ascending) {
    if (!device) return std::nullopt;
    auto found = slotOf_.find(*device);
    if (found == slotOf_.end() || !inPeriod(slots_[found->second], period)) return std::nullopt;
    OrderStatisticTree& ranked = tree(period);
    const std::size_t place = ranked.countBefore(keyOf(found->second));
    // The trees hold high scores first, so low-first order mirrors the place: with 10 keys, place
    // 2 becomes 7.
    return ascending ? ranked.size() - 1 - place : place;
}

RankedRow GameBoard::rowAt(Period period, bool ascending, std::size_t place) {
    OrderStatisticTree& ranked = tree(period);
    const RankKey& key = ranked.at(ascending ? ranked.size() - 1 - place : place);
    return RankedRow{slots_[key.slot].device.text(), key.score};
}

std::optional<std::size_t> GameBoard::rankOf(const DeviceKey& device, Period period, bool ascending, int64_t now) {
    ensureDay(now);
    std::shared_lock<std::shared_mutex> lock(mutex_);
    const auto place = placeOf(device, period, ascending);
    if (!place) return std::nullopt;
    return *place + 1;
}

Standing GameBoard::top(Period period, bool ascending, std::size_t count, const std::optional<DeviceKey>& asking,
                        int64_t now) {
    ensureDay(now);
    std::shared_lock<std::shared_mutex> lock(mutex_);
    Standing standing;
    if (const auto place = placeOf(asking, period, ascending)) standing.rank = *place + 1;
    const std::size_t end = std::min(count, tree(period).size());
    standing.rows.reserve(end);
    for (std::size_t place = 0; place < end; ++place) standing.rows.push_back(rowAt(period, ascending, place));
    return standing;
}

Standing GameBoard::ahead(Period period, bool ascending, std::size_t count, const std::optional<DeviceKey>& asking,
                          int64_t now) {
    ensureDay(now);
    std::shared_lock<std::shared_mutex> lock(mutex_);
    Standing standing;
    const auto place = placeOf(asking, period, ascending);
    if (place) standing.rank = *place + 1;
    const std::size_t end = place ? *place : tree(period).size();
    // End 7 and count 3 give start 4, so rows 4 to 6; with end 2 the start is 0, as the unsigned
    // subtraction would wrap.
    const std::size_t start = end > count ? end - count : 0;
    standing.rows.reserve(end - start);
    for (std::size_t at = start; at < end; ++at) standing.rows.push_back(rowAt(period, ascending, at));
    return standing;
}

std::size_t GameBoard::size(Period period, int64_t now) {
    ensureDay(now);
    std::shared_lock<std::shared_mutex> lock(mutex_);
    return tree(period).size();
}

}  // namespace svc
