// A dialog held back while another is on screen opens on the first frame the
// way is clear, once, and not at all when it is cancelled first.
#include <gtest/gtest.h>

#include "cards/table/HeldDialog.h"
#include "tests/support/EngineTest.h"

namespace {

class HeldDialogTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = eng::Layer::create();
        runScene(layer);
    }
    eng::Layer* layer = nullptr;
    HeldDialog held{"heldDialog"};
    bool busy = false;
    int opened = 0;
    void open() {
        held.open(*layer, [this]() { return busy; }, [this]() { ++opened; });
    }
};

TEST_F(HeldDialogTest, OpensAtOnceWhenNothingIsInTheWay) {
    open();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(held.waiting());
    advance(0.5);
    EXPECT_EQ(opened, 1);
}

TEST_F(HeldDialogTest, WaitsForTheOtherDialogToCloseAndOpensOnce) {
    busy = true;
    open();
    open();  // asked again while waiting: still one dialog
    advance(1.0);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(held.waiting());
    busy = false;
    advance(1.0 / 60);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(held.waiting());
    advance(1.0);
    EXPECT_EQ(opened, 1);
}

TEST_F(HeldDialogTest, ACancelledDialogNeverOpens) {
    busy = true;
    open();
    held.cancel(*layer);
    busy = false;
    advance(1.0);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(held.waiting());
}

}  // namespace
