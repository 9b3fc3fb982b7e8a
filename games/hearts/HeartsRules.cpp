/*
 * Decides the moves and results of the game on plain numbers, without touching the table or
 * keeping state between calls. The table passes in hands and tricks as lists of card indices and
 * gets back positions in those lists, which it then applies to its own cards. Random choices come
 * through the `draw` function given by the caller, so a fixed sequence of draws gives a fixed
 * result. The two flags that must last from call to call, for the heart message and the ad, belong
 * to the caller and are changed by reference.
 */
#include "games/hearts/HeartsRules.h"

#include <algorithm>

namespace hearts {
namespace {

bool holdsSuit(const Hand& hand, int suit) {
    return std::any_of(hand.begin(), hand.end(), [suit](int card) { return suitOf(card) == suit; });
}

// From the end of the hand, the first card of `suit` that is not a Queen; -1 when none.
int lastNonQueenOf(const Hand& hand, int suit) {
    for (int i = static_cast<int>(hand.size()) - 1; i >= 0; --i) {
        const int card = hand[static_cast<std::size_t>(i)];
        if (suitOf(card) == suit && valueOf(card) != QUEEN) return i;
    }
    return -1;
}

}  // namespace

// tricksPlayed counts finished tricks, so 0 means the first one. The seat that leads it holds the
// Two of Clubs and therefore has a card that passes.
bool mayLead(int card, int tricksPlayed) {
    if (tricksPlayed > 0) return true;
    return card != QUEEN_OF_SPADES && !isHeart(card);
}

// With Clubs led (2), card 30 passes because 30 / 13 = 2; card 5, a Spade, passes only if the hand
// holds nothing from 26 to 38.
bool isValidCard(const Hand& hand, int card, int leadSuit) {
    if (suitOf(card) == leadSuit) return true;
    return !holdsSuit(hand, leadSuit);
}

bool mayPlay(const Hand& hand, int card, const Trick& trick, int leadSuit, int tricksPlayed) {
    if (trick.empty()) return mayLead(card, tricksPlayed);
    return isValidCard(hand, card, leadSuit);
}

// Comparing with the best card so far is enough, because the best changes only within the suit
// led. For 27, 38, 5, 30 the result is 1: 38 is the Ace of Clubs and 5 is off suit. An empty trick
// also gives 0, so the caller must rule it out before using the position.
std::size_t trickWinner(const Trick& trick) {
    std::size_t winner = 0;
    for (std::size_t k = 1; k < trick.size(); ++k) {
        const int best = trick[winner].card, card = trick[k].card;
        if (suitOf(card) == suitOf(best) && valueOf(card) > valueOf(best)) winner = k;
    }
    return winner;
}

// The Queen of Spades is no heart, so no card counts twice. Cards 14, 20, 10 and 3 cost 1 + 1 + 13
// = 15.
int trickPoints(const Trick& trick) {
    int points = 0;
    for (const Played& played : trick) {
        if (isHeart(played.card)) points += 1;
        if (played.card == QUEEN_OF_SPADES) points += QUEEN_OF_SPADES_POINTS;
    }
    return points;
}

// `heartsShown` has to outlive the trick: once it is set, hearts in later tricks of the hand add
// no message.
std::vector<std::string> trickMessages(const Trick& trick, bool& heartsShown) {
    std::vector<std::string> messages;
    for (const Played& played : trick) {
        if (isHeart(played.card) && !heartsShown) {
            heartsShown = true;
            messages.emplace_back("Heart Card");
        }
        if (played.card == QUEEN_OF_SPADES) messages.emplace_back("Queen Of Spade");
    }
    return messages;
}

Lead computerLead(const Hand& hand, bool firstTrick, const Draw& draw) {
    const int n = static_cast<int>(hand.size());
    if (n == 0) return {};
    // Taking the remainder by n - 1 leaves out the last card: 13 cards give 0 to 11. A single card
    // is handled apart, as the remainder by 0 is undefined.
    int c = n > 1 ? static_cast<int>(draw() % static_cast<uint32_t>(n - 1)) : 0;
    if (!firstTrick) return {c, NO_SUIT};

    int suit = HEARTS;
    while (suit == HEARTS) suit = static_cast<int>(draw() % 4);
    c = lastNonQueenOf(hand, suit);
    if (c < 0) {
        // Only a Queen (or nothing) of the drawn suit: draw again among the
        // suits that give a lead. The Two of Clubs makes sure there is one.
        std::vector<int> suits;
        for (int s : {SPADES, CLUBS, DIAMONDS}) {
            if (lastNonQueenOf(hand, s) >= 0) suits.push_back(s);
        }
        // No suit gives a lead, so the last card is played whatever it is; movecardcenter then
        // takes the suit led from that card.
        if (suits.empty()) return {n - 1, suit};
        suit = suits[draw() % static_cast<uint32_t>(suits.size())];
        c = lastNonQueenOf(hand, suit);
    }
    return {c, suit};
}

int computerFollow(const Hand& hand, int leadSuit, const Trick& trick) {
    const int n = static_cast<int>(hand.size());
    if (n == 0) return -1;
    if (trick.empty() || !holdsSuit(hand, leadSuit)) return n - 1;
    // The highest value is taken over the whole trick, whatever the suits.
    int highest = 0;
    for (const Played& played : trick) highest = std::max(highest, valueOf(played.card));
    for (int i = n - 1; i >= 0; --i) {
        const int card = hand[static_cast<std::size_t>(i)];
        if (suitOf(card) != leadSuit) continue;
        // Suppose the suit led lies at positions 5, 6 and 7 with values 4, 9 and 12. If the
        // highest is 10, position 6 is played, the first lower card from the end. If it is 3, no
        // card is lower and the search ends at 5, the front of the run.
        if (valueOf(card) < highest) return i;
        if (i == 0 || suitOf(hand[static_cast<std::size_t>(i - 1)]) != leadSuit) return i;
    }
    return n - 1;
}

std::vector<int> chooseExchangePositions(const Draw& draw) {
    std::vector<int> positions;
    while (positions.size() < static_cast<std::size_t>(CARDS_EXCHANGED)) {
        const int position = static_cast<int>(draw() % HAND_SIZE);
        // A repeated position is dropped and drawn again: draws of 4, 17 and 9 give 4 and 9 so
        // far, since 17 % 13 is 4 again.
        if (std::find(positions.begin(), positions.end(), position) == positions.end()) positions.push_back(position);
    }
    return positions;
}

int firstLeader(const Hands& hands) {
    for (int seat = 0; seat < SEATS; ++seat) {
        const Hand& hand = hands[static_cast<std::size_t>(seat)];
        if (std::find(hand.begin(), hand.end(), TWO_OF_CLUBS) != hand.end()) return seat;
    }
    return -1;
}

// Within a kind each seat stands in one pair only, so no hand is exchanged twice. Kinds other than
// 1 to 3 give no pairs.
std::vector<Pair> exchangePairs(int kind) {
    switch (kind) {
        case 1: return {{0, 1}, {2, 3}};
        case 2: return {{0, 3}, {1, 2}};
        case 3: return {{0, 2}, {1, 3}};
        default: return {};
    }
}

// Goes 1, 2, 3, 4 and back to 1; a value outside that range also restarts at 1.
int nextExchangeKind(int kind) { return kind >= NO_EXCHANGE || kind < FIRST_EXCHANGE ? FIRST_EXCHANGE : kind + 1; }

std::vector<Swap> exchangeSwaps(int kind, const std::array<std::vector<bool>, SEATS>& selected) {
    std::vector<Swap> swaps;
    for (const Pair& pair : exchangePairs(kind)) {
        const std::vector<bool>& given = selected[static_cast<std::size_t>(pair.giver)];
        // A copy, because each partner card is crossed off once it is used. Giver positions 0, 2,
        // 5 and partner positions 1, 4, 9 become 0-1, 2-4 and 5-9.
        std::vector<bool> taken = selected[static_cast<std::size_t>(pair.partner)];
        for (std::size_t i = 0; i < given.size(); ++i) {
            if (!given[i]) continue;
            const auto next = std::find(taken.begin(), taken.end(), true);
            // When the partner has marked fewer cards, the giver's remaining ones stay where they
            // are.
            if (next == taken.end()) break;
            *next = false;
            swaps.push_back({pair.giver, static_cast<int>(i), pair.partner, static_cast<int>(next - taken.begin())});
        }
    }
    return swaps;
}

void applySwaps(Hands& hands, const std::vector<Swap>& swaps) {
    for (const Swap& swap : swaps) {
        Hand& giver = hands[static_cast<std::size_t>(swap.giver)];
        Hand& partner = hands[static_cast<std::size_t>(swap.partner)];
        // Cards change places, so hand sizes stay the same. A position outside the hand makes at()
        // throw instead of writing past the end.
        std::swap(giver.at(static_cast<std::size_t>(swap.giverPosition)),
                  partner.at(static_cast<std::size_t>(swap.partnerPosition)));
    }
}

std::array<int, 3> chooseNameIndices(int listSize, const Draw& draw) {
    // A list of 27 names draws from 0 to 25. A list of one name or none draws 0 each time and
    // avoids a remainder by 0.
    const uint32_t drawable = listSize > 1 ? static_cast<uint32_t>(listSize - 1) : 1u;
    std::array<int, 3> indices{};
    for (std::size_t k = 0; k < indices.size(); ++k) {
        bool taken = true;
        while (taken) {
            indices[k] = static_cast<int>(draw() % drawable);
            // Only the entries before k are searched; the later ones still hold their initial 0
            // and would wrongly count as taken.
            taken = std::find(indices.begin(), indices.begin() + static_cast<long>(k), indices[k]) !=
                    indices.begin() + static_cast<long>(k);
            // With fewer than three positions to draw, waiting for three different ones would
            // never end, so repeats are accepted.
            if (drawable < 3) taken = false;  // too few names to tell apart
        }
    }
    return indices;
}

GameResult checkWinCondition(const std::array<int, SEATS>& totals) {
    const int human = totals[0];
    const int highest = std::max({totals[1], totals[2], totals[3]});
    const int lowest = std::min({totals[1], totals[2], totals[3]});
    // The human at 20 with the others at 45, 20 and 30 has won, as nobody is lower. The human at
    // 41 with 39, 38 and 30 has lost.
    if (human < GAME_END_TOTAL && highest < GAME_END_TOTAL) return GameResult::GoesOn;
    if ((human >= GAME_END_TOTAL && human > highest) || lowest < human) return GameResult::Lost;
    return GameResult::Won;
}

// The first call only clears `firstDeal` and leaves `showAd` as it was. If that was armed, the
// second call returns true, and later ones false until the caller arms it again.
bool adAfterDeal(bool& firstDeal, bool& showAd) {
    if (firstDeal) {
        firstDeal = false;
        return false;
    }
    if (!showAd) return false;
    showAd = false;
    return true;
}

}  // namespace hearts
