#pragma once
// The sequence rules the games share: which value follows which, colours, and
// the runs a touch may pick up. Each game says how its Ace counts.
#include <vector>

#include "cards/model/Table.h"

namespace model {

// How the Ace (value 13) stands next to the Deuce (1) and the King (12).
enum class AceRank {
    Low,         // before the Deuce only (Klondike, FreeCell, Spider)
    High,        // after the King only
    BothSides,   // next to both the Deuce and the King (TriPeaks)
    ValuesOnly,  // the plain order of values: the Ace follows the King, nothing follows the Ace
};

// `next` is one step above `previous` in an ascending run.
bool isOneAbove(int next, int previous, AceRank ace);
// One step apart either way (TriPeaks' fit).
bool isOneApart(int a, int b, AceRank ace);

bool differentColours(const Card& a, const Card& b);

// A foundation building up in suit takes the lowest card when empty and the
// next card of its suit otherwise.
bool fitsFoundationUpInSuit(const Card& moving, const Card* top, AceRank ace);
// A column building down in alternating colours: `moving` one below `top`.
bool fitsDownAlternating(const Card& moving, const Card& top, AceRank ace);

// The cards from `from` to the top of `cards` form a run going down by one,
// each card face up; with `alternating` the colours alternate, with `sameSuit`
// the suit stays the same.
struct RunRule {
    AceRank ace = AceRank::Low;
    bool alternating = false;
    bool sameSuit = false;
};
bool isDescendingRun(const std::vector<Card>& cards, std::size_t from, const RunRule& rule);
// The length of the longest run at the top of `cards` by `rule` (0 for none).
std::size_t topRunLength(const std::vector<Card>& cards, const RunRule& rule);

// The value a game's foundation starts from: the Ace when it is low, else the Deuce.
constexpr int lowestValue(AceRank ace) { return ace == AceRank::Low ? ACE : DEUCE; }

}  // namespace model
