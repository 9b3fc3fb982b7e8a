#pragma once
// The score of a table whose points also count towards the player's running
// total (the game data's "score"), with the table's own best score in the
// key-value store (Pyramid's "pyramidBestScore", TriPeaks' "TriBestScore").
#include "cards/table/BestScore.h"

class RunningScore {
public:
    explicit RunningScore(const char* bestKey) : best_(bestKey) {}

    // The stored best score (0 when none).
    int storedBest() const { return best_.best(); }
    // Adds `points` to `score` and to the running total, and writes "games" and
    // "score" to the store. When `score` now beats `best`, `best` becomes it and
    // is stored: the answer is then true.
    bool add(int& score, int points, int& best) const;
    // Takes `points` back from the running total and writes "games" and "score".
    void takeBack(int points) const;

private:
    BestScore best_;
};
