// The end of a hand and of a game: the statistics, the dialogs, the passage to
// the next hand or game, the pause and back keys, help, and the ad after a deal.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "record/gameData.h"
#include "tests/games/HeartsFixture.h"
#include "ui/SceneFlow.h"

namespace heartstest {
namespace {

// The human leads the Two of Clubs; each computer holds one club, a Three, Four and Five.
const Deal lastTrickDeal = {{{"2C"}, {"3C"}, {"4C"}, {"5C"}}};

// Reaches the end of a hand with a single trick. The tests then follow the result dialog, the next
// deal and the saved statistics from there, stepping time by hand to land just before or just
// after a timed event.
class HeartsScoringTest : public HeartsTest {
protected:
    // A hand whose first trick is played as the last of the hand, from these totals.
    // The trick carries no points; seat 3 takes it.
    void playLastTrick(const std::array<int, 4>& totals) {
        startTable();
        waitForDeal();
        // Kind 4 is the hand without an exchange, so play opens one second after the deal and no
        // cards need marking.
        nextHand(lastTrickDeal, 4);
        advance(1.0);
        ASSERT_TRUE(table->leaderChosen);
        // The totals go in once the hand is dealt and before the trick is counted. As that trick
        // is worth nothing, they are also the final totals of the hand.
        for (int s = 0; s < 4; ++s) seat(s)->total = totals[static_cast<std::size_t>(s)];
        // With twelve tricks already counted, the one about to be played becomes the thirteenth
        // and closes the hand.
        table->tricksPlayed = 12;
        // Switched on here so that a test can tell whether the end of a game switches it off.
        gameData::getData()->gmHint = true;
        // Empties the recorded sounds, so a later call returns only those made from the last trick
        // onwards.
        takeEffects();
        tapHumanCard("2C");
        // The first 0.75 s lets the three computers follow the human's card. The other 1.05 s
        // covers the pause in which the full trick lies on the table before it is counted.
        advance(0.75 + 1.05);
        ASSERT_TRUE(table->handComplete);
        EXPECT_EQ(table->tricksPlayed, 13);
        advance(0.35);  // the dialog has zoomed in
    }
    std::array<int, 4> totals() const { return {seat(0)->total, seat(1)->total, seat(2)->total, seat(3)->total}; }
};

TEST_F(HeartsScoringTest, TheEndOfAHandDecidesTheGameAndWritesItsStatistics) {
    // A game ends once a total reaches 40, and the lowest total wins. In the first case 41 ends it
    // and the human's 38 is beaten by 20. In the second 40 ends it and the human's 30 ties for
    // lowest, which counts as a win. In the third 39 is one short, so only the hand is over.
    const struct {
        std::array<int, 4> totals;
        int dialogType;
        bool saved;
        int gamesWon;
        float bonusPoints;
    } cases[] = {
        {{38, 41, 20, 25}, ExitLayer::HEARTS_LOST, true, 0, 1000},
        {{30, 40, 30, 35}, ExitLayer::HEARTS_WON, true, 1, 3000},
        {{39, 39, 12, 7}, ExitLayer::AUTO_COMPLETE_OFFER, false, 0, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialogType);
        // Every case needs a fresh table and record, so the fixture is restarted by hand. The
        // framework's own teardown then pairs with the last of these set-ups.
        TearDown();
        SetUp();
        playLastTrick(c.totals);
        EXPECT_EQ(totals(), c.totals) << "the last trick carried nothing";
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->popupType, c.dialogType);
        EXPECT_EQ(dialog()->gameCode, 6);
        EXPECT_TRUE(table->bPopup);
        const gameData* data = gameData::getData();
        EXPECT_EQ(data->hand, 1);
        EXPECT_DOUBLE_EQ(data->games, 1);
        EXPECT_EQ(data->gameswin, c.gamesWon);
        EXPECT_FLOAT_EQ(data->fpoints, c.bonusPoints);
        // playLastTrick set the flag, so it must survive a mere end of hand and be cleared only in
        // the two cases where the game ended.
        EXPECT_EQ(data->gmHint, !c.saved) << "the first finished game ends the pointer";
        // The count in memory rises after every hand, but the store is written only at the end of
        // a game. -99999 is the answer expected for a key that was never written.
        EXPECT_EQ(storedInt("hand"), c.saved ? 1 : -99999) << "saved when a game ends";
        EXPECT_EQ(storedInt("gameswin"), c.saved ? c.gamesWon : -99999);
        // The kind moves on as soon as the hand ends, before the next deal is asked for.
        EXPECT_EQ(table->exchangeKind, 1) << "after the fourth hand the exchange cycle starts again";
        const std::vector<std::string> effects = takeEffects();
        EXPECT_EQ(std::count(effects.begin(), effects.end(), "gamewon.wav"), c.gamesWon);
    }
}

TEST_F(HeartsScoringTest, TheHandResultsOkDealsTheNextHandWithTheTotalsCarriedOver) {
    playLastTrick({39, 39, 12, 7});
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::AUTO_COMPLETE_OFFER);
    const std::vector<GameTable::PlayerTotal> shown = table->playerTotals();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].name, "You");
    EXPECT_EQ(shown[2].score, 12);
    pressDialogButton("yes");
    EXPECT_FALSE(table->bPopup);
    // The two steps straddle the delay: at 0.55 s the old hand must still stand, and at 0.65 s the
    // new one must have replaced it.
    advance(0.55);
    EXPECT_TRUE(table->handComplete) << "the next hand comes 0.6 s later";
    advance(0.1);
    EXPECT_FALSE(table->handComplete);
    EXPECT_EQ(totals(), (std::array<int, 4>{39, 39, 12, 7}));
    EXPECT_EQ(seat(1)->totalLabel->getString(), "(39)");
    EXPECT_EQ(table->exchangeKind, 1);
    // The hand just finished held one card a seat, so thirteen shows that a full new deal took
    // place.
    EXPECT_EQ(handNames(0).size(), 13u);
    waitForDeal();
    EXPECT_TRUE(table->selectLabel->isVisible()) << "a hand with an exchange";
}

TEST_F(HeartsScoringTest, YesAfterAFinishedGameChargesAHundredAndStartsAFreshGame) {
    playLastTrick({30, 40, 30, 35});
    const std::vector<std::string> names = {seat(1)->name, seat(2)->name, seat(3)->name};
    pressDialogButton("yes");
    // The fresh game is paid for at once, 500 - 100 = 400, and the new score is stored without
    // waiting for the deal.
    EXPECT_EQ(gameData::getData()->score, 400);
    EXPECT_EQ(storedInt("score"), 400);
    // Checked before time moves on: the labels fall to zero with the button press, ahead of the
    // delayed deal.
    for (int s = 0; s < 4; ++s) EXPECT_EQ(seat(s)->totalLabel->getString(), "(0)");
    advance(0.7);
    EXPECT_EQ(totals(), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(table->exchangeKind, 1);
    // A new game at the same table keeps its opponents, so the names must match those read before
    // the button was pressed.
    EXPECT_EQ((std::vector<std::string>{seat(1)->name, seat(2)->name, seat(3)->name}), names);
}

TEST_F(HeartsScoringTest, NoLeavesTheFinishedTableAndThePauseMenuDealsWithTheOldTotals) {
    playLastTrick({38, 41, 20, 25});
    pressDialogButton("no");
    // Well past the 0.6 s that a next hand would take, which shows that none was scheduled.
    advance(2.0);
    EXPECT_FALSE(table->bPopup);
    EXPECT_TRUE(table->handComplete);
    // The fixture may give no dialog or one that has left the scene, and both count as closed.
    EXPECT_EQ(dialog() ? dialog()->getParent() : nullptr, nullptr) << "the dialog has gone";
    pressButton("pause");
    advance(0.35);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::PAUSE_MENU);
    pressDialogButton("restart");
    advance(0.7);
    EXPECT_FALSE(table->handComplete);
    // Restarting from the pause menu deals a hand, not a game. The totals therefore stay, even
    // with one of them already past 40.
    EXPECT_EQ(totals(), (std::array<int, 4>{38, 41, 20, 25}));
}

TEST_F(HeartsScoringTest, ThePauseMenuRestartsTheHandKeepingThePointsAlreadyScored) {
    startTable();
    waitForDeal();
    // Seats 1 and 2 hold no club and throw the Queen and the Ace of Hearts on the Two.
    const Deal deal = {{
        {"2C", "3C", "2D", "3D", "4D", "5D", "6D", "7D", "8D", "9D", "TD", "JD", "QD"},
        {"2S", "3S", "4S", "5S", "6S", "7S", "8S", "9S", "TS", "JS", "KS", "AS", "QS"},
        {"2H", "3H", "4H", "5H", "6H", "7H", "8H", "9H", "TH", "JH", "QH", "KH", "AH"},
    }};
    nextHand(deal, 4);
    advance(1.0);
    tapHumanCard("2C");
    advance(0.75);
    EXPECT_EQ(trickNames(), (std::vector<std::string>{"0:2C", "1:QS", "2:AH", "3:KC"}));
    advance(1.05);
    const std::array<int, 4> scored = totals();
    // Seat 3 wins with the King of Clubs, as the discards of seats 1 and 2 cannot take a club
    // trick. It collects 13 for the Queen of Spades and 1 for the Ace of Hearts, 14 in all.
    EXPECT_EQ(scored, (std::array<int, 4>{0, 0, 0, 14}));

    takeEffects();
    pressButton("pause");
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"buttonclick.wav"});
    advance(0.35);
    pressDialogButton("restart");
    advance(0.3);
    // At 0.3 s the restart is only halfway through its 0.6 s delay, so the old hand is still on
    // the table.
    EXPECT_TRUE(table->restartPending);
    tapHumanCard(0);
    // The human began with thirteen and has played the Two, so twelve means the touch moved
    // nothing.
    EXPECT_EQ(handNames(0).size(), 12u) << "no touch while the next hand is on its way";
    advance(0.35);
    EXPECT_FALSE(table->restartPending);
    // Points of tricks already counted stay in the totals, while the trick counter starts again
    // from 0.
    EXPECT_EQ(totals(), scored);
    EXPECT_EQ(table->tricksPlayed, 0);
    EXPECT_EQ(handNames(0).size(), 13u);
}

TEST_F(HeartsScoringTest, AResultHeldBackByThePauseMenuOpensWhenItCloses) {
    startTable();
    waitForDeal();
    nextHand(lastTrickDeal, 4);
    advance(1.0);
    // No totals are set in this test, so nobody reaches 40 and the held result is that of a hand,
    // not of a game.
    table->tricksPlayed = 12;
    tapHumanCard("2C");
    advance(0.75);
    pressButton("pause");  // during the last trick's pause
    // Long enough for the trick to be counted and the hand to finish under the menu. The menu must
    // still be the dialog on show.
    advance(1.1);
    EXPECT_TRUE(table->handComplete);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::PAUSE_MENU);
    pressDialogButton("cancel");
    advance(0.1);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::AUTO_COMPLETE_OFFER) << "the hand result comes when the menu closes";
    EXPECT_TRUE(table->bPopup);
}

TEST_F(HeartsScoringTest, TheBackKeyAsksToLeaveAndHelpOpensTheHeartsRules) {
    startTable();
    waitForDeal();
    int helpScenes = 0;
    // The callback stands in for the help screen and counts how often it is opened. The blank
    // scene it returns lets the push over the table go through.
    sceneflow::setHelpScene(sceneflow::Help::Hearts, [&helpScenes] {
        ++helpScenes;
        return eng::Scene::create();
    });
    pressButton("help");
    EXPECT_EQ(helpScenes, 1);
    advance(0.1);
    EXPECT_NE(eng::Director::getInstance()->getRunningScene(), table->getParent()) << "pushed over the table";
    eng::Director::getInstance()->popScene();
    advance(0.1);

    pressBack();
    advance(0.35);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::LEAVE_GAME);
    pressButton("help");
    pressButton("pause");
    EXPECT_EQ(helpScenes, 1) << "the buttons wait while a dialog is open";
    EXPECT_EQ(dialog()->popupType, ExitLayer::LEAVE_GAME);
    // The callback holds a reference to a local counter, so it must be removed before this test
    // returns.
    sceneflow::setHelpScene(sceneflow::Help::Hearts, nullptr);
}

TEST_F(HeartsScoringTest, AnAdFollowsADealOnlyWhenArmedAndNeverTheFirst) {
    startTable();
    waitForDeal();
    // Reading the count also clears it, so each check below covers only the deals since the one
    // before.
    EXPECT_EQ(takeAdRequests(), 0) << "the first deal since start-up";
    // Goes through a whole deal before returning, because the ad request is made only when a deal
    // has finished.
    const auto restartFromPause = [this] {
        pressButton("pause");
        advance(0.35);
        pressDialogButton("restart");
        advance(0.7);
        waitForDeal();
    };
    restartFromPause();
    EXPECT_EQ(takeAdRequests(), 1) << "armed when the table was made";
    restartFromPause();
    EXPECT_EQ(takeAdRequests(), 0) << "within 30 s of the last ad";
    // The wait alone brings the time since the last ad past 30 s. It takes another deal to turn
    // that into a request.
    advance(30.0);
    restartFromPause();
    EXPECT_EQ(takeAdRequests(), 1) << "30 s later it is armed again";

    // A hand result arms it at once.
    TearDown();
    SetUp();
    playLastTrick({1, 2, 3, 4});
    // playLastTrick deals twice, once with startTable and once with nextHand. The first is the
    // exempt one, so the single request belongs to the second.
    EXPECT_EQ(takeAdRequests(), 1) << "the second deal of the table";
    EXPECT_TRUE(gamescene::bShowAd) << "disarmed by that ad, armed again when the result dialog opened";
    pressDialogButton("yes");
    advance(0.7);
    waitForDeal();
    // Far less than 30 s has passed since the last ad, so this request can come only from the
    // arming done by the result dialog.
    EXPECT_EQ(takeAdRequests(), 1);
}

}  // namespace
}  // namespace heartstest
