#pragma once
// The solver at the table: each new deal is solved in the background and its
// verdict shown in a quiet line ("This deal can be won" / "This deal cannot be
// won" / nothing while unknown); a hint shows the next move of a winning line
// from the position on the table; and with the stored setting "winnableOnly"
// each new deal is drawn again until the solver proves it winnable, within a
// time bound. A game gives its rules, its solver traits, a snapshot of its
// table, a way to deal again and a way to show a move.
#include <functional>
#include <memory>
#include <string>

#include "cards/table/BackgroundSolver.h"

class GraphicsBase;
class TablePiles;
class cardDetails;

namespace eng {
class Label;
}

class SolverPlay {
public:
    static constexpr const char* WINNABLE_ONLY_KEY = "winnableOnly";
    static constexpr const char* CAN_BE_WON = "This deal can be won";
    static constexpr const char* CANNOT_BE_WON = "This deal cannot be won";

    struct Game {
        std::shared_ptr<const model::Rules> rules;
        std::shared_ptr<const solver::GameTraits> traits;
        std::function<model::Table()> snapshot;
        // A new deal from new random values through the same shuffle; nothing else changes.
        std::function<void()> dealAgain;
        // Points the player at the first move of a winning line; by default the
        // moving card and the pile it goes to pulse (see pointAt).
        std::function<void(const model::Move&)> showMove;
    };

    // The default hint: the card that moves (the lowest of a group) and the top
    // of the pile it goes to grow and shrink twice.
    static void pointAt(const TablePiles& piles, const model::Move& move);
    // One card of a hint grows and shrinks twice (for tables that find their cards themselves).
    static void pulse(cardDetails* details);

    // Adds the verdict line to `table` at (x, y) (top-left design points, its centre).
    void attach(GraphicsBase& table, Game game, float x, float y);

    // After every new deal: the verdict, or with winnable-only the search for a winnable deal.
    void newDeal();
    // The next move of a winning line from the position now, or a message that none is known.
    void hint();
    void toggleWinnableOnly();
    static bool winnableOnly();

    // Touches wait while a winnable deal is looked for.
    bool searching() const { return searching_; }
    // The verdict line's text ("" while unknown).
    std::string verdictText() const;
    // Stops any search (the table restarts or leaves).
    void cancel();

    // Bounds: one deal's verdict, a hint, and the search for a winnable deal.
    // Every table starts with these (a slow machine, or a test, may raise them).
    static inline solver::Limits verdictLimits{400'000, 2.0};
    static inline solver::Limits hintLimits{400'000, 1.5};
    static inline double winnableSearchSeconds = 10.0;

private:
    void solveDeal();
    void dealSolved(const solver::Answer& answer);
    void message(const char* text);

    GraphicsBase* table_ = nullptr;
    eng::Label* line_ = nullptr;
    Game game_;
    BackgroundSolver verdict_;
    BackgroundSolver hint_;
    bool searching_ = false;
    double searchedSeconds_ = 0;
    int dealsTried_ = 0;
};
