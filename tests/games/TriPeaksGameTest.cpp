// Whole TriPeaks games played by touch until the table is cleared, the bonuses
// of a win, and the rewarded extra card of a stuck game.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "games/tripeaks/TriPeaksRules.h"
#include "host/Notifications.h"
#include "record/gameData.h"
#include "tests/games/TriPeaksLayouts.h"
#include "tests/support/table/TableQuery.h"

namespace tripeakstest {
namespace {

// The runs add up to 28 cards, the whole table. Of the 24 cards in the stock one turns onto the
// waste after the deal and three are drawn between the runs, which leaves the 20 that the bonus is
// paid for.
class TriPeaksGameTest : public TriPeaksTest {
protected:
    // Runs of 9, 9, 7 and 3 cards, three draws: 1100 points, 20 cards left in
    // the stock and a card bonus of 35 at the end.
    const ChainDeal deal = chainDeal({9, 9, 7, 3});

    // Plays the deal's cards in order, drawing before each run but the first,
    // and stops before its last card.
    void playAllButTheLast() {
        std::size_t played = 0;
        for (std::size_t run = 0; run < deal.runs.size(); ++run) {
            if (run > 0) {
                tapStock();
                waitForCards();
            }
            for (int n = 0; n < deal.runs[run]; ++n) {
                // Stops with 27 of the 28 cards played, so a test can set the clock before the
                // winning touch.
                if (played + 1 == deal.playOrder.size()) return;
                const auto [row, k] = deal.playOrder[played++];
                play(dealt(row, k));
                // A failed ASSERT returns from this helper only; the calling test goes on and
                // fails at its own checks.
                ASSERT_EQ(dealt(row, k)->pile, waste()) << "row " << row << " card " << k;
            }
        }
    }
    // The last card of the chain is the rightmost peak.
    void playTheLast() { play(dealt(0, 2)); }
};

TEST_F(TriPeaksGameTest, ClearingTheTableAfterSixtySecondsPaysTheTimeAndStockBonuses) {
    startTable(deal.layout);
    // The running total is kept across games, so the win is checked as an increase over this
    // value.
    const int runningTotal = gameData::getData()->score;
    playAllButTheLast();
    // The last card is worth 25, so the score reaches 1100 only with the winning touch.
    EXPECT_EQ(table->score, 1100 - 25);
    while (table->elapsed < 60) advance(0.25);
    // Forgets the sounds of the first 27 cards; the check below then sees just the last card and
    // the win.
    tablequery::takeEffectsPlayed();
    playTheLast();
    ASSERT_TRUE(table->tableCleared());
    EXPECT_EQ(table->cardBonus, 35);
    const int bonus = tripeaks::timeBonus(60, 1100) + 20 * 35;
    // Spelled out in numbers, so a change in the time bonus rule shows up here: 880 for the time
    // and 20 * 35 = 700 for the stock, 1580 together and a final score of 2680.
    ASSERT_EQ(bonus, 880 + 700);
    EXPECT_EQ(table->gameScoreLabel->getString(), "Game score: 1100");
    EXPECT_EQ(table->timeBonusLabel->getString(), "Time bonus: " + std::to_string(bonus));
    EXPECT_EQ(table->score, 1100 + bonus);
    EXPECT_EQ(table->bestScoreLabel->getString(), "Best score: " + std::to_string(1100 + bonus));
    for (const eng::Label* label : {table->gameScoreLabel, table->timeBonusLabel, table->bestScoreLabel}) {
        EXPECT_TRUE(label->isVisible());
    }
    EXPECT_EQ(gameData::getData()->score, runningTotal + 1100 + bonus);
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey(TripeakScene::BEST_SCORE_KEY, 0), 1100 + bonus);
    EXPECT_EQ(tablequery::takeEffectsPlayed(), (std::vector<std::string>{"cardplace.wav", "gamewon.wav"}));
    for (const std::string& name : cardsOf(stock())) EXPECT_NE(name[0], '-') << "the stock turns face up";

    // The stock flies home one card every 0.4 s, each with its bonus.
    for (int left = 19; left >= 0; --left) {
        advance(0.4);
        // The count includes the base, so it stays one above the number on the label and ends at
        // 1.
        ASSERT_EQ(stock()->count(), static_cast<std::size_t>(left + 1));
        EXPECT_EQ(table->stockCountLabel->getString(), std::to_string(left));
        ASSERT_NE(table->messageBubble, nullptr);
        EXPECT_EQ(table->messageBubble->getString(), "Card Bonus: +35");
    }
    advance(1);
    EXPECT_EQ(table->bonusCards->count(), 20u);
    // The stock cards fly to the top of the waste, and the first to leave has settled there.
    EXPECT_EQ(table->bonusCards->at<cardDetails>(0)->sprite->getPosition(), top(waste())->sprite->getPosition());
    const int elapsed = table->elapsed;
    advance(3);
    EXPECT_EQ(table->elapsed, elapsed) << "the clock has stopped";
    pressButton("undo");
    EXPECT_EQ(table->score, 1100 + bonus) << "a won game is not taken back";
    pressButton("pause");
    EXPECT_NE(dialog(), nullptr) << "the pause button pauses a won game too";
}

TEST_F(TriPeaksGameTest, AfterThreeHundredSecondsAWinPaysNoBonus) {
    startTable(deal.layout);
    playAllButTheLast();
    while (table->elapsed < 300) advance(1);
    // At 300 seconds the game is announced as over, yet the table still takes touches: the last
    // card below can be played and scores its points.
    ASSERT_NE(table->messageBubble, nullptr);
    EXPECT_EQ(table->messageBubble->getString(), "Game Over!");
    playTheLast();
    EXPECT_EQ(table->score, 1100);
    EXPECT_TRUE(table->gameScoreLabel->isVisible());
    EXPECT_FALSE(table->timeBonusLabel->isVisible());
    EXPECT_FALSE(table->bestScoreLabel->isVisible());
    advance(2);
    // The 20 cards left and the base. With no bonus to pay, they neither turn over nor fly away.
    EXPECT_EQ(stock()->count(), 21u) << "the stock stays";
    EXPECT_EQ(cardsOf(stock()).front()[0], '-');
}

TEST_F(TriPeaksGameTest, ANewGameDuringTheStockBonusLeavesTheNewStockAlone) {
    startTable(deal.layout);
    playAllButTheLast();
    playTheLast();  // and 0.35 s
    // With the 0.35 s of the last play this makes 0.85 s, enough for the flights at 0.4 s and 0.8
    // s but not for a third.
    advance(0.5);
    ASSERT_EQ(table->bonusCards->count(), 2u);
    pressButton("pause");
    advance(0.4);
    pressDialogButton("restart");
    waitForDeal();
    EXPECT_EQ(table->bonusCards->count(), 0u);
    EXPECT_EQ(table->stockCountLabel->getString(), "23");
    // Long enough for several more flights at 0.4 s apart, had the old bonus run on into the new
    // game.
    advance(2);
    EXPECT_EQ(stock()->count(), 24u);
    EXPECT_EQ(table->stockCountLabel->getString(), "23");
    // The base and the first card turned from the new stock.
    EXPECT_EQ(waste()->count(), 2u);
    EXPECT_FALSE(table->timeBonusLabel->isVisible());
}

// Nothing in the stock fits the lowest row (Three to Queen of Spades), and the
// stock's last card is an Ace.
Layout stuckLayout() {
    // Play goes one rank up or down, so an Ace needs a Two or a King and the lowest row offers
    // neither. Twelve Hearts, eleven Clubs and the Ace make exactly the 24 cards of the stock, so
    // no unnamed card can follow the Ace.
    Layout layout;
    layout.rows[3] = {"3S", "4S", "5S", "6S", "7S", "8S", "9S", "TS", "JS", "QS"};
    for (const char* rank : {"2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K"}) {
        layout.stockDraws.push_back(std::string(rank) + "H");
    }
    for (const char* rank : {"2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q"}) {
        layout.stockDraws.push_back(std::string(rank) + "C");
    }
    layout.stockDraws.push_back("AH");
    return layout;
}

TEST_F(TriPeaksGameTest, AStuckGameOffersAVideoThatGivesACardBack) {
    // The button needs both advertisements and an available video. The case that shows it comes
    // last, because the rest of the test goes on with that stuck table.
    struct Case {
        const char* what;
        bool adsSupported, videoAvailable, shown;
    } cases[] = {
        {"no video", true, false, false},
        {"no advertisements", false, true, false},
        {"a video is available", true, true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        gameData::bAdSupported = test.adsSupported;
        scriptedHost->setAnswer("isVideoAd", host::Value(test.videoAvailable));
        startTable(stuckLayout());
        // A count of 1 is the base alone: the stock is drawn out.
        while (stock()->count() > 1) {
            tapStock();
            waitForCards();
        }
        ASSERT_EQ(cardsOf(waste()).back(), "AH");
        ASSERT_NE(table->messageBubble, nullptr);
        EXPECT_EQ(table->messageBubble->getString(), "No more moves!");
        EXPECT_EQ(table->addCardButton->isVisible(), test.shown);
    }
    // Discards the host calls made so far, so the checks below see only what the button causes.
    methodsCalled();
    pressButton("addcard");
    EXPECT_FALSE(table->addCardButton->isVisible());
    ASSERT_NE(table->messageBubble, nullptr);
    EXPECT_EQ(table->messageBubble->getString(), "+1 card watch this video");
    // Brackets the delay before the video: no call after 1.9 s, exactly one after 2.1 s.
    advance(1.9);
    EXPECT_TRUE(methodsCalled().empty());
    advance(0.2);
    const std::vector<host::RecordedCall> calls = scriptedHost->takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "showVideoAd");

    const std::size_t onWaste = waste()->count();
    // Picks the waste card to give back, counted from 0 without the base: 2H, 3H, 4H, 5H, 6H, 7H,
    // so 5 means 7H. It must be queued before the notice that hands out the reward.
    eng::random::queue({5});
    eng::NotificationCenter::getInstance()->postNotification(notifications::assigninappads, eng::String::create("1"));
    EXPECT_EQ(waste()->count(), onWaste - 1);
    // The base and the returned card, which lies face down on the base place as the stock's only
    // card.
    ASSERT_EQ(stock()->count(), 2u);
    EXPECT_EQ(cardsOf(stock()).front(), "-7H") << "the waste's sixth card";
    EXPECT_EQ(top(stock())->sprite->getPosition(), stock()->at<cardDetails>(0)->sprite->getPosition());
    EXPECT_EQ(table->stockCountLabel->getString(), "1");
    tapStock();
    waitForCards();
    EXPECT_EQ(cardsOf(waste()).back(), "7H") << "drawn again, it fits the Six and the Eight";
    EXPECT_TRUE(table->isPossibleMove());

    // A new game does not keep the offer of the stuck one.
    eng::NotificationCenter::getInstance()->postNotification(notifications::videoAdsAvailable, eng::String::create("0"));
    ASSERT_TRUE(table->addCardButton->isVisible());
    pressButton("pause");
    advance(0.4);
    pressDialogButton("restart");
    EXPECT_FALSE(table->addCardButton->isVisible());
}

TEST_F(TriPeaksGameTest, OnlyAVideoNoticeOfZeroShowsTheButton) {
    startTable(stuckLayout());
    // Read as numbers in the manner of atoi, these texts except "1" would come out as zero, so
    // they show that the notice is compared as text.
    for (const char* text : {"1", "abc", "0x0", "", " 0"}) {
        eng::NotificationCenter::getInstance()->postNotification(notifications::videoAdsAvailable, eng::String::create(text));
        EXPECT_FALSE(table->addCardButton->isVisible()) << '"' << text << '"';
    }
    // A notice without an object must be ignored as well.
    eng::NotificationCenter::getInstance()->postNotification(notifications::videoAdsAvailable, nullptr);
    EXPECT_FALSE(table->addCardButton->isVisible());
    // Comes last, because once shown the button would hide a wrong answer to the other texts.
    eng::NotificationCenter::getInstance()->postNotification(notifications::videoAdsAvailable, eng::String::create("0"));
    EXPECT_TRUE(table->addCardButton->isVisible());
}

}  // namespace
}  // namespace tripeakstest
