#pragma once
// The Klondike rules over card values, without a table: which card may go
// where, which foundation an automatic move tries, the points of a move and
// what an undo takes back. Values run Deuce = 1 ... King = 12, Ace = 13; the
// Ace is low in Klondike, so every rule accepts an Ace followed by a Deuce.
#include <array>
#include <optional>
#include <string>

namespace klondike {

// The two scorings; the numbers are those of SolitairbasicGameScene::scoringType.
enum class Scoring { Standard = 1, Vegas = 2 };

enum class PileKind { Column, Foundation, Waste, Stock };

struct CardValue {
    int value = 0;
    std::string suit;
};

// Top card of a pile; empty for a pile that holds only its base record.
using TopCard = std::optional<CardValue>;

constexpr int KING = 12;
constexpr int ACE = 13;

// A column takes a King when empty, otherwise a card one lower of the other
// colour (an Ace on a Deuce too). A King never goes on an Ace.
bool fitsColumn(const CardValue& moving, const TopCard& top);
// A foundation takes an Ace when empty, otherwise the next card of its suit
// (a Deuce on the Ace).
bool fitsFoundation(const CardValue& moving, const TopCard& top);

// The rule check of a move of `groupSize` cards whose lowest card is `moving`.
// Only single cards go to a foundation; the stock and the waste take nothing.
bool canMove(const CardValue& moving, int groupSize, PileKind dest, const TopCard& destTop);
// The same, knowing where the cards come from: a card on a foundation never
// goes to a foundation (an Ace would go round the empty ones, a counted move each time).
bool canMove(const CardValue& moving, int groupSize, PileKind src, PileKind dest, const TopCard& destTop);

// The foundation an automatic move of `card` tries: the first whose top card
// it follows in suit, else the first empty one, else -1.
int findDestStack(const CardValue& card, const std::array<TopCard, 4>& foundationTops);

// Points of a counted move whose first card has not scored yet. `uncovers`:
// the source column is left empty or with a face-down top card.
int movePoints(Scoring scoring, PileKind src, PileKind dest, bool uncovers);

}  // namespace klondike
