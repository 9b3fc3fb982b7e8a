#include "cards/solver/Solver.h"

#include <algorithm>
#include <chrono>

#include "cards/solver/VisitedSet.h"

#include "cards/solver/BestFirst.h"

namespace solver {
namespace {

using Clock = std::chrono::steady_clock;

// One position on the search path, with the choices still to try from it.
// Frames are kept when the search backs out of them and written over when it
// goes deep again, so copying a position reuses the piles' storage.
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
        if (traits_.lostFromTheStart(start)) {
            answer.verdict = Verdict::NotWinnable;
            return finish(answer);
        }
        visited_.insert(traits_.hash(start));
        frameAt(0).table = start;
        fillChoices(path_[0]);
        std::size_t depth = 1;  // frames in use
        while (depth > 0) {
            if (boundReached()) return finish(answer);  // Unknown
            if (path_[depth - 1].choices.empty()) {
                --depth;
                continue;
            }
            Frame& next = frameAt(depth);  // may grow the path: take the top after it
            Frame& top = path_[depth - 1];
            next.played = std::move(top.choices.back());
            top.choices.pop_back();
            next.table = top.table;
            for (const model::Move& move : next.played) rules_.apply(next.table, move);
            const uint64_t hash = traits_.hash(next.table);
            if (visited_.contains(hash) || isDominated(next.table) || !visited_.insert(hash)) continue;
            ++positions_;
            if (rules_.isWon(next.table)) {
                answer.verdict = Verdict::Winnable;
                for (std::size_t i = 1; i <= depth; ++i) {
                    answer.line.insert(answer.line.end(), path_[i].played.begin(), path_[i].played.end());
                }
                return finish(answer);
            }
            fillChoices(next);
            ++depth;
        }
        answer.verdict = Verdict::NotWinnable;
        return finish(answer);
    }

private:
    Frame& frameAt(std::size_t depth) {
        if (depth == path_.size()) path_.emplace_back();
        return path_[depth];
    }

    // A position at least as good was searched already.
    bool isDominated(const model::Table& table) {
        dominating_.clear();
        traits_.dominating(table, dominating_);
        for (const uint64_t hash : dominating_) {
            if (visited_.contains(hash)) return true;
        }
        return false;
    }

    // The choices to try, the best last (they are taken from the back); a
    // safe choice is tried alone.
    void fillChoices(Frame& frame) {
        all_.clear();
        traits_.choices(rules_, frame.table, all_);
        frame.choices.clear();
        for (Step& step : all_) {
            if (!step.empty() && traits_.isSafe(frame.table, step)) {
                frame.choices.push_back(std::move(step));
                return;
            }
        }
        ranked_.clear();
        for (std::size_t i = 0; i < all_.size(); ++i) {
            if (all_[i].empty() || traits_.isUseless(frame.table, all_[i])) continue;
            // Equal priorities keep the game's order: earlier tried first.
            ranked_.emplace_back(traits_.priority(frame.table, all_[i]) * 4096 - static_cast<int>(i), i);
        }
        std::sort(ranked_.begin(), ranked_.end());
        for (const auto& entry : ranked_) frame.choices.push_back(std::move(all_[entry.second]));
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
    VisitedSet visited_;
    std::vector<Step> all_;                             // the choices before ranking
    std::vector<std::pair<int, std::size_t>> ranked_;
    std::vector<uint64_t> dominating_;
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

namespace {

// One search with the traits' own strategy.
Answer searchOnce(const model::Rules& rules, const GameTraits& traits, const model::Table& start, const Limits& limits,
                  const std::atomic<bool>* cancel) {
    if (traits.strategy() == Strategy::BestFirst) return solveBestFirst(rules, traits, start, limits, cancel);
    return Search(rules, traits, limits, cancel).run(start);
}

}  // namespace

Answer solve(const model::Rules& rules, const GameTraits& traits, const model::Table& start, const Limits& limits,
             const std::atomic<bool>* cancel) {
    Answer spent;  // what the narrower searches took
    for (const FirstPass& pass : traits.firstPasses()) {
        Limits share;
        share.maxPositions = std::min(limits.maxPositions - std::min(spent.positions, limits.maxPositions),
                                      static_cast<std::size_t>(static_cast<double>(limits.maxPositions) * pass.share));
        share.maxSeconds = std::min(limits.maxSeconds - spent.seconds, limits.maxSeconds * pass.share);
        if (!pass.traits || share.maxPositions == 0 || share.maxSeconds <= 0) continue;
        Answer narrow = searchOnce(rules, *pass.traits, start, share, cancel);
        spent.positions += narrow.positions;
        spent.seconds += narrow.seconds;
        if (narrow.verdict == Verdict::Winnable || (cancel && cancel->load(std::memory_order_relaxed))) {
            if (narrow.verdict != Verdict::Winnable) narrow.verdict = Verdict::Unknown;
            narrow.positions = spent.positions;
            narrow.seconds = spent.seconds;
            return narrow;
        }
    }
    // Only the whole search can prove the position lost.
    Limits rest = limits;
    rest.maxPositions -= std::min(spent.positions, limits.maxPositions);
    rest.maxSeconds = std::max(0.0, limits.maxSeconds - spent.seconds);
    Answer whole = searchOnce(rules, traits, start, rest, cancel);
    whole.positions += spent.positions;
    whole.seconds += spent.seconds;
    return whole;
}

}  // namespace solver
