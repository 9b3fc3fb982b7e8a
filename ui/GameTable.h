#pragma once
// What the pause, result and exit dialog may ask of the game table that opened
// it. Every game scene implements the calls it answers to; the dialog never
// needs a game's own header and never asks which game opened it to know what a
// button does: the table says what its new deal, its accepted offer and its
// new match are.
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

    // --- what the dialog's buttons do ---
    // Which of the steps below the table has. A "yes" that asks for a step the
    // table does not have leaves the dialog open.
    struct DialogAnswers {
        bool offer = false;     // the offer of type 2 (auto-complete; Hearts: the next hand)
        bool newDeal = false;   // "yes" to playing again after a completed game
        bool newMatch = false;  // "yes" after a won or lost match (Hearts)
    };
    virtual DialogAnswers dialogAnswers() const { return {}; }
    // "New game" of the pause menu and "yes" to playing again: a new deal.
    virtual void newDealFromDialog() { restartGame(); }
    // "Yes" or "ok" to the offer of type 2.
    virtual void acceptOfferFromDialog() { autoComplete1(); }
    // "Yes" after a won or lost match: every total back to zero, a new match.
    virtual void newMatchFromDialog() {
        setHandZero();
        ScheduleGameRestart();
    }

    // Hearts: the players in table order with their total scores, for the hand result.
    struct PlayerTotal {
        std::string name;
        int score = 0;
    };
    virtual std::vector<PlayerTotal> playerTotals() const { return {}; }
};
