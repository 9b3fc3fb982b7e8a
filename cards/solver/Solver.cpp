#include "cards/solver/Solver.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

namespace solver {
namespace {

using Clock = std::chrono::steady_clock;

// One position on the search path, with the moves still to try from it.
struct Frame {
    model::Table table;
    std::vector<Step> choices;  // tried from the back
    Step played;                // what led here (empty at the start)
};

class Search {
public:
    Search(const model::Rules& rules, const GameTraits& traits, const Limits& limits, const std::atomic<bool>* cancel)
        : rules_(rules), traits_(traits), limits_(limits), cancel_(cancel), started_(Clock::now()) {}

    Answer run(const model::Table& start) {
        Answer answer;
        if (rules_.isWon(start)) {
            answer.verdict = Verdict::Winnable;
            return finish(answer);
        }
        visited_.insert(traits_.hash(start));
        path_.push_back(Frame{start, choicesOf(start), {}});
        while (!path_.empty()) {
            if (boundReached()) return finish(answer);  // Unknown
            Frame& top = path_.back();
            if (top.choices.empty()) {
                path_.pop_back();
                continue;
            }
            Step step = std::move(top.choices.back());
            top.choices.pop_back();
            model::Table next = top.table;
            for (const model::Move& move : step) rules_.apply(next, move);
            if (!visited_.insert(traits_.hash(next)).second) continue;
            ++positions_;
            if (rules_.isWon(next)) {
                answer.verdict = Verdict::Winnable;
                for (std::size_t i = 1; i < path_.size(); ++i) {
                    answer.line.insert(answer.line.end(), path_[i].played.begin(), path_[i].played.end());
                }
                answer.line.insert(answer.line.end(), step.begin(), step.end());
                return finish(answer);
            }
            std::vector<Step> choices = choicesOf(next);
            path_.push_back(Frame{std::move(next), std::move(choices), std::move(step)});
        }
        answer.verdict = Verdict::NotWinnable;
        return finish(answer);
    }

private:
    // The choices to try, the best last (they are taken from the back); a
    // safe choice is tried alone.
    std::vector<Step> choicesOf(const model::Table& table) const {
        std::vector<Step> all;
        traits_.choices(rules_, table, all);
        for (Step& step : all) {
            if (!step.empty() && traits_.isSafe(table, step)) return {std::move(step)};
        }
        std::vector<std::pair<int, std::size_t>> ranked;
        ranked.reserve(all.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].empty() || traits_.isUseless(table, all[i])) continue;
            // Equal priorities keep the game's order: earlier tried first.
            ranked.emplace_back(traits_.priority(table, all[i]) * 4096 - static_cast<int>(i), i);
        }
        std::sort(ranked.begin(), ranked.end());
        std::vector<Step> choices;
        choices.reserve(ranked.size());
        for (const auto& entry : ranked) choices.push_back(std::move(all[entry.second]));
        return choices;
    }

    bool boundReached() {
        if (positions_ >= limits_.maxPositions) return true;
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) return true;
        // The clock is read every few hundred positions: it costs more than a step.
        if ((++steps_ & 255) == 0 && seconds() > limits_.maxSeconds) timedOut_ = true;
        return timedOut_;
    }

    double seconds() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }

    Answer& finish(Answer& answer) {
        answer.positions = positions_;
        answer.seconds = seconds();
        return answer;
    }

    const model::Rules& rules_;
    const GameTraits& traits_;
    Limits limits_;
    const std::atomic<bool>* cancel_;
    Clock::time_point started_;
    std::vector<Frame> path_;
    std::unordered_set<uint64_t> visited_;
    std::size_t positions_ = 0;
    std::size_t steps_ = 0;
    bool timedOut_ = false;
};

}  // namespace

uint64_t hashPile(const model::Pile& pile) {
    uint64_t hash = mixHash(static_cast<uint64_t>(pile.id.role) * 64 + static_cast<uint64_t>(pile.id.index),
                            pile.cards.size());
    for (const model::Card& card : pile.cards) {
        hash = mixHash(hash, static_cast<uint64_t>(card.deckIndex) * 2 + (card.faceUp ? 1 : 0));
    }
    return hash;
}

void GameTraits::choices(const model::Rules& rules, const model::Table& table, std::vector<Step>& out) const {
    for (const model::Move& move : rules.legalMoves(table)) out.push_back({move});
}

uint64_t GameTraits::hash(const model::Table& table) const {
    // The stock turns left change what can still be won; the bonus counter does not.
    uint64_t hash = static_cast<uint64_t>(table.turnsLeft) + 1;
    for (const model::Pile& pile : table.all()) hash = mixHash(hash, hashPile(pile));
    return hash;
}

Answer solve(const model::Rules& rules, const GameTraits& traits, const model::Table& start, const Limits& limits,
             const std::atomic<bool>* cancel) {
    const GameTraits* narrow = traits.firstPass();
    if (!narrow) return Search(rules, traits, limits, cancel).run(start);
    Answer first = Search(rules, *narrow, limits, cancel).run(start);
    if (first.verdict != Verdict::NotWinnable) return first;  // a line, or a bound reached
    // The narrow search ran dry: only the whole search can prove the position lost.
    Limits rest = limits;
    rest.maxPositions -= std::min(first.positions, limits.maxPositions);
    rest.maxSeconds = std::max(0.0, limits.maxSeconds - first.seconds);
    Answer whole = Search(rules, traits, rest, cancel).run(start);
    whole.positions += first.positions;
    whole.seconds += first.seconds;
    return whole;
}

}  // namespace solver
