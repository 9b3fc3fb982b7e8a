// The runner's label check finds a label across its frame or off the screen,
// and leaves alone what fits or what a scroll view is cutting.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/EngineTest.h"
#include "tools/runner/LabelCheck.h"

namespace {

class LabelCheckTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance()->setSearchPaths({"gfx"});
        root_ = eng::Node::create();
        root_->retain();
        // A display frame of 220 x 54 points with its centre at (740, 768).
        eng::Sprite* frame = eng::Sprite::create("movescore.png");
        ASSERT_NE(frame, nullptr);
        frame->setPosition(740, 768);
        root_->addChild(frame);
    }
    void TearDown() override {
        root_->release();
        EngineTest::TearDown();
    }
    eng::Label* label(const char* text, float x, float y, eng::Node* parent = nullptr) {
        eng::Label* made = eng::Label::createWithSystemFont(text, "Arial", 40);
        made->setPosition(x, y);
        (parent ? parent : root_)->addChild(made);
        return made;
    }
    std::vector<std::string> check(const std::map<std::string, std::string>& widest = {}) {
        return runner::labelsOutOfPlace(root_, eng::Size(1280, 800), widest);
    }
    eng::Node* root_ = nullptr;
};

TEST_F(LabelCheckTest, FindsALabelAcrossItsFrameOrOffTheScreen) {
    label("Score: 0", 740, 768);
    EXPECT_TRUE(check().empty());
    // The same label at the widest text it can show.
    const std::map<std::string, std::string> widest{{std::string("Score: 0"), std::string("Score: 999999")}};
    const std::vector<std::string> wide = check(widest);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_NE(wide[0].find("\"Score: 999999\""), std::string::npos) << wide[0];
    EXPECT_NE(wide[0].find("crosses its frame \"movescore.png\" [630, 5, 220, 54]"), std::string::npos) << wide[0];

    label("Get More Games", 60, 400);  // on no frame, but past the left edge
    const std::vector<std::string> faults = check();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("\"Get More Games\""), std::string::npos);
    EXPECT_NE(faults[0].find("leaves the design area"), std::string::npos) << faults[0];
}

TEST_F(LabelCheckTest, LeavesOutWhatIsHiddenEmptyOrCutByAScrollView) {
    label("Points: -123456", 740, 768)->setVisible(false);
    label("", 740, 768);
    eng::Node* scrolled = eng::Node::create();
    scrolled->setContentSize(eng::Size(400, 100));
    scrolled->setClippingToBounds(true);
    root_->addChild(scrolled);
    label("Backgammon and more", 0, 50, scrolled);  // half out of the view's left edge
    EXPECT_TRUE(check().empty());
}

}  // namespace
