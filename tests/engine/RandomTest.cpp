/*
 * Checks the random source that tests can steer: queued values are handed out first, then those of
 * the seeded or system generator. Queue and generator are global, so draws made anywhere in the
 * process advance the same state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Random.h"

namespace {

std::vector<uint32_t> draw(int count) {
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(eng::arc4random());
    return values;
}

class RandomTest : public ::testing::Test {
protected:
    // Without this, leftover queued values or a seed would leak into the next test.
    void TearDown() override {
        eng::random::clearQueue();
        eng::random::useSystemSource();
    }
};

TEST_F(RandomTest, QueuedValuesComeFirstThenTheSeededSequence) {
    eng::random::seed(42);
    // The reference run: the same seed is set again below, so both runs start alike.
    const std::vector<uint32_t> seededOnly = draw(5);

    eng::random::seed(42);
    eng::random::queue({7, 0, 0xFFFFFFFFu});
    eng::random::queue({9});
    EXPECT_EQ(eng::random::queuedCount(), 4u);
    // Four queued values and then five generated ones, to match seededOnly.
    const std::vector<uint32_t> values = draw(9);

    const std::vector<uint32_t> queued(values.begin(), values.begin() + 4);
    EXPECT_EQ(queued, (std::vector<uint32_t>{7, 0, 0xFFFFFFFFu, 9}));
    // The queue does not use up the generator: it carries on where the seed starts.
    EXPECT_EQ(std::vector<uint32_t>(values.begin() + 4, values.end()), seededOnly);
    EXPECT_EQ(eng::random::queuedCount(), 0u);
}

TEST_F(RandomTest, SeedsAreReproducibleAndDistinct) {
    eng::random::seed(1);
    const auto first = draw(16);
    eng::random::seed(1);
    EXPECT_EQ(draw(16), first);
    eng::random::seed(2);
    EXPECT_NE(draw(16), first);
}

TEST_F(RandomTest, QueueOverridesTheSystemSourceAndClears) {
    eng::random::useSystemSource();
    eng::random::queue({5, 6});
    EXPECT_EQ(eng::arc4random(), 5u);
    // The 6 is still waiting at this point and must be dropped.
    eng::random::clearQueue();
    EXPECT_EQ(eng::random::queuedCount(), 0u);
    // The system source does not repeat one value over a handful of draws.
    const auto values = draw(8);
    bool allSame = true;
    for (uint32_t v : values) allSame = allSame && v == values.front();
    EXPECT_FALSE(allSame);
}

}  // namespace
