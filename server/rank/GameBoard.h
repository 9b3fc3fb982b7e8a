#pragma once
// The leaderboards of one game: every device's latest score, ranked all time, over the
// last 7 UTC days (today included) and over the current UTC day. The day lists follow
// the clock: at midnight the day list empties and the week list drops the day that left
// the window, touching only the devices that posted on it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/rank/DeviceKey.h"
#include "server/rank/OrderStatisticTree.h"

namespace svc {

enum class Period { daily, weekly, all };

struct RankedRow {
    std::string devid;
    double score = 0;
};

struct Standing {
    std::optional<std::size_t> rank;  // the asking device's 1-based place, if it has one
    std::vector<RankedRow> rows;
};

int64_t utcDayOf(int64_t microseconds);

class GameBoard {
public:
    explicit GameBoard(int64_t now);

    // Keeps the later post of a device; false when an earlier one was ignored.
    bool post(const DeviceKey& device, double score, int64_t postedAt, int64_t now);
    // ascending: low scores first, the exact reverse of the high-first order.
    std::optional<std::size_t> rankOf(const DeviceKey& device, Period period, bool ascending, int64_t now);
    // The first `count` rows; the rank is the asking device's, if given.
    Standing top(Period period, bool ascending, std::size_t count, const std::optional<DeviceKey>& asking,
                 int64_t now);
    // The `count` rows just before the asking device; with no place of its own, the last
    // `count` rows, since everyone listed is ahead of it.
    Standing ahead(Period period, bool ascending, std::size_t count, const std::optional<DeviceKey>& asking,
                   int64_t now);
    std::size_t size(Period period, int64_t now);

private:
    struct Slot {
        DeviceKey device;
        double score = 0;
        int64_t postedAt = 0;
    };

    void rollTo(int64_t day);  // exclusive lock held
    void ensureDay(int64_t now);
    OrderStatisticTree& tree(Period period);
    bool inPeriod(const Slot& slot, Period period) const;
    RankKey keyOf(uint32_t slot) const { return RankKey{slots_[slot].score, slots_[slot].postedAt, slot}; }
    std::optional<std::size_t> placeOf(const std::optional<DeviceKey>& device, Period period, bool ascending);
    RankedRow rowAt(Period period, bool ascending, std::size_t place);

    std::shared_mutex mutex_;
    std::unordered_map<DeviceKey, uint32_t, DeviceKeyHash> slotOf_;
    std::vector<Slot> slots_;
    OrderStatisticTree all_, weekly_, daily_;
    int64_t currentDay_;
    std::map<int64_t, std::vector<uint32_t>> postedOnDay_;  // the week window's posts, by day
};

}  // namespace svc
