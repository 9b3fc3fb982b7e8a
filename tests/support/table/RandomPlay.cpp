/*
 * Draws weighted random actions, runs them, and checks the registered invariants after each one
 * until a fault, a stop or the step count ends the run. Actions must be registered before play,
 * which fails without a positive total weight. Draws share one generator with random(), so
 * callbacks that draw from it also shift the later choices.
 */
#include "tests/support/table/RandomPlay.h"

#include <gtest/gtest.h>

namespace randomplay {
namespace {
constexpr std::size_t REMEMBERED_ACTIONS = 24;
}

void RandomPlay::action(const std::string& name, int weight, std::function<void()> run) {
    actions_.push_back({name, weight, std::move(run)});
}

void RandomPlay::invariant(const std::string& name, std::function<std::string()> check) {
    invariants_.push_back({name, std::move(check)});
}

void RandomPlay::note(const std::string& detail) {
    if (!recent_.empty()) recent_.back() += " " + detail;
}

std::string RandomPlay::recentActions() const {
    std::string list;
    for (const std::string& action : recent_) list += "\n  " + action;
    return list;
}

bool RandomPlay::play(int steps, const std::function<bool()>& stop) {
    int total = 0;
    for (const Action& action : actions_) total += action.weight;
    if (total <= 0) {
        ADD_FAILURE() << "no actions to play";
        return false;
    }
    for (int step = 0; step < steps; ++step) {
        // With weights 3 and 1, a pick of 3 passes the first action, drops to 0 and lands on the
        // second.
        int pick = below(total);
        const Action* chosen = &actions_.front();
        for (const Action& action : actions_) {
            if (pick < action.weight) {
                chosen = &action;
                break;
            }
            pick -= action.weight;
        }
        // Recorded before it runs, so that note() called from inside the action extends this
        // entry.
        recent_.push_back(chosen->name);
        if (recent_.size() > REMEMBERED_ACTIONS) recent_.pop_front();
        chosen->run();
        ++played_;
        for (const Invariant& invariant : invariants_) {
            const std::string fault = invariant.check();
            if (fault.empty()) continue;
            ADD_FAILURE() << invariant.name << ": " << fault << "\nseed " << seed_ << ", action " << played_
                          << ", the last actions:" << recentActions();
            return false;
        }
        if (stop && stop()) break;
    }
    return true;
}

}  // namespace randomplay
