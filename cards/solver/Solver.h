#pragma once
// One search for every solitaire, over the card model's rules interface: a
// depth-first search that plays safe moves at once, tries the game's preferred
// moves first, skips the moves the game knows to be useless, and never visits
// a position twice. It answers winnable (with the winning line), not winnable
// (the whole reachable space was searched) or unknown (a bound was reached).
// Standard library only, so it runs on any thread with its own copy of a position.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cards/model/Rules.h"

namespace solver {

enum class Verdict { Winnable, NotWinnable, Unknown };

// How the search walks the positions: depth-first (the default) or best-first
// by the game's estimate (cards/solver/BestFirst.h).
enum class Strategy { DepthFirst, BestFirst };

struct Limits {
    std::size_t maxPositions = 1'000'000;
    double maxSeconds = 2.0;
};

struct Answer {
    Verdict verdict = Verdict::Unknown;
    std::vector<model::Move> line;  // from the position searched to a won game
    std::size_t positions = 0;      // positions expanded
    double seconds = 0;
};

// One choice of the search: one move, or a few that belong together (draws
// from the stock, then the drawn card played).
using Step = std::vector<model::Move>;

class GameTraits;

// A narrower search tried before the whole one: its traits, and the share of
// the bounds it may take.
struct FirstPass {
    const GameTraits* traits = nullptr;
    double share = 1.0;
};

// What a game adds to the plain rules to make the search fast. The defaults
// know nothing of the game and are always correct.
class GameTraits {
public:
    virtual ~GameTraits() = default;
    // The choices from a position; by default each legal move alone.
    virtual void choices(const model::Rules& rules, const model::Table& table, std::vector<Step>& out) const;
    // Equal for positions that lead to the same outcome (the game may ignore
    // what cannot matter, or order piles that are interchangeable).
    virtual uint64_t hash(const model::Table& table) const;
    // A choice that can never make a won game lost: taken alone, with no other tried.
    virtual bool isSafe(const model::Table&, const Step&) const { return false; }
    // A choice that can never be needed on some winning line: never tried.
    virtual bool isUseless(const model::Table&, const Step&) const { return false; }
    // Higher first among the choices tried.
    virtual int priority(const model::Table&, const Step&) const { return 0; }
    // True only when the game proves the position lost without searching it
    // (then the search ends at once). Asked of the position searched from: a
    // proof that must be found anew at every position belongs in choices().
    virtual bool lostFromTheStart(const model::Table&) const { return false; }
    // Hashes of positions at least as good as this one (the same with more
    // turns of the stock left, say): when the search has been through one of
    // them, this one needs no visit, since it cannot be won if they cannot.
    // They must never lead to this position (as when every choice removes a
    // card), or a search still under way in them would count. None by default;
    // the depth-first search asks for them.
    virtual void dominating(const model::Table&, std::vector<uint64_t>&) const {}
    // The search this game is best served by.
    virtual Strategy strategy() const { return Strategy::DepthFirst; }
    // For the best-first search: higher for a position nearer a won game.
    virtual int estimate(const model::Table&) const { return 0; }
    // For the best-first search: what each step costs against the estimate, so
    // that a long detour loses to a short way of the same promise.
    virtual int stepCost() const { return 0; }
    // For the best-first search: traits that prune more boldly, at the risk of
    // missing every winning line, searched by turns with these: a winning line
    // found either way counts, a loss only when these prove it.
    virtual const GameTraits* boldTraits() const { return nullptr; }
    // Narrower searches tried first, in order, each with its own strategy and
    // within its share of the bounds (positions and seconds). Only a line
    // found by one counts: one that runs dry or reaches its share proves
    // nothing, so the next goes on, and last the search over these traits' own
    // choices, in what is left of the bounds, is the only one that can prove a
    // position lost. A game whose
    // sound choices leave a space too big to cross quickly tries its likely
    // moves first this way, in a few orders: a short search in another order
    // escapes the big subtree a single depth-first search may get lost in.
    virtual std::vector<FirstPass> firstPasses() const { return {}; }
};

// Searches from `start` with the game's strategy. `cancel`, when given and set, stops the search with Unknown.
Answer solve(const model::Rules& rules, const GameTraits& traits, const model::Table& start, const Limits& limits,
             const std::atomic<bool>* cancel = nullptr);

// Mixes a value into a running hash (for the traits' own hashes).
inline uint64_t mixHash(uint64_t hash, uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    return hash * 0xff51afd7ed558ccdULL;
}
uint64_t hashPile(const model::Pile& pile);

}  // namespace solver
