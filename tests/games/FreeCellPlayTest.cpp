// Long seeded random play of the FreeCell table: taps, drags, undo, pause,
// back, dialog answers, waits and restarts in the middle of flights and of the
// auto-complete, with the table's invariants checked after every action and
// every change of position checked against the rules object.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>

#include "engine/Engine.h"
#include "record/gameData.h"
#include "tests/games/FreeCellFixture.h"
#include "tests/support/SceneQuery.h"

namespace freecelltest {
namespace {

using model::PileRole;

// Aces on top of columns in order: the offer and the auto-complete come soon.
const Layout EASY_GAME = {
    Names{"KS", "QH", "JS", "TH", "9S", "8H", "7S"}, Names{"KC", "QD", "JC", "TD", "9C", "8D", "7C"},
    Names{"7H", "6S", "5H", "4S", "3H", "2S", "AD"}, Names{"7D", "6C", "5D", "4C", "3D", "2C", "AH"},
    Names{"KH", "QS", "JH", "TS", "9H", "8S"},       Names{"KD", "QC", "JD", "TC", "9D", "8C"},
    Names{"6H", "5S", "4H", "3S", "2H", "AC"},       Names{"6D", "5C", "4D", "3C", "2D", "AS"},
};

bool isFreshDeal(const model::Table& position) {
    for (const model::Pile& pile : position.all()) {
        const std::size_t wanted = pile.id.role != PileRole::Column ? 0 : pile.id.index < 4 ? 7 : 6;
        if (pile.cards.size() != wanted) return false;
    }
    return true;
}

// The change sends cards home only: every other pile lost cards off its top.
bool onlySendsCardsHome(const model::Table& before, const model::Table& after) {
    for (const model::Pile& pile : before.all()) {
        const std::vector<model::Card>& now = after.find(pile.id)->cards;
        const bool home = pile.id.role == PileRole::Foundation;
        const std::vector<model::Card>& shorter = home ? pile.cards : now;
        const std::vector<model::Card>& longer = home ? now : pile.cards;
        if (shorter.size() > longer.size() || !std::equal(shorter.begin(), shorter.end(), longer.begin())) return false;
    }
    return true;
}

// The piles as a line of card names, for a failure's message.
std::string describe(const model::Table& position) {
    std::string text;
    for (const model::Pile& pile : position.all()) {
        text += std::to_string(static_cast<int>(pile.id.role)) + ":" + std::to_string(pile.id.index) + "[";
        for (const model::Card& card : pile.cards) text += nameOf(card.deckIndex) + " ";
        text += "] ";
    }
    return text;
}

class FreeCellPlayTest : public FreeCellTest {
protected:
    std::vector<eng::Array*> allPiles() const {
        std::vector<eng::Array*> piles;
        for (eng::Array* group : {table->tableau.get(), table->freeCells.get(), table->foundations.get()}) {
            for (eng::Object* pile : *group) piles.push_back(static_cast<eng::Array*>(pile));
        }
        return piles;
    }

    cardDetails* randomElement(std::mt19937& random) const {
        const std::vector<eng::Array*> piles = allPiles();
        eng::Array* pile = piles[random() % piles.size()];
        return pile->at<cardDetails>(random() % pile->count());
    }

    // Cards conserved, piles well formed, draw order bottom to top, the
    // foundations built by suit, the display equal to the clock.
    void checkInvariants(const std::string& action) {
        SCOPED_TRACE(action);
        std::set<int> seen;
        for (eng::Array* pile : allPiles()) {
            ASSERT_GE(pile->count(), 1u);
            ASSERT_TRUE(pile->at<cardDetails>(0)->isBase());
            int z = -1;
            for (std::size_t i = 0; i < pile->count(); ++i) {
                const cardDetails* element = pile->at<cardDetails>(i);
                ASSERT_EQ(element->pile, pile);
                ASSERT_EQ(element->isBase(), i == 0);
                if (i > 0) {
                    ASSERT_TRUE(element->faceUp);
                    ASSERT_TRUE(seen.insert(element->deckIndex).second) << "a card lies twice";
                    ASSERT_EQ(element->sprite->getParent(), table->cardLayer);
                }
                ASSERT_GT(element->sprite->getLocalZOrder(), z) << "drawn in pile order";
                z = element->sprite->getLocalZOrder();
            }
        }
        ASSERT_EQ(seen.size(), 52u);
        const model::Table position = table->snapshot();
        for (const model::Pile* cell : position.piles(PileRole::FreeCell)) ASSERT_LE(cell->cards.size(), 1u);
        for (const model::Pile* home : position.piles(PileRole::Foundation)) {
            for (std::size_t i = 0; i < home->cards.size(); ++i) {
                ASSERT_EQ(home->cards[i].suit, home->cards.front().suit);
                ASSERT_EQ(home->cards[i].value, i == 0 ? model::ACE : static_cast<int>(i));
            }
        }
        const int elapsed = table->clock.elapsed;
        if (elapsed > 0) {
            ASSERT_EQ(table->timeLabel->getString(), GameClock::text(elapsed));
        } else {
            const std::string label = table->timeLabel->getString();
            ASSERT_TRUE(label == "Time: 00:00" || label == "Time: 0:0") << label;
        }
        ASSERT_TRUE(table->gameState == 0 || table->gameState == 2);
        if (table->gameState == 2) ASSERT_TRUE(table->clock.stopped());
        ASSERT_EQ(gameData::getData()->score, storedScore) << "FreeCell keeps no score";
        ASSERT_EQ(eng::Director::getInstance()->getRunningScene(), tableScene) << "the table is still on";
    }

    // With nothing flying: every card lies on its place, a column's cards 40 points apart.
    void checkRestingPlaces() {
        for (eng::Array* pile : allPiles()) {
            const eng::Vec2 base = pile->at<cardDetails>(0)->sprite->getPosition();
            const bool isColumn = table->piles.is(pile, PileRole::Column);
            for (std::size_t i = 1; i < pile->count(); ++i) {
                const eng::Vec2 at = pile->at<cardDetails>(i)->sprite->getPosition();
                if (!isColumn) {
                    ASSERT_EQ(at, base);
                    continue;
                }
                ASSERT_EQ(at.x, base.x);
                if (i == 1) {
                    ASSERT_TRUE(at.y == base.y || at.y == base.y + 10) << "dealt on its place, or 10 higher";
                } else {
                    ASSERT_EQ(at.y, pile->at<cardDetails>(i - 1)->sprite->getPosition().y - 40);
                }
            }
        }
    }

    // What the action did to the position is nothing, one legal move, the undo
    // of the last move, a new deal (no move makes the shape of one), or (while
    // the table plays alone) cards home.
    void checkChange(const model::Table& before, bool autoCompleted, const std::string& action) {
        SCOPED_TRACE(action);
        const model::Table after = table->snapshot();
        if (after == before) return;
        // A touch may land on a button of the table or of a dialog under it.
        if (isFreshDeal(after)) {
            lastMoveFrom.reset();
            return;
        }
        for (const model::Move& move : rules.legalMoves(before)) {
            model::Table moved = before;
            rules.apply(moved, move);
            if (moved == after) {
                lastMoveFrom = before;
                return;
            }
        }
        if (lastMoveFrom && after == *lastMoveFrom) {
            lastMoveFrom.reset();  // an undo; a second one does nothing
            return;
        }
        ASSERT_TRUE(autoCompleted && onlySendsCardsHome(before, after)) << "a change the rules do not make:\n" << describe(before) << "\n" << describe(after);
        lastMoveFrom.reset();
    }

    void pressAnyDialogButton(std::mt19937& random) {
        ExitLayer* open = dialog();
        if (!open || !table->bPopup) return;
        std::vector<const char*> answers;
        switch (open->popupType) {
            case ExitLayer::PAUSE_MENU: answers = {"restart", "cancel", "cancel"}; break;
            case ExitLayer::AUTO_COMPLETE_OFFER: answers = {"yes", "yes", "no"}; break;
            default: answers = {"no"}; break;  // not leaving the table
        }
        pressDialogButton(answers[random() % answers.size()]);
    }

    // Touches keep off a dialog on the screen: its "yes" to leaving, or its
    // way to the menu, would take the table away. The box holds the dialog at
    // its largest, while it zooms in.
    bool clearOfDialog(const eng::Vec2& point) const {
        return !dialog() || point.x < 200 || point.x > 1080 || point.y < 75 || point.y > 725;
    }

    void tapAnywhere(std::mt19937& random) {
        const eng::Vec2 at(static_cast<float>(random() % 1280), static_cast<float>(random() % 800));
        if (clearOfDialog(at)) tapAt(at.x, at.y);
    }

    eng::Array* pileOf(model::PileId id) const {
        switch (id.role) {
            case PileRole::Column: return column(id.index);
            case PileRole::FreeCell: return freeCell(id.index);
            default: return foundation(id.index);
        }
    }

    // A move the rules offer, home first half the time, dragged as a player would.
    void playAHint(const model::Table& position, std::mt19937& random) {
        const std::vector<model::Move> legal = rules.legalMoves(position);
        if (legal.empty()) return;
        const model::Move move = random() % 2 ? legal.front() : legal[random() % legal.size()];
        eng::Array* from = pileOf(move.from);
        const cardDetails* first = from->at<cardDetails>(from->count() - static_cast<std::size_t>(move.count));
        if (clearOfDialog(pointOf(first))) drag(first, top(pileOf(move.to)));
    }

    const freecell::FreeCellRules rules;
    std::optional<model::Table> lastMoveFrom;  // the position before the last move, for its undo
    eng::Scene* tableScene = nullptr;
    int storedScore = 0;
};

TEST_F(FreeCellPlayTest, RandomPlayKeepsTheTableWhole) {
    gameData::getData()->score = 321;
    storedScore = 321;
    eng::random::seed(2024);
    table = FreecelGameScene::create();
    ASSERT_NE(table, nullptr);
    tableScene = runScene(table);
    std::mt19937 random(7);
    int restarts = 0, offers = 0, wins = 0;

    for (int step = 0; step < 4000; ++step) {
        const model::Table before = table->snapshot();
        const bool wasDecided = table->gameState == 2;
        const bool autoCompleting = table->autoCompleting();
        std::string action;
        // While the table plays alone, mostly wait for it; now and then break in.
        const unsigned roll = autoCompleting && random() % 10 < 8 ? 99 : random() % 100;
        if (roll < 25) {
            action = "play a hint";
            playAHint(before, random);
        } else if (roll < 37) {
            action = "drag onto a pile";
            const std::vector<eng::Array*> piles = allPiles();
            const cardDetails* moving = randomElement(random);
            if (clearOfDialog(pointOf(moving))) drag(moving, top(piles[random() % piles.size()]));
        } else if (roll < 49) {
            action = "tap a card";
            const cardDetails* tapped = randomElement(random);
            if (clearOfDialog(pointOf(tapped))) tap(tapped);
        } else if (roll < 55) {
            action = "drag, wait, drop anywhere";
            const eng::Vec2 start = pointOf(randomElement(random));
            const eng::Vec2 end(static_cast<float>(random() % 1280), static_cast<float>(random() % 800));
            if (!clearOfDialog(start)) continue;
            touchBegan(start.x, start.y);
            advance(0.05 * (random() % 6));
            touchMoved((start.x + end.x) / 2, (start.y + end.y) / 2);
            touchEnded(end.x, end.y);
        } else if (roll < 61) {
            action = "tap anywhere";
            tapAnywhere(random);
        } else if (roll < 69) {
            action = "undo";
            pressUndo();
        } else if (roll < 73) {
            action = "pause";
            pressPause();
        } else if (roll < 76) {
            action = "back";
            pressBack();
        } else if (roll < 84) {
            action = "answer the dialog";
            pressAnyDialogButton(random);
        } else if (roll < 86) {
            action = "restart, now and then into an easy deal";
            if (random() % 4) eng::random::queue(randomValuesFor(EASY_GAME));
            table->restartGame();
            eng::random::clearQueue();
        } else {
            action = "wait";
            advance(0.02 * (random() % 20));
        }
        ASSERT_FALSE(table->drag.touchActive) << action;
        ASSERT_NO_FATAL_FAILURE(checkChange(before, autoCompleting || table->autoCompleting(), action));
        ASSERT_NO_FATAL_FAILURE(checkInvariants(action + " at step " + std::to_string(step)));
        if (isFreshDeal(table->snapshot()) && !isFreshDeal(before)) ++restarts;
        if (!wasDecided && table->gameState == 2) ++offers;
        std::size_t homeBefore = 0;
        for (const model::Pile* pile : before.piles(PileRole::Foundation)) homeBefore += pile->cards.size();
        if (homeBefore < 52 && foundationCards() == 52) ++wins;
        if (step % 10 == 0 && !table->autoCompleting()) {
            advance(0.25);  // every flight has landed
            ASSERT_NO_FATAL_FAILURE(checkRestingPlaces()) << "after " << action << " at step " << step;
        }
    }
    // The play went everywhere it should.
    EXPECT_GT(restarts, 20);
    EXPECT_GT(offers, 0);
    EXPECT_GT(wins, 0);
}

}  // namespace
}  // namespace freecelltest
