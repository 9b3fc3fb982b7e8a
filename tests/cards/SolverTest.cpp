// The search itself, on positions whose answer is known.
#include <gtest/gtest.h>

#include "cards/solver/Solver.h"
#include "cards/solver/VisitedSet.h"
#include "cards/model/Rules.h"

namespace {

using model::Move;
using model::PileId;
using model::PileRole;

// A toy game: cards go from the column to the foundation in increasing value,
// or between two columns; won when the foundation holds them all.
class ToyRules : public model::Rules {
public:
    explicit ToyRules(int cards) : cards_(cards) {}
    int pickUp(const model::Table&, PileId, int) const override { return 1; }
    bool canMove(const model::Table& table, const Move& move) const override {
        const model::Pile* from = table.find(move.from);
        const model::Pile* to = table.find(move.to);
        if (!from || !to || from->empty() || move.count != 1 || from == to) return false;
        if (to->id.role == PileRole::Foundation) {
            return from->top()->value == (to->empty() ? 1 : to->top()->value + 1);
        }
        return true;
    }
    model::MoveScore scoreOf(const model::Table&, const Move&) const override { return {0, 1}; }
    std::vector<Move> legalMoves(const model::Table& table) const override {
        std::vector<Move> moves;
        for (const model::Pile& from : table.all()) {
            for (const model::Pile& to : table.all()) {
                const Move move{from.id, to.id, 1};
                if (from.id.role == PileRole::Column && canMove(table, move)) moves.push_back(move);
            }
        }
        return moves;
    }
    bool isWon(const model::Table& table) const override {
        return static_cast<int>(table.find({PileRole::Foundation, 0})->cards.size()) == cards_;
    }

private:
    int cards_;
};

model::Table toyTable(std::vector<int> first, std::vector<int> second) {
    model::Table table;
    table.add({PileRole::Foundation, 0});
    for (int value : first) table.add({PileRole::Column, 0}).cards.push_back({value, value, 0, false, true});
    for (int value : second) table.add({PileRole::Column, 1}).cards.push_back({value, value, 0, false, true});
    table.add({PileRole::Column, 0});
    table.add({PileRole::Column, 1});
    return table;
}

TEST(Solver, FindsTheLineAndItWins) {
    // 1 is buried under 3 and 2: the cards must be shuffled across to reach it.
    const ToyRules rules(3);
    const solver::GameTraits plain;
    const model::Table start = toyTable({1, 2, 3}, {});
    const solver::Answer answer = solver::solve(rules, plain, start, {});
    ASSERT_EQ(answer.verdict, solver::Verdict::Winnable);
    model::Table replay = start;
    for (const Move& move : answer.line) {
        ASSERT_TRUE(rules.canMove(replay, move));
        rules.apply(replay, move);
    }
    EXPECT_TRUE(rules.isWon(replay));
    EXPECT_GT(answer.positions, 0u);
}

TEST(Solver, ProvesALostPositionAndStopsAtItsBounds) {
    // The 2 is missing: the foundation can never take the 3.
    const ToyRules rules(3);
    const solver::GameTraits plain;
    const model::Table lost = toyTable({3, 1}, {});
    EXPECT_EQ(solver::solve(rules, plain, lost, {}).verdict, solver::Verdict::NotWinnable);

    const solver::Answer bounded = solver::solve(rules, plain, toyTable({1, 2, 3}, {}), {1, 10.0});
    EXPECT_EQ(bounded.verdict, solver::Verdict::Unknown) << "one position is not enough";
    std::atomic<bool> cancelled{true};
    EXPECT_EQ(solver::solve(rules, plain, lost, {}, &cancelled).verdict, solver::Verdict::Unknown);
    EXPECT_EQ(solver::solve(rules, plain, toyTable({}, {}), {}).verdict, solver::Verdict::NotWinnable)
        << "no cards, no foundation to fill";
}

// Leaves out every move between columns: too narrow for a buried card.
class FoundationMovesOnly : public solver::GameTraits {
public:
    bool isUseless(const model::Table&, const solver::Step& step) const override {
        return step.front().to.role != PileRole::Foundation;
    }
};

// Searches the moves home first, then every move within a tenth of the bounds.
class NarrowFirst : public solver::GameTraits {
public:
    std::vector<solver::FirstPass> firstPasses() const override { return {{&narrow, 0.5}, {&plain, 0.1}}; }
    FoundationMovesOnly narrow;
    solver::GameTraits plain;
};

bool lineWins(const model::Rules& rules, model::Table table, const std::vector<Move>& line) {
    for (const Move& move : line) {
        if (!rules.canMove(table, move)) return false;
        rules.apply(table, move);
    }
    return rules.isWon(table);
}

TEST(Solver, NarrowerSearchesFirstAnswerOnlyWithALine) {
    const ToyRules rules(3);
    const NarrowFirst traits;
    const model::Table buried = toyTable({1, 2, 3}, {});
    const solver::Answer plainAnswer = solver::solve(rules, traits.plain, buried, {});
    ASSERT_EQ(plainAnswer.verdict, solver::Verdict::Winnable);
    ASSERT_EQ(solver::solve(rules, traits.narrow, buried, {}).verdict, solver::Verdict::NotWinnable)
        << "the moves home alone find nothing";
    // With a bound the plain search cannot finish within a tenth of, the
    // whole search after it finds the line in what is left.
    const std::size_t bound = plainAnswer.positions * 5;
    const solver::Answer answer = solver::solve(rules, traits, buried, {bound, 10.0});
    ASSERT_EQ(answer.verdict, solver::Verdict::Winnable) << "the whole search goes on";
    EXPECT_TRUE(lineWins(rules, buried, answer.line));
    EXPECT_GT(answer.positions, plainAnswer.positions) << "it went past the narrower searches";
    EXPECT_LE(answer.positions, bound);

    const model::Table open = toyTable({3, 2, 1}, {});
    const solver::Answer narrowLine = solver::solve(rules, traits, open, {});
    ASSERT_EQ(narrowLine.verdict, solver::Verdict::Winnable);
    EXPECT_EQ(narrowLine.positions, solver::solve(rules, traits.narrow, open, {}).positions)
        << "the first narrow line is the answer";
    EXPECT_EQ(solver::solve(rules, traits, toyTable({3, 1}, {}), {}).verdict, solver::Verdict::NotWinnable);
    EXPECT_EQ(solver::solve(rules, traits, buried, {2, 10.0}).verdict, solver::Verdict::Unknown)
        << "the bound holds over all the searches";
}

// The toy game searched best-first, the estimate being the cards home.
class BestFirstToy : public solver::GameTraits {
public:
    solver::Strategy strategy() const override { return solver::Strategy::BestFirst; }
    int estimate(const model::Table& table) const override {
        return static_cast<int>(table.find({PileRole::Foundation, 0})->cards.size());
    }
};

TEST(Solver, BestFirstFindsALineProvesALossAndKeepsItsBounds) {
    const ToyRules rules(4);
    const BestFirstToy bestFirst;
    // 1 and 2 lie under 4 and 3 in two columns: cards must cross over before any goes home.
    const model::Table start = toyTable({2, 4}, {1, 3});
    const solver::Answer answer = solver::solve(rules, bestFirst, start, {});
    ASSERT_EQ(answer.verdict, solver::Verdict::Winnable);
    model::Table replay = start;
    for (const Move& move : answer.line) {
        ASSERT_TRUE(rules.canMove(replay, move));
        rules.apply(replay, move);
    }
    EXPECT_TRUE(rules.isWon(replay));

    EXPECT_EQ(solver::solve(rules, bestFirst, toyTable({4, 1}, {2}), {}).verdict, solver::Verdict::NotWinnable)
        << "the 3 is missing";
    EXPECT_EQ(solver::solve(rules, bestFirst, start, {1, 10.0}).verdict, solver::Verdict::Unknown);
    std::atomic<bool> cancelled{true};
    EXPECT_EQ(solver::solve(rules, bestFirst, start, {}, &cancelled).verdict, solver::Verdict::Unknown);
}

// Bold traits that never try a move: their search is over at once, "lost".
class BlindBold : public BestFirstToy {
public:
    bool isUseless(const model::Table&, const solver::Step&) const override { return true; }
};
class WithBlindBold : public BestFirstToy {
public:
    const solver::GameTraits* boldTraits() const override { return &bold_; }

private:
    BlindBold bold_;
};

TEST(Solver, TheLossOfABoldSearchProvesNothing) {
    const ToyRules rules(4);
    const WithBlindBold traits;
    const model::Table start = toyTable({2, 4}, {1, 3});
    const solver::Answer answer = solver::solve(rules, traits, start, {});
    ASSERT_EQ(answer.verdict, solver::Verdict::Winnable) << "the search proper finds the line";
    model::Table replay = start;
    for (const Move& move : answer.line) rules.apply(replay, move);
    EXPECT_TRUE(rules.isWon(replay));
    EXPECT_EQ(solver::solve(rules, traits, toyTable({4, 1}, {2}), {}).verdict, solver::Verdict::NotWinnable);
}

}  // namespace

TEST(VisitedSet, KeepsEveryHashThroughGrowingAndTellsRepeats) {
    solver::VisitedSet visited;
    // Hashes that share their low bits, the 0 hash, and enough to grow the table many times.
    std::vector<uint64_t> hashes = {0, 1, 2};
    for (uint64_t i = 1; i <= 20'000; ++i) hashes.push_back(i << 40);
    for (uint64_t hash : hashes) EXPECT_TRUE(visited.insert(hash)) << hash;
    for (uint64_t hash : hashes) EXPECT_FALSE(visited.insert(hash)) << hash;
    EXPECT_EQ(visited.size(), hashes.size());
}
