#pragma once
// Pyramid's rules on card values (Deuce 1 ... King 12, Ace 13), its points and
// its countdown, without a table.
namespace pyramid {

constexpr int KING = 12;
constexpr int PAIR_POINTS = 20;
constexpr int KING_POINTS = 10;
constexpr int TURNS = 3;           // times the waste may go back onto the stock
constexpr int COUNTDOWN = 600;     // seconds
constexpr int PENALTY_EVERY = 30;  // seconds
constexpr int PENALTY = 2;

constexpr bool isKing(int value) { return value == KING; }
// Two cards pair when their ranks add up to 13 (Ace 1, Jack 11, Queen 12):
// with this value order, when the values add up to 11 or to 24 (Ace + Queen).
// Kings never pair, not even two of them (whose values also add up to 24).
constexpr bool isPair(int moving, int target) {
    return !isKing(moving) && !isKing(target) && (moving + target == 11 || moving + target == 24);
}

// The bonus for clearing the pyramid with `timeLeft` seconds to go, computed
// as the table always has: in double, narrowed to float, then truncated.
int timeBonus(int timeLeft);
// Whether the tick that leaves `timeLeft` seconds costs points (every 30 s, 0 too).
constexpr bool isPenaltyTick(int timeLeft) { return timeLeft % PENALTY_EVERY == 0; }
// The score after a penalty: two points less, never below 0.
constexpr int afterPenalty(int score) { return score > PENALTY ? score - PENALTY : 0; }

}  // namespace pyramid
