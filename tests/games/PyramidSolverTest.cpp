// The Pyramid solver: its answers on built positions agree with a search of
// the plain rules, a narrow line is found and a dead position proved lost; at
// the table a winning line played by touch clears the pyramid, the hint points
// at both cards of a pair, and winnable deals only deals again.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/Engine.h"
#include "games/pyramid/PyramidModelRules.h"
#include "games/pyramid/PyramidRules.h"
#include "games/pyramid/PyramidSolverTraits.h"
#include "tests/games/PyramidFixture.h"
#include "tests/support/table/SolverBounds.h"

namespace pyramidtest {
namespace {

using model::PileId;
using model::PileRole;

constexpr PileId STOCK{PileRole::Stock, 0};
constexpr PileId WASTE{PileRole::Waste, 0};

// Searches in tests are bounded by positions only: a loaded machine gives the same answers.
constexpr solver::Limits BOUND{2'000'000, 1e9};

model::Card cardNamed(const std::string& name, bool faceUp = true) {
    const int index = deckIndexOf(name);
    static const std::string ranks = "A23456789TJQK";
    const int rank = static_cast<int>(ranks.find(name[0]));  // 0 = Ace ... 12 = King
    return {index, rank == 0 ? model::ACE : rank, index / 13, false, faceUp};
}

// A position of the card model: the named places' cards, the waste bottom to
// top, the stock top first (first drawn first).
model::Table position(const std::vector<std::pair<int, std::string>>& places, const std::vector<std::string>& waste,
                      const std::vector<std::string>& stockDraws, int turnsLeft) {
    model::Table table = pyramid::ModelRules::emptyTable();
    for (const auto& [place, name] : places) table.find(model::CoverLayout::pileOf(place))->cards.push_back(cardNamed(name));
    for (const std::string& name : waste) table.find(WASTE)->cards.push_back(cardNamed(name));
    for (auto name = stockDraws.rbegin(); name != stockDraws.rend(); ++name) {
        table.find(STOCK)->cards.push_back(cardNamed(*name, false));
    }
    table.turnsLeft = turnsLeft;
    return table;
}

// The line is played move by move through the rules: each legal, the last one winning.
void expectLineWins(const model::Table& start, const std::vector<model::Move>& line) {
    const pyramid::ModelRules rules;
    model::Table table = start;
    for (const model::Move& move : line) {
        ASSERT_TRUE(rules.canMove(table, move));
        rules.apply(table, move);
    }
    EXPECT_TRUE(rules.isWon(table));
}

solver::Answer solveWithTraits(const model::Table& table) {
    return solver::solve(pyramid::ModelRules(), pyramid::SolverTraits(), table, BOUND);
}

TEST(PyramidSolver, NarrowLinesAreFoundAndDeadPositionsProvedLost) {
    // Bottom row places are 21..27; the apex is 0, over it lie 1 and 2.
    struct Case {
        const char* what;
        model::Table table;
        solver::Verdict verdict;
        std::size_t maxPositions = BOUND.maxPositions;  // 0: proved at the start
    };
    const Case cases[] = {
        {"two free partners", position({{26, "5S"}, {27, "8H"}}, {}, {}, 0), solver::Verdict::Winnable},
        {"a King alone", position({{27, "KS"}}, {}, {}, 0), solver::Verdict::Winnable},
        // The Ten lies under the waste's Four, which nothing takes: one turn of
        // the waste brings it back, past the King on the stock.
        {"the Ten by a turn", position({{27, "3S"}}, {"TS", "4S"}, {"KD"}, 1), solver::Verdict::Winnable},
        {"no turn left for the Ten", position({{27, "3S"}}, {"TS", "4S"}, {"KD"}, 0), solver::Verdict::NotWinnable},
        // The apex's only partner lies over it: they are never free together.
        {"partner over the card", position({{0, "5S"}, {1, "8S"}, {2, "KS"}}, {}, {"4H", "5D"}, 3),
         solver::Verdict::NotWinnable, 0},
        // Each Five can only pair with the Eight over the other Five: neither pair can come first.
        {"pairs waiting on each other",
         position({{15, "5S"}, {21, "8S"}, {17, "5H"}, {24, "8H"}, {26, "QS"}, {27, "AS"}}, {}, {}, 0),
         solver::Verdict::NotWinnable, 0},
        // With no turn left the Ten must pair before the Five covers it.
        {"a pair before the next draw", position({{26, "3S"}, {27, "4S"}}, {}, {"TD", "5H", "9D"}, 0),
         solver::Verdict::Winnable},
        {"the Five drawn first", position({{26, "3S"}, {27, "4S"}}, {"TD", "5H"}, {"9D"}, 0),
         solver::Verdict::NotWinnable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const solver::Answer answer = solveWithTraits(c.table);
        EXPECT_EQ(answer.verdict, c.verdict);
        EXPECT_LE(answer.positions, c.maxPositions);
        if (answer.verdict == solver::Verdict::Winnable) expectLineWins(c.table, answer.line);
    }
}

// Small random positions, searched exhaustively over the plain rules and with
// Pyramid's choices, hash and pruning: the verdicts agree, every line wins, and
// the positions ranked at least as good as a winnable one are winnable.
TEST(PyramidSolver, AgreesWithThePlainRulesOnSmallRandomPositions) {
    std::mt19937 random(23);
    const pyramid::ModelRules rules;
    const solver::GameTraits plain;
    const pyramid::SolverTraits traits;
    int won = 0, lost = 0, ranked = 0;
    for (int round = 0; round < 500; ++round) {
        std::vector<int> deck(52);
        for (int i = 0; i < 52; ++i) deck[static_cast<std::size_t>(i)] = i;
        std::shuffle(deck.begin(), deck.end(), random);
        std::size_t next = 0;
        std::vector<std::pair<int, std::string>> places;
        // Some places of the bottom two rows, a short waste and stock.
        for (int place = 15; place < 28; ++place) {
            if (random() % (place < 21 ? 5 : 3) == 0) places.emplace_back(place, nameOf(deck[next++]));
        }
        std::vector<std::string> waste, stock;
        for (std::size_t n = random() % 6; n > 0; --n) waste.push_back(nameOf(deck[next++]));
        for (std::size_t n = random() % 14; n > 0; --n) stock.push_back(nameOf(deck[next++]));
        const model::Table table = position(places, waste, stock, static_cast<int>(random() % 4));
        const solver::Answer exhaustive = solver::solve(rules, plain, table, BOUND);
        ASSERT_NE(exhaustive.verdict, solver::Verdict::Unknown);
        const solver::Answer answer = solveWithTraits(table);
        ASSERT_EQ(answer.verdict, exhaustive.verdict) << "round " << round;
        if (answer.verdict != solver::Verdict::Winnable) {
            ++lost;
            continue;
        }
        expectLineWins(table, answer.line);
        ++won;
        // Every position the traits rank at least as good (the same cards, the
        // split elsewhere, other turns left) can be won as well.
        std::vector<uint64_t> better;
        traits.dominating(table, better);
        std::vector<std::string> talon = waste;
        talon.insert(talon.end(), stock.begin(), stock.end());
        for (std::size_t split = 0; split <= talon.size(); ++split) {
            if (split > 0 && talon[split - 1][0] == 'K') break;  // a King never lies on the waste
            for (int turns = 0; turns <= pyramid::TURNS; ++turns) {
                const model::Table other =
                    position(places, {talon.begin(), talon.begin() + static_cast<std::ptrdiff_t>(split)},
                             {talon.begin() + static_cast<std::ptrdiff_t>(split), talon.end()}, turns);
                if (std::find(better.begin(), better.end(), traits.hash(other)) == better.end()) continue;
                ++ranked;
                EXPECT_EQ(solver::solve(rules, plain, other, BOUND).verdict, solver::Verdict::Winnable)
                    << "round " << round << ", split " << split << ", turns " << turns;
            }
        }
    }
    EXPECT_GT(won, 50);
    EXPECT_GT(lost, 50);
    EXPECT_GT(ranked, 200);
}

class PyramidSolverTableTest : public PyramidTest {
protected:
    PositionBoundedSolving bounds;

    PyramidScene* startSeeded(uint32_t seed) {
        eng::random::seed(seed);
        eng::random::clearQueue();
        table = PyramidScene::create();
        runScene(table);
        waitForDeal();
        return table;
    }

    // The first seed from `seed` on whose deal the solver gives `verdict`.
    uint32_t seedWith(solver::Verdict verdict, uint32_t seed = 1) {
        for (;; ++seed) {
            if (solveWithTraits(startSeeded(seed)->snapshot()).verdict == verdict) return seed;
        }
    }

    cardDetails* placeCard(model::PileId pile) const {
        int row = 0;
        while ((row + 1) * (row + 2) / 2 <= pile.index) ++row;
        return at(row, pile.index - row * (row + 1) / 2);
    }
};

TEST_F(PyramidSolverTableTest, TheWinningLinePlayedByTouchClearsThePyramid) {
    const uint32_t seed = seedWith(solver::Verdict::Winnable);
    const solver::Answer answer = solveWithTraits(table->snapshot());
    startSeeded(seed);
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.verdictText().empty(); }));
    EXPECT_EQ(table->solverPlay.verdictText(), SolverPlay::CAN_BE_WON);
    for (const model::Move& move : answer.line) {
        if (move.from.role == PileRole::Stock && move.to.role == PileRole::Waste) {
            for (int draw = 0; draw < move.count; ++draw) {  // one card a tap
                tapStock();
                waitForCards();
            }
        } else if (move.from.role == PileRole::Stock || move.to.role == PileRole::Stock) {
            tapStock();
        } else if (move.from.role == PileRole::Row && move.to.role == PileRole::Discard) tap(placeCard(move.from));
        else drag(move.from.role == PileRole::Waste ? top(waste()) : placeCard(move.from), placeCard(move.to));
        waitForCards();
    }
    EXPECT_FALSE(table->pyramidLeft());
    EXPECT_TRUE(table->resultShown);
}

TEST_F(PyramidSolverTableTest, TheHintPointsAtBothCardsOfThePair) {
    // The bottom row's one pair is the Five and the Eight of Spades; the
    // stock's first draws pair with nothing free, the rest of the deal
    // follows the deck's order.
    startTable({{{{}, {}, {}, {}, {}, {}, {"AS", "2S", "5S", "3S", "8S", "4S", "6S"}}}, {"2H", "3H"}});
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.verdictText().empty(); }));
    ASSERT_EQ(table->solverPlay.verdictText(), SolverPlay::CAN_BE_WON);
    const solver::Answer answer = solveWithTraits(table->snapshot());
    ASSERT_FALSE(answer.line.empty());
    const model::Move& first = answer.line.front();
    ASSERT_EQ(first.from.role, PileRole::Row);
    ASSERT_EQ(first.to.role, PileRole::Row);
    cardDetails* five = at(6, 2);
    cardDetails* eight = at(6, 4);
    const float resting = five->sprite->getScale();
    eng::EventDispatcher* keys = eng::Director::getInstance()->getEventDispatcher();
    keys->dispatchKey(eng::KeyCode::H, true);
    keys->dispatchKey(eng::KeyCode::H, false);
    EXPECT_TRUE(advanceUntil([&] { return five->sprite->getScale() > resting && eight->sprite->getScale() > resting; }))
        << "both cards of the pair pulse";
    EXPECT_FLOAT_EQ(at(6, 0)->sprite->getScale(), resting) << "and no other";
    advance(1);
    EXPECT_FLOAT_EQ(five->sprite->getScale(), resting) << "then come back to their size";
    EXPECT_EQ(rowOf(6)[2], "5S") << "a hint moves nothing";
}

TEST_F(PyramidSolverTableTest, WinnableOnlyDealsAgainUntilTheDealCanBeWon) {
    const uint32_t lostSeed = seedWith(solver::Verdict::NotWinnable);
    const model::Table lost = table->snapshot();
    eng::KeyValueStore::getInstance()->setBoolForKey(SolverPlay::WINNABLE_ONLY_KEY, true);
    eng::random::seed(lostSeed);
    table = PyramidScene::create();
    runScene(table);
    EXPECT_TRUE(table->solverPlay.searching());
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.searching(); }));
    waitForDeal();
    EXPECT_EQ(table->solverPlay.verdictText(), SolverPlay::CAN_BE_WON);
    EXPECT_NE(table->snapshot(), lost) << "the lost deal was drawn again";
    EXPECT_EQ(solveWithTraits(table->snapshot()).verdict, solver::Verdict::Winnable);
    EXPECT_EQ(cardsOf(stock()).size(), 24u);
    EXPECT_EQ(cardsOf(discard()).size(), 0u);

    // The W key turns it off again.
    eng::EventDispatcher* keys = eng::Director::getInstance()->getEventDispatcher();
    keys->dispatchKey(eng::KeyCode::W, true);
    keys->dispatchKey(eng::KeyCode::W, false);
    EXPECT_FALSE(SolverPlay::winnableOnly());
}

}  // namespace
}  // namespace pyramidtest
