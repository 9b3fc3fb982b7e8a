// The one-suit Spider solver: built positions whose answer is known, the
// traits' moves and pruning checked against a plain search, a seed's winning
// line played by touch to the completed dialog, and the hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "games/spider/SpiderModelRules.h"
#include "games/spider/SpiderSolverTraits.h"
#include "tests/games/SpiderFixture.h"
#include "tests/support/table/SolverBounds.h"

namespace spidertest {
namespace {

using model::PileRole;
using solver::Verdict;

// A position on the model: columns listed as the fixture lists them ("-7-3K",
// bottom to top, '-' before a face-down card) and stock groups, the last dealt
// first, card i of a group going onto column i.
model::Table position(const std::vector<std::string>& columns, const std::vector<std::string>& stock = {}) {
    model::Table table;
    int deckIndex = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        model::Pile& pile = table.add({PileRole::Column, static_cast<int>(i)});
        bool faceUp = true;
        for (const char rank : columns[i]) {
            if (rank == '-') {
                faceUp = false;
                continue;
            }
            pile.cards.push_back({deckIndex++, valueOf(rank), 0, false, faceUp});
            faceUp = true;
        }
    }
    for (std::size_t k = 0; k < stock.size(); ++k) {
        model::Pile& group = table.add({PileRole::StockGroup, static_cast<int>(k)});
        for (const char rank : stock[k]) group.cards.push_back({deckIndex++, valueOf(rank), 0, false, false});
    }
    return table;
}

bool lineWins(const model::Rules& rules, model::Table table, const std::vector<model::Move>& line) {
    for (const model::Move& move : line) {
        if (!rules.canMove(table, move)) return false;
        rules.apply(table, move);
    }
    return rules.isWon(table);
}

// Searches in tests are bounded by positions only: a loaded machine gives the same answers.
constexpr solver::Limits BOUND{2'000'000, 1e9};

TEST(SpiderSolver, BuiltPositionsGetTheirKnownAnswers) {
    const spider::ModelRules rules;
    const spider::SolverTraits traits;
    struct Case {
        const char* what;
        model::Table table;
        Verdict verdict;
    };
    const Case cases[] = {
        {"the Ace completes the run", position({"KQJT98765432", "A"}), Verdict::Winnable},
        // The Queen comes with the stock onto column 0, where the King lies
        // under three face-down cards; every move from here was tried.
        {"lost", position({"-K-8-5-7A", "2", "-6-4-T3"}, {"QJ9"}), Verdict::NotWinnable},
        // Won only with the Jack shifted from column 1 into an empty column
        // before the deal, which the likely moves never try.
        {"a narrow line", position({"-2-K5", "-J8", "-69", "-47"}, {"T3QA"}), Verdict::Winnable},
        // Won only by moving part of a run off the card it continues.
        {"a split run", position({"-K-8-3-4-5Q", "-5-9-Q-7-AJ", "-6-4-J-T-2T", "-3-2-A-7-8-K-69"}), Verdict::Winnable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const solver::Answer answer = solver::solve(rules, traits, c.table, BOUND);
        EXPECT_EQ(answer.verdict, c.verdict);
        if (c.verdict == Verdict::Winnable) {
            EXPECT_TRUE(lineWins(rules, c.table, answer.line));
        }
    }
    EXPECT_EQ(solver::solve(rules, spider::LikelyMoveTraits(), cases[2].table, BOUND).verdict, Verdict::NotWinnable)
        << "the likely moves alone run dry: the whole search found the line";
}

// Small random positions: one or two runs over three to five columns, with a
// stock group or none, face-down cards under each column's top card.
model::Table randomPosition(std::mt19937& random) {
    const int runs = 1 + static_cast<int>(random() % 2 == 0);
    const int columns = 4 + static_cast<int>(random() % 3);
    const bool stock = random() % 2 == 0;
    std::vector<int> values;
    for (int run = 0; run < runs; ++run) {
        for (int value = model::DEUCE; value <= model::ACE; ++value) values.push_back(value);
    }
    std::shuffle(values.begin(), values.end(), random);
    model::Table table;
    for (int i = 0; i < columns; ++i) table.add({PileRole::Column, i});
    std::size_t next = 0;
    if (stock) {
        model::Pile& group = table.add({PileRole::StockGroup, 0});
        for (int i = 0; i < columns; ++i, ++next) group.cards.push_back({static_cast<int>(next), values[next]});
    }
    for (int i = 0; next < values.size(); ++next, i = (i + 1 + static_cast<int>(random() % 2)) % columns) {
        table.find({PileRole::Column, i})->cards.push_back({static_cast<int>(next), values[next]});
    }
    for (int i = 0; i < columns; ++i) {
        model::Pile& pile = *table.find({PileRole::Column, i});
        if (!pile.empty()) pile.cards.back().faceUp = true;
    }
    return table;
}

std::vector<model::Move> sorted(std::vector<model::Move> moves) {
    std::sort(moves.begin(), moves.end(), [](const model::Move& a, const model::Move& b) {
        return std::make_tuple(a.from.role, a.from.index, a.to.role, a.to.index, a.count) <
               std::make_tuple(b.from.role, b.from.index, b.to.role, b.to.index, b.count);
    });
    return moves;
}

TEST(SpiderSolver, TheTraitsMovesAndPruningNeverChangeAnAnswer) {
    const spider::ModelRules rules;
    const spider::SolverTraits traits;
    const solver::GameTraits plain;  // every legal move, every card told apart
    std::mt19937 random(23);
    int compared = 0, won = 0, lost = 0;
    for (int trial = 0; trial < 150; ++trial) {
        const model::Table start = randomPosition(random);
        // The traits make exactly the rules' moves, all along a random game.
        model::Table table = start;
        for (int step = 0; step < 12; ++step) {
            std::vector<solver::Step> choices;
            traits.choices(rules, table, choices);
            std::vector<model::Move> moves;
            for (const solver::Step& choice : choices) moves.insert(moves.end(), choice.begin(), choice.end());
            const std::vector<model::Move> legal = rules.legalMoves(table);
            ASSERT_EQ(sorted(moves), sorted(legal)) << "trial " << trial << " step " << step;
            if (legal.empty()) break;
            rules.apply(table, legal[random() % legal.size()]);
        }
        const solver::Answer expected = solver::solve(rules, plain, start, {200'000, 1e9});
        if (expected.verdict == Verdict::Unknown) continue;
        const solver::Answer answer = solver::solve(rules, traits, start, BOUND);
        EXPECT_EQ(answer.verdict, expected.verdict) << "trial " << trial;
        ++compared;
        (expected.verdict == Verdict::Winnable ? won : lost) += 1;
    }
    EXPECT_GE(compared, 100);
    EXPECT_GE(won, 10);
    EXPECT_GE(lost, 10);
}

class SpiderSolverTableTest : public SpiderTest {
protected:
    PositionBoundedSolving bounds;

    SpiderGameScene* startSeeded(uint32_t seed) {
        eng::random::seed(seed);
        table = SpiderGameScene::create();
        runScene(table);
        return table;
    }
};

TEST_F(SpiderSolverTableTest, ASeedsWinningLinePlayedByTouchCompletesTheGame) {
    const spider::ModelRules rules;
    model::Table deal = startSeeded(7)->snapshot();
    const solver::Answer answer = solver::solve(rules, spider::SolverTraits(), deal, BOUND);
    ASSERT_EQ(answer.verdict, Verdict::Winnable);
    for (const model::Move& move : answer.line) {
        if (move.from.role == PileRole::StockGroup) {
            dealStock();
        } else {
            const bool completes = spider::ModelRules::completesRun(deal, move);
            dragRun(move.from.index, move.count, move.to.index);
            if (completes) waitForRun();
        }
        rules.apply(deal, move);
        ASSERT_EQ(table->snapshot(), deal) << "the table follows the line";
    }
    EXPECT_EQ(table->runsCarriedOff(), 8);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->popupType, ExitLayer::GAME_COMPLETED);
}

TEST_F(SpiderSolverTableTest, TheHintPointsAtTheOneColumnMove) {
    // Only the Eight on column 1 can go anywhere: onto the Nine; or the stock.
    startTable({{"9", "8", "K", "J", "6", "4", "2", "K", "J", "6"}, {}});
    ASSERT_TRUE(advanceUntil([this] { return !table->solverPlay.verdictText().empty(); }));
    cardDetails* eight = top(column(1));
    const float resting = eight->sprite->getScale();
    eng::EventDispatcher* keys = eng::Director::getInstance()->getEventDispatcher();
    keys->dispatchKey(eng::KeyCode::H, true);
    keys->dispatchKey(eng::KeyCode::H, false);
    EXPECT_TRUE(advanceUntil([&] { return eight->sprite->getScale() > resting; })) << "the Eight pulses";
    advance(1);
    EXPECT_FLOAT_EQ(eight->sprite->getScale(), resting) << "and comes back to its size";
    EXPECT_EQ(cardsOfColumn(1).back(), '8') << "a hint moves nothing";
}

}  // namespace
}  // namespace spidertest
