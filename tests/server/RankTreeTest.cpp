// The order-statistic tree and a game's period boards against plain reference models.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "server/rank/GameBoard.h"
#include "server/rank/OrderStatisticTree.h"

namespace svc {
namespace {

// Exact comparison of the scores works because the tree and the reference hold copies of the same
// key.
bool sameKey(const RankKey& a, const RankKey& b) {
    return a.score == b.score && a.postedAt == b.postedAt && a.slot == b.slot;
}

TEST(OrderStatisticTree, PlacesMatchASortedListThroughInsertsAndErases) {
    // The fixed seed gives the same steps on every run, so a failure can be repeated.
    std::mt19937 random(7);
    OrderStatisticTree tree;
    std::vector<RankKey> reference;
    uint32_t nextSlot = 0;
    for (int step = 0; step < 20000; ++step) {
        // About two steps in three insert and one erases, so the tree grows to several thousand
        // keys. An empty reference forces an insert, which also keeps the modulo below from
        // dividing by zero.
        if (reference.empty() || random() % 3 != 0) {
            // Few distinct scores, so ties are common.
            RankKey key{static_cast<double>(random() % 50), static_cast<int64_t>(random() % 5), nextSlot++};
            tree.insert(key);
            // Inserting at the lower bound keeps the reference sorted by rankedBefore, so an index
            // in it is the place the tree must report.
            reference.insert(std::lower_bound(reference.begin(), reference.end(), key, rankedBefore), key);
        } else {
            const std::size_t victim = random() % reference.size();
            ASSERT_TRUE(tree.erase(reference[victim]));
            reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(victim));
        }
        ASSERT_EQ(tree.size(), reference.size());
        // Walking all places at every step would be slow, so it is done on each 97th. at and
        // countBefore must undo each other.
        if (step % 97 == 0) {
            for (std::size_t place = 0; place < reference.size(); ++place) {
                ASSERT_TRUE(sameKey(tree.at(place), reference[place])) << place;
                ASSERT_EQ(tree.countBefore(reference[place]), place);
            }
        }
    }
    // No inserted score reaches 50, so this key is surely absent and erase must say so.
    EXPECT_FALSE(tree.erase(RankKey{1e9, 0, 1}));
    tree.clear();
    EXPECT_EQ(tree.size(), 0u);
}

// The boards against a brute-force model: every device's latest post, filtered by day.
TEST(GameBoard, PeriodsAndPlacesMatchABruteForceModelAsDaysPass) {
    constexpr int64_t kDay = 86'400'000'000;
    // Noon of UTC day 19,000, in microseconds.
    const int64_t start = 19'000 * kDay + kDay / 2;
    std::mt19937 random(11);
    GameBoard board(start);
    struct Post {
        double score;
        int64_t at;
    };
    std::map<int, Post> latest;  // device number -> latest post
    auto device = [](int number) {
        DeviceKey key;
        key.bytes[0] = static_cast<uint8_t>(number);
        key.bytes[1] = 0x5a;
        return key;
    };

    int64_t now = start;
    for (int step = 0; step < 3000; ++step) {
        // The generator yields at most 4,294,967,295, so one step is under 72 minutes; 3000 steps
        // still cross many midnights.
        now += static_cast<int64_t>(random() % (kDay / 6));  // days pass, several posts a day
        const int number = static_cast<int>(random() % 40);
        const double score = static_cast<double>(random() % 30);
        board.post(device(number), score, now, now);
        latest[number] = Post{score, now};

        if (step % 50 != 0) continue;
        const int64_t today = utcDayOf(now);
        for (Period period : {Period::daily, Period::weekly, Period::all}) {
            std::vector<std::pair<RankKey, int>> expected;
            for (const auto& [n, posted] : latest) {
                const int64_t day = utcDayOf(posted.at);
                // With today at 19,010, the week takes days 19,004 to 19,010.
                const bool in = period == Period::all || (period == Period::weekly ? day > today - 7 : day == today);
                // The model does not know the board's slots and puts 0; score and post time have
                // to settle the order.
                if (in) expected.push_back({RankKey{posted.score, posted.at, 0}, n});
            }
            std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
                return rankedBefore(a.first, b.first);
            });
            ASSERT_EQ(board.size(period, now), expected.size()) << "step " << step;
            // At most 40 devices post, so a limit of 100 returns the whole list.
            const Standing top = board.top(period, false, 100, std::nullopt, now);
            ASSERT_EQ(top.rows.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(top.rows[i].devid, device(expected[i].second).text());
                ASSERT_EQ(board.rankOf(device(expected[i].second), period, false, now), i + 1);
                // Index i counts from 0. In a list of five, the first row has rank 1 in one
                // direction and 5 in the other.
                ASSERT_EQ(board.rankOf(device(expected[i].second), period, true, now), expected.size() - i);
            }
        }
    }
    // An older post than the one held is ignored.
    ASSERT_TRUE(board.post(device(99), 5, now, now));
    // A score of 1e6 would lead the list, as all others are below 30, so the next check would
    // notice if this post had been taken.
    EXPECT_FALSE(board.post(device(99), 1e6, now - 1, now));
    EXPECT_LT(board.top(Period::all, false, 1, std::nullopt, now).rows[0].score, 1e6);
}

}  // namespace
}  // namespace svc
