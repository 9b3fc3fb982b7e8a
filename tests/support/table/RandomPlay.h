#pragma once
// Long random play: seeded random actions of a player (taps, drags, undo,
// pause, back, restarts mid-flight) against a running table, with every
// invariant of the game checked after every action. Each game's test adds its
// own actions and invariants; a fault names the seed and the last actions.
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace randomplay {

class RandomPlay {
public:
    explicit RandomPlay(uint32_t seed) : random_(seed), seed_(seed) {}

    // An action a player can take, drawn in proportion to its weight.
    void action(const std::string& name, int weight, std::function<void()> run);
    // What must hold after every action: empty when it holds, else what is wrong.
    void invariant(const std::string& name, std::function<std::string()> check);

    // Plays `steps` actions (fewer when `stop` says so after one), checking
    // every invariant after each. False, with a test failure, at the first fault.
    bool play(int steps, const std::function<bool()>& stop = {});

    std::mt19937& random() { return random_; }
    // A whole number in [0, n).
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    // Notes a detail of the action under way (which card, which button) for the fault report.
    void note(const std::string& detail);
    int actionsPlayed() const { return played_; }

private:
    struct Action {
        std::string name;
        int weight;
        std::function<void()> run;
    };
    struct Invariant {
        std::string name;
        std::function<std::string()> check;
    };
    std::string recentActions() const;

    std::mt19937 random_;
    uint32_t seed_;
    std::vector<Action> actions_;
    std::vector<Invariant> invariants_;
    std::deque<std::string> recent_;
    int played_ = 0;
};

}  // namespace randomplay
