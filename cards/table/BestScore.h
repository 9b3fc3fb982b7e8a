#pragma once
// A table's best score, kept in the key-value store under the game's own key
// ("pyramidBestScore", "TriBestScore").
class BestScore {
public:
    explicit BestScore(const char* key) : key_(key) {}
    // The stored best; 0 when none is stored (or the stored value is negative).
    int best() const;
    // Stores `score` when it beats the best; true when it did.
    bool offer(int score) const;

private:
    const char* key_;
};
