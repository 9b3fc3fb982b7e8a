// The TriPeaks solver: its answers on built positions (checked against a plain
// search with none of the game's knowledge), a seed's winning line played by
// touch to a cleared table, the verdict line, the hint, and winnable deals only.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <thread>

#include "cards/model/CoverLayout.h"
#include "engine/Engine.h"
#include "games/tripeaks/TriPeaksModelRules.h"
#include "games/tripeaks/TriPeaksPredecessors.h"
#include "games/tripeaks/TriPeaksRules.h"
#include "games/tripeaks/TriPeaksSolverTraits.h"
#include "tests/games/TriPeaksLayouts.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/table/SolverBounds.h"
#include "tools/runner/LabelCheck.h"

namespace tripeakstest {
namespace {

using model::PileId;
using model::PileRole;
using solver::Verdict;

constexpr PileId STOCK{PileRole::Stock, 0};
constexpr PileId WASTE{PileRole::Waste, 0};

// Deals the solver finds lost and won, by the seed of the random source.
constexpr uint32_t LOST_SEED = 94, WON_SEED = 6;

// Bounded by positions only: a loaded machine or a sanitizer build gives the same answers.
constexpr solver::Limits BOUND{2'000'000, 1e9};

solver::Answer solveWithTraits(const model::Table& table) {
    return solver::solve(tripeaks::ModelRules(), tripeaks::SolverTraits(), table, BOUND);
}

// A position of the card model: face-up cards by value on free places of the
// lowest row (places 18 to 27), the stock bottom first, the waste's top card.
model::Table position(const std::vector<int>& onTable, const std::vector<int>& stock, int wasteTop) {
    model::Table table = tripeaks::ModelRules::emptyTable();
    int deckIndex = 0;
    const auto card = [&](int value) { return model::Card{deckIndex++, value, 0, false, true}; };
    for (std::size_t k = 0; k < onTable.size(); ++k) {
        table.find(model::CoverLayout::pileOf(18 + static_cast<int>(k)))->cards.push_back(card(onTable[k]));
    }
    for (const int value : stock) {
        model::Card drawn = card(value);
        drawn.faceUp = false;
        table.find(STOCK)->cards.push_back(drawn);
    }
    table.find(WASTE)->cards.push_back(card(wasteTop));
    return table;
}

// The same with face-down cards under the first two of the lowest row: one on
// place 9, and under it one on place 3.
model::Table withCardsUnder(model::Table table, int onNine, int onThree) {
    table.find(model::CoverLayout::pileOf(9))->cards.push_back({60, onNine, 0, false, false});
    table.find(model::CoverLayout::pileOf(3))->cards.push_back({61, onThree, 0, false, false});
    return table;
}

model::Move play(int k) { return {model::CoverLayout::pileOf(18 + k), WASTE, 1}; }
const model::Move DRAW{STOCK, WASTE, 1};

TEST(TriPeaksSolverPositionsTest, BuiltPositionsGetTheirKnownAnswers) {
    constexpr int THREE = 2, FOUR = 3, FIVE = 4, SIX = 5, SEVEN = 6, EIGHT = 7;
    const struct {
        const char* name;
        model::Table table;
        Verdict verdict;
        std::vector<model::Move> line;  // checked when not empty
    } cases[] = {
        {"a cleared table", position({}, {}, FIVE), Verdict::Winnable, {}},
        {"one card that fits", position({SIX}, {}, FIVE), Verdict::Winnable, {play(0)}},
        {"the King and the Deuce are not next to each other", position({model::DEUCE}, {}, model::KING),
         Verdict::NotWinnable, {}},
        // Three Sevens, and only a Six and an Eight to play them on.
        {"too few predecessors", position({SEVEN, SEVEN, SEVEN}, {EIGHT}, SIX), Verdict::NotWinnable, {}},
        // Up from the Five, the Three drawn, up again: any other order strands two cards.
        {"one narrow line", position({FOUR, SIX, SEVEN, THREE}, {model::DEUCE}, FIVE), Verdict::Winnable,
         {play(1), play(2), DRAW, play(3), play(0)}},
        // The Six and the Four go either way round the Five drawn, to the same
        // cards left; only the Six last leaves a card the Seven under them fits on.
        {"the waste top's value decides", withCardsUnder(position({SIX, FOUR}, {FIVE}, FIVE), SEVEN, EIGHT),
         Verdict::Winnable,
         {play(1), DRAW, play(0), {model::CoverLayout::pileOf(9), WASTE, 1}, {model::CoverLayout::pileOf(3), WASTE, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const solver::Answer answer = solveWithTraits(c.table);
        EXPECT_EQ(answer.verdict, c.verdict);
        if (!c.line.empty()) {
            EXPECT_EQ(answer.line, c.line);
        }
    }
    EXPECT_FALSE(tripeaks::everyCardCanHaveAPredecessor(position({SEVEN, SEVEN, SEVEN}, {EIGHT}, SIX)));
    EXPECT_TRUE(tripeaks::everyCardCanHaveAPredecessor(position({SEVEN, SEVEN}, {EIGHT}, SIX)));
}

// Positions from random deals after random play, solved with the game's key
// and pruning and with a plain search (every legal move, every pile hashed):
// the same verdict each time, and every winning line wins.
TEST(TriPeaksSolverPositionsTest, TheGamesKnowledgeNeverChangesAVerdict) {
    const tripeaks::ModelRules rules;
    const solver::GameTraits plain;
    constexpr std::size_t PLAIN_POSITIONS = 10'000;
    std::mt19937 random(23);
    int compared = 0, winnable = 0, lost = 0;
    for (int deal = 0; deal < 80; ++deal) {
        SCOPED_TRACE(deal);
        std::vector<int> deck;
        for (int value = model::DEUCE; value <= model::ACE; ++value) deck.insert(deck.end(), 4, value);
        std::shuffle(deck.begin(), deck.end(), random);
        model::Table table = tripeaks::ModelRules::emptyTable();
        for (int place = 0; place < 28; ++place) {
            table.find(model::CoverLayout::pileOf(place))->cards.push_back(
                {place, deck[static_cast<std::size_t>(place)], 0, false, place >= 18});
        }
        for (int i = 28; i < 52; ++i) table.find(STOCK)->cards.push_back({i, deck[static_cast<std::size_t>(i)]});
        // Far enough into the game for the plain search to see all of what is left.
        // Half the deals played at random (mostly lost by then), half as a
        // player would, a card whenever one fits (mostly still winnable).
        const bool likeAPlayer = deal % 2 == 1;
        for (int step = 0; step < (likeAPlayer ? 20 : 30); ++step) {
            const std::vector<model::Move> legal = rules.legalMoves(table);
            if (legal.empty()) break;
            const bool draw = legal.size() == 1 || (likeAPlayer ? random() % 5 == 0 : random() % legal.size() == 0);
            rules.apply(table, draw ? legal.back() : legal[random() % (legal.size() - 1)]);
        }
        const solver::Answer known = solveWithTraits(table);
        // Positions whose whole space the plain search cannot see quickly are left out.
        const solver::Answer searched = solver::solve(rules, plain, table, {PLAIN_POSITIONS, 1e9});
        if (searched.verdict == Verdict::Unknown) continue;
        ++compared;
        EXPECT_EQ(known.verdict, searched.verdict);
        if (known.verdict == Verdict::Winnable) {
            model::Table replay = table;
            for (const model::Move& move : known.line) {
                ASSERT_TRUE(rules.canMove(replay, move));
                rules.apply(replay, move);
            }
            EXPECT_TRUE(rules.isWon(replay));
            ++winnable;
        } else {
            ++lost;
        }
    }
    EXPECT_GE(compared, 40);
    EXPECT_GE(winnable, 10);
    EXPECT_GE(lost, 10);
}

class TriPeaksSolverTest : public TriPeaksTest {
protected:
    PositionBoundedSolving bounds;

    TripeakScene* startSeeded(uint32_t seed) {
        eng::random::seed(seed);
        table = TripeakScene::create();
        runScene(table);
        waitForDeal();
        return table;
    }

    // The card on a place of the peaks, while it is there.
    cardDetails* onPlace(int place) const {
        for (int row = 0; row < 4; ++row) {
            for (eng::Object* object : *table->rowAt(row)) {
                auto* card = static_cast<cardDetails*>(object);
                if (table->placeOf(card) == place) return card;
            }
        }
        return nullptr;
    }

    void pressKey(eng::KeyCode key) {
        eng::EventDispatcher* keys = eng::Director::getInstance()->getEventDispatcher();
        keys->dispatchKey(key, true);
        keys->dispatchKey(key, false);
    }

    // Where a node is drawn, in the scene's points.
    static eng::Rect worldBox(const eng::Node* node) {
        const eng::Rect box = node->getBoundingBox();
        const eng::Vec2 a = node->getParent()->convertToWorldSpace(box.origin);
        const eng::Vec2 b = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

    // The verdict line at its widest fits the screen and crosses no card, pile or button.
    void expectVerdictClearOfTheTable() {
        eng::Node* scene = eng::Director::getInstance()->getRunningScene();
        EXPECT_EQ(runner::labelsOutOfPlace(scene, eng::Director::getInstance()->getWinSize(),
                                           {{SolverPlay::CAN_BE_WON, SolverPlay::CANNOT_BE_WON}}),
                  std::vector<std::string>{});
        const eng::Node* line = scenequery::findByName(scene, "verdict");
        ASSERT_NE(line, nullptr);
        const eng::Rect verdict = worldBox(line);
        std::vector<eng::Node*> others;
        for (eng::Array* pile : {stock(), waste()}) {
            for (eng::Object* card : *pile) others.push_back(static_cast<cardDetails*>(card)->sprite);
        }
        for (int row = 0; row < 4; ++row) {
            for (const auto& card : dealtCards[static_cast<std::size_t>(row)]) others.push_back(card->sprite);
        }
        for (const char* button : {"pause", "undo", "help", "addcard"}) others.push_back(scenequery::findByName(scene, button));
        for (const eng::Node* other : others) {
            ASSERT_NE(other, nullptr);
            EXPECT_FALSE(verdict.intersectsRect(worldBox(other))) << other->getName();
        }
    }

    // H pulses these cards: each grows, then comes back to its size.
    void expectHintAt(const std::vector<cardDetails*>& cards) {
        std::vector<float> resting;
        for (const cardDetails* card : cards) resting.push_back(card->sprite->getScale());
        pressKey(eng::KeyCode::H);
        EXPECT_TRUE(advanceUntil([&] { return cards[0]->sprite->getScale() > resting[0]; })) << "the card pulses";
        for (std::size_t i = 1; i < cards.size(); ++i) EXPECT_GT(cards[i]->sprite->getScale(), resting[i]);
        advance(1);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            EXPECT_FLOAT_EQ(cards[i]->sprite->getScale(), resting[i]) << "and comes back to its size";
        }
    }
};

TEST_F(TriPeaksSolverTest, TheWinningLinePlayedByTouchClearsTheTable) {
    const solver::Answer answer = solveWithTraits(startSeeded(WON_SEED)->snapshot());
    ASSERT_EQ(answer.verdict, Verdict::Winnable);
    startSeeded(WON_SEED);
    for (const model::Move& move : answer.line) {
        if (move.from.role == PileRole::Stock) {
            tapStock();
        } else {
            cardDetails* card = onPlace(move.from.index);
            ASSERT_NE(card, nullptr) << "place " << move.from.index;
            tap(card);
        }
        waitForCards();
    }
    EXPECT_TRUE(table->tableCleared());
}

TEST_F(TriPeaksSolverTest, ADealIsProvedLostOrWonAndTheTableSaysSo) {
    EXPECT_EQ(solveWithTraits(startSeeded(LOST_SEED)->snapshot()).verdict, Verdict::NotWinnable);
    startSeeded(LOST_SEED);
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.verdictText().empty(); }));
    EXPECT_EQ(table->solverPlay.verdictText(), SolverPlay::CANNOT_BE_WON);
    expectVerdictClearOfTheTable();

    startSeeded(WON_SEED);
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.verdictText().empty(); }));
    EXPECT_EQ(table->solverPlay.verdictText(), SolverPlay::CAN_BE_WON);
}

TEST_F(TriPeaksSolverTest, TheHintPointsAtTheOneGoodMove) {
    // One run clears the table from the first waste card: only the first card
    // of the lowest row fits it.
    ChainDeal deal = chainDeal({28});
    startTable(deal.layout);
    ASSERT_TRUE(advanceUntil([this] { return table->solverPlay.verdictText() == SolverPlay::CAN_BE_WON; }));
    expectHintAt({dealt(3, 0), top(waste())});
    EXPECT_EQ(table->rowAt(3)->count(), 10u) << "a hint moves nothing";

    // An Ace first on the waste fits no card of the lowest row: the draw is the move, and the stock pulses.
    deal.layout.stockDraws.insert(deal.layout.stockDraws.begin(), "AC");
    startTable(deal.layout);
    ASSERT_EQ(cardsOf(waste()), std::vector<std::string>{"AC"});
    ASSERT_TRUE(advanceUntil([this] { return table->solverPlay.verdictText() == SolverPlay::CAN_BE_WON; }));
    expectHintAt({top(stock())});
    EXPECT_EQ(cardsOf(waste()).size(), 1u);
}

TEST_F(TriPeaksSolverTest, WinnableOnlyDealsAgainUntilTheDealCanBeWon) {
    const model::Table lost = startSeeded(LOST_SEED)->snapshot();
    eng::KeyValueStore::getInstance()->setBoolForKey(SolverPlay::WINNABLE_ONLY_KEY, true);
    eng::random::seed(LOST_SEED);
    table = TripeakScene::create();
    runScene(table);
    EXPECT_TRUE(table->solverPlay.searching());
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.searching(); }));
    waitForDeal();
    EXPECT_EQ(table->solverPlay.verdictText(), SolverPlay::CAN_BE_WON);
    EXPECT_NE(table->snapshot(), lost) << "the lost deal was drawn again";
    EXPECT_EQ(solveWithTraits(table->snapshot()).verdict, Verdict::Winnable);

    // Touches wait while a deal is looked for: a new game from the pause menu
    // searches again, and the stock does not answer meanwhile.
    table->newDealFromDialog();
    EXPECT_TRUE(table->solverPlay.searching());
    table->dealing = table->bPopup = false;  // the deal's own wait aside: the search alone holds the touch
    const int stockBefore = table->stockCount();
    tapStock();
    EXPECT_EQ(table->stockCount(), stockBefore);
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.searching(); }));

    pressKey(eng::KeyCode::W);
    EXPECT_FALSE(SolverPlay::winnableOnly());
}

TEST_F(TriPeaksSolverTest, ARestartOrLeavingDropsTheSearchUnderWay) {
    eng::KeyValueStore::getInstance()->setBoolForKey(SolverPlay::WINNABLE_ONLY_KEY, true);
    startSeeded(LOST_SEED);
    table->newDealFromDialog();  // the search for the deal before is dropped, a new one starts
    table->newDealFromDialog();
    EXPECT_TRUE(table->solverPlay.searching());
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.searching(); }));
    EXPECT_EQ(table->solverPlay.verdictText(), SolverPlay::CAN_BE_WON);

    // The table goes while its search runs: the answer finds no table to come
    // back to (under the sanitizers, a use of the gone table fails here).
    table->newDealFromDialog();
    table = nullptr;
    for (auto& row : dealtCards) row.clear();
    eng::Director::getInstance()->reset();
    eng::AutoreleasePool::current().drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    advance(0.5);
}

}  // namespace
}  // namespace tripeakstest
