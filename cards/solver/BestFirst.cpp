#include "cards/solver/BestFirst.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <queue>
#include <utility>
#include <vector>

#include "cards/solver/PackedTable.h"
#include "cards/solver/VisitedSet.h"

namespace solver {
namespace {

using Clock = std::chrono::steady_clock;

// A position found: where its packed cards and the moves that led to it from
// its parent lie in the search's stores.
struct Node {
    std::size_t state = 0;
    std::size_t firstMove = 0;
    uint32_t parent = 0;
    uint32_t moveCount = 0;
    uint32_t depth = 0;
};

// The open positions: the best estimate (less the cost of the steps taken to
// reach it) first, among equals the newest (it continues the line just taken).
struct Open {
    int estimate = 0;
    uint32_t node = 0;
    bool operator<(const Open& other) const {
        return estimate != other.estimate ? estimate < other.estimate : node < other.node;
    }
};

class BestFirstSearch {
public:
    BestFirstSearch(const model::Rules& rules, const GameTraits& traits, const model::Table& start,
                    const Limits& limits, const std::atomic<bool>* cancel)
        : rules_(rules), traits_(traits), limits_(limits), cancel_(cancel), started_(Clock::now()),
          stepCost_(traits.stepCost()), packer_(start), parent_(packer_.layout()), child_(packer_.layout()) {}

    // Puts the start on the open list; true when it is won already (the answer set).
    bool begin(const model::Table& start) {
        if (rules_.isWon(start)) {
            answer_.verdict = Verdict::Winnable;
            finish();
            return true;
        }
        visited_.insert(traits_.hash(start));
        add(start, 0, {}, /*root=*/true);
        return false;
    }

    // Expands one position; true when the search is over (the answer set).
    bool step() {
        if (open_.empty()) {
            answer_.verdict = Verdict::NotWinnable;
            return finish();
        }
        if (boundReached()) return finish();  // Unknown
        const uint32_t expanded = open_.top().node;
        open_.pop();
        packer_.unpack(&states_[nodes_[expanded].state], parent_);
        choices_.clear();
        choicesOf(parent_, choices_);
        for (const Step& step : choices_) {
            copyCards(parent_, child_);
            for (const model::Move& move : step) rules_.apply(child_, move);
            if (!visited_.insert(traits_.hash(child_))) continue;
            ++positions_;
            if (rules_.isWon(child_)) {
                answer_.verdict = Verdict::Winnable;
                answer_.line = lineTo(expanded);
                answer_.line.insert(answer_.line.end(), step.begin(), step.end());
                return finish();
            }
            add(child_, expanded, step, false);
        }
        return false;
    }

    Answer run(const model::Table& start) {
        if (!begin(start)) {
            while (!step()) {
            }
        }
        return answer_;
    }

    const Answer& answer() const { return answer_; }
    std::size_t positions() const { return positions_; }
    void allowPositions(std::size_t most) { limits_.maxPositions = most; }

private:
    // The cards of one table into another of the same piles, reusing its storage.
    static void copyCards(const model::Table& from, model::Table& into) {
        into.turnsLeft = from.turnsLeft;
        into.cardBonus = from.cardBonus;
        const std::vector<model::Pile>& piles = from.all();
        std::vector<model::Pile>& target = into.all();
        for (std::size_t i = 0; i < piles.size(); ++i) target[i].cards = piles[i].cards;
    }

    void add(const model::Table& table, uint32_t parent, const Step& step, bool root) {
        Node node;
        node.state = states_.size();
        node.firstMove = moves_.size();
        node.parent = root ? 0 : parent;
        node.moveCount = static_cast<uint32_t>(step.size());
        node.depth = root ? 0 : nodes_[parent].depth + 1;
        packer_.pack(table, states_);
        moves_.insert(moves_.end(), step.begin(), step.end());
        const auto index = static_cast<uint32_t>(nodes_.size());
        nodes_.push_back(node);
        open_.push({traits_.estimate(table) - stepCost_ * static_cast<int>(node.depth), index});
    }

    // The moves from the start to the position of `node`.
    std::vector<model::Move> lineTo(uint32_t node) const {
        std::vector<uint32_t> chain;
        for (uint32_t at = node; at != 0; at = nodes_[at].parent) chain.push_back(at);
        std::vector<model::Move> line;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Node& step = nodes_[*it];
            const auto first = moves_.begin() + static_cast<std::ptrdiff_t>(step.firstMove);
            line.insert(line.end(), first, first + static_cast<std::ptrdiff_t>(step.moveCount));
        }
        return line;
    }

    // A safe choice alone, else every choice that is not useless.
    void choicesOf(const model::Table& table, std::vector<Step>& out) const {
        std::vector<Step> all;
        traits_.choices(rules_, table, all);
        for (Step& step : all) {
            if (!step.empty() && traits_.isSafe(table, step)) {
                out.push_back(std::move(step));
                return;
            }
        }
        for (Step& step : all) {
            if (!step.empty() && !traits_.isUseless(table, step)) out.push_back(std::move(step));
        }
    }

    bool boundReached() {
        if (positions_ >= limits_.maxPositions) return true;
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) return true;
        // The clock is read every few dozen expansions: it costs more than one.
        if ((++expansions_ & 31) == 0 && seconds() > limits_.maxSeconds) timedOut_ = true;
        return timedOut_;
    }

    double seconds() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }

    bool finish() {
        answer_.positions = positions_;
        answer_.seconds = seconds();
        return true;
    }

    const model::Rules& rules_;
    const GameTraits& traits_;
    Limits limits_;
    const std::atomic<bool>* cancel_;
    Clock::time_point started_;
    int stepCost_;
    TablePacker packer_;
    model::Table parent_;
    model::Table child_;
    std::vector<uint16_t> states_;
    std::vector<model::Move> moves_;
    std::vector<Node> nodes_;
    std::priority_queue<Open> open_;
    std::vector<Step> choices_;
    Answer answer_;
    VisitedSet visited_;
    std::size_t positions_ = 0;
    std::size_t expansions_ = 0;
    bool timedOut_ = false;
};

}  // namespace

Answer solveBestFirst(const model::Rules& rules, const GameTraits& traits, const model::Table& start,
                      const Limits& limits, const std::atomic<bool>* cancel) {
    const GameTraits* bold = traits.boldTraits();
    if (!bold) return BestFirstSearch(rules, traits, start, limits, cancel).run(start);
    // The bold search and the search proper take turns, the bold one the larger
    // share (it finds most wins sooner); each finds wins the other is slow to
    // find. A line either finds is a line of the game; only the search proper's
    // "lost" is a proof, and it gets the rest of the bounds once the bold search
    // is over.
    constexpr int BOLD_SLICE = 256, SLICE = 32;
    Limits half = limits;
    half.maxPositions = limits.maxPositions / 2;
    BestFirstSearch boldSearch(rules, *bold, start, half, cancel);
    BestFirstSearch proper(rules, traits, start, half, cancel);
    if (proper.begin(start)) return proper.answer();
    bool boldOver = boldSearch.begin(start);
    const auto total = [&](Answer answer) {
        answer.positions = boldSearch.positions() + proper.positions();
        return answer;
    };
    for (;;) {
        for (int i = 0; i < BOLD_SLICE && !boldOver; ++i) {
            boldOver = boldSearch.step();
            if (boldOver) {
                if (boldSearch.answer().verdict == Verdict::Winnable) return total(boldSearch.answer());
                proper.allowPositions(limits.maxPositions - std::min(limits.maxPositions, boldSearch.positions()));
            }
        }
        for (int i = 0; i < SLICE; ++i) {
            if (proper.step()) return total(proper.answer());
        }
    }
}

}  // namespace solver
