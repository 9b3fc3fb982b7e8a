#pragma once
// The rules of Hearts without a table: which card the human may play, who takes
// a trick and what it costs, how the three computer players choose their
// cards, who exchanges with whom, and when a game is over.
//
// A card is its deck index: suit = index / 13 in the order Spades, Hearts,
// Clubs, Diamonds, value = index % 13 + 1 (Deuce 1 .. King 12, Ace 13). A hand
// lists its cards in hand order, the order on the screen. The computer players
// look at that order only: they lead at random and follow by position.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hearts {

constexpr int SEATS = 4;  // 0 the human at the bottom, 1 left, 2 top, 3 right
constexpr int HAND_SIZE = 13;
constexpr int TRICKS_PER_HAND = 13;
constexpr int SPADES = 0, HEARTS = 1, CLUBS = 2, DIAMONDS = 3;
constexpr int NO_SUIT = -1;
constexpr int QUEEN = 11;
constexpr int QUEEN_OF_SPADES = 10;
constexpr int TWO_OF_CLUBS = 26;
constexpr int QUEEN_OF_SPADES_POINTS = 13;
constexpr int GAME_END_TOTAL = 40;
constexpr int CARDS_EXCHANGED = 3;
constexpr int FIRST_EXCHANGE = 1;  // left; then right, opposite, none
constexpr int NO_EXCHANGE = 4;

constexpr int suitOf(int card) { return card / 13; }
constexpr int valueOf(int card) { return card % 13 + 1; }
constexpr bool isHeart(int card) { return suitOf(card) == HEARTS; }

using Hand = std::vector<int>;
using Hands = std::array<Hand, SEATS>;
// A uniform 32-bit random number (the table passes eng::arc4random).
using Draw = std::function<uint32_t()>;

struct Played {
    int seat = 0;
    int card = 0;
};
using Trick = std::vector<Played>;  // in order of play

// --- the human's cards ---
// A lead: any card, but not the Queen of Spades or a heart in the first trick.
bool mayLead(int card, int tricksPlayed);
// A follow: a card of the suit led, or any card when the hand holds none of it.
bool isValidCard(const Hand& hand, int card, int leadSuit);
// Leading when the trick is empty, following otherwise.
bool mayPlay(const Hand& hand, int card, const Trick& trick, int leadSuit, int tricksPlayed);

// --- a complete trick ---
// The position in the trick of the card that takes it: the highest card of the
// suit led (an off-suit card never wins).
std::size_t trickWinner(const Trick& trick);
// One point per heart, 13 for the Queen of Spades.
int trickPoints(const Trick& trick);
// The messages a scored trick shows, in order of play: "Heart Card" for the
// first heart of the hand (`heartsShown` then set), "Queen Of Spade" for the Queen.
std::vector<std::string> trickMessages(const Trick& trick, bool& heartsShown);

// --- the computer players ---
struct Lead {
    int position = -1;        // in the hand
    int drawnSuit = NO_SUIT;  // the suit drawn for the first trick, else NO_SUIT
};
// A computer seat leads: in the first trick a card of a suit drawn among Spades,
// Clubs and Diamonds that is not a Queen (when the seat holds none of the drawn
// suit, the suit is drawn again among those of which it holds such a card);
// later a random card of the hand, never the last unless it is the only one.
Lead computerLead(const Hand& hand, bool firstTrick, const Draw& draw);
// A computer seat follows: from the end of its hand, the first card of the suit
// led that is lower than some card of the trick, else the front card of the
// first run of that suit it meets; without the suit, the last card of the hand.
// -1 for an empty hand.
int computerFollow(const Hand& hand, int leadSuit, const Trick& trick);
// Three different hand positions (0..12) drawn at random: a computer's exchange.
std::vector<int> chooseExchangePositions(const Draw& draw);
// The seat holding the Two of Clubs, which leads the first trick; -1 when none does.
int firstLeader(const Hands& hands);

// --- the exchange before a hand ---
struct Pair {
    int giver = 0;
    int partner = 0;
};
// Kind 1: 0 with 1 and 2 with 3; 2: 0 with 3 and 1 with 2; 3: 0 with 2 and 1
// with 3; 4: none. The human's pair comes first.
std::vector<Pair> exchangePairs(int kind);
int nextExchangeKind(int kind);
struct Swap {
    int giver = 0, giverPosition = 0;
    int partner = 0, partnerPosition = 0;
};
// Which hand positions change cards: for each pair, the giver's selected cards
// in hand order each with the partner's next selected card.
std::vector<Swap> exchangeSwaps(int kind, const std::array<std::vector<bool>, SEATS>& selected);
// The hands after the swaps: each position holds the card received.
void applySwaps(Hands& hands, const std::vector<Swap>& swaps);

// --- names ---
// Three different positions in a list of `listSize` names, drawn among all but the last.
std::array<int, 3> chooseNameIndices(int listSize, const Draw& draw);

// --- the end of a game ---
enum class GameResult { GoesOn = 0, Won = 1, Lost = 2 };
// Over when a seat has 40 or more; the human wins unless a computer seat has
// fewer points (a tie for the lowest total is the human's win).
GameResult checkWinCondition(const std::array<int, SEATS>& totals);

// --- the full-screen ad after a deal ---
// True when the deal asks for an ad: never the first deal since start-up, and
// then only while `showAd` is armed (which it disarms).
bool adAfterDeal(bool& firstDeal, bool& showAd);

}  // namespace hearts
