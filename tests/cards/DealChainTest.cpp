// Cards dealt one by one: each takes off when the last has landed, on the next
// frame or after the table's pause, and the end comes after the last landing.
#include "cards/table/DealChain.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/EngineTest.h"

namespace {

class DealChainTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = eng::Layer::create();
        runScene(layer);
        for (int i = 0; i < 3; ++i) {
            cardDetails* details = cardDetails::create();
            details->sprite = eng::Sprite::create();
            layer->addChild(details->sprite);
            cards.push_back(details);
        }
    }
    std::vector<DealChain::Step> steps() const {
        std::vector<DealChain::Step> all;
        for (std::size_t i = 0; i < cards.size(); ++i) all.push_back({cards[i], eng::Vec2(100.0f * (i + 1), 50)});
        return all;
    }
    // Frames until the deal is over, noting the frame each card takes off.
    int framesToDeal(DealChain& chain) {
        takeOffs.clear();
        bool done = false;
        int frame = 0;
        chain.start(*layer, steps(), [&](cardDetails*, int) { takeOffs.push_back(frame); }, [&] { done = true; });
        while (!done && frame < 100) {
            advance(1.0 / 60);
            ++frame;
        }
        return frame;
    }

    eng::Layer* layer = nullptr;
    std::vector<eng::RefPtr<cardDetails>> cards;
    std::vector<int> takeOffs;
};

TEST_F(DealChainTest, ThePauseSpacesTheCardsButNotTheEnd) {
    DealChain quick("quick", 1.0f / 60);
    const int quickFrames = framesToDeal(quick);
    const std::vector<int> quickTakeOffs = takeOffs;
    DealChain paused("paused", 1.0f / 60, 0.1f);
    const int pausedFrames = framesToDeal(paused);
    ASSERT_EQ(quickTakeOffs.size(), 3u);
    ASSERT_EQ(takeOffs.size(), 3u);
    // 0.1 s is six frames; the frame of the landing may count as the first.
    const int extra = (takeOffs[1] - takeOffs[0]) - (quickTakeOffs[1] - quickTakeOffs[0]);
    EXPECT_GE(extra, 5);
    EXPECT_LE(extra, 6);
    EXPECT_EQ(takeOffs[2] - takeOffs[1], takeOffs[1] - takeOffs[0]);
    EXPECT_EQ(pausedFrames - takeOffs[2], quickFrames - quickTakeOffs[2]) << "no pause after the last card";
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->sprite->getPosition(), eng::Vec2(100.0f * (i + 1), 50));
    }
    EXPECT_FALSE(paused.running());
}

}  // namespace
