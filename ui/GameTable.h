#pragma once
// What the pause, result and exit dialog may ask of the game table that opened
// it. Every game scene implements the calls it answers to; the dialog never
// needs a game's own header. The defaults do nothing, for a table that has no
// such step.
#include <string>
#include <vector>

class GameTable {
public:
    virtual ~GameTable() = default;

    // A new deal in the same scene.
    virtual void restartGame() {}
    // The player accepted the auto-complete offer.
    virtual void autoComplete1() {}

    // Pyramid and TriPeaks: clear the table, then lay out a new game.
    virtual void resetallList() {}
    virtual void setgamecard() {}

    // Hearts: deal the next hand (or the first hand of a new game).
    virtual void ScheduleGameRestart() {}
    // Hearts: every player's total back to zero, for a new game.
    virtual void setHandZero() {}

    // Hearts: the players in table order with their total scores, for the hand result.
    struct PlayerTotal {
        std::string name;
        int score = 0;
    };
    virtual std::vector<PlayerTotal> playerTotals() const { return {}; }
};
