/*
 * Decides which card may lie on which: one test of two neighbouring values serves groups, drops
 * and completed runs.
 */
#include "games/spider/SpiderRules.h"

#include "cards/model/SequenceRules.h"

namespace spider {

bool continuesRun(int lower, int upper) { return model::isOneAbove(lower, upper, model::AceRank::Low); }

bool fitsColumn(int moving, std::optional<int> top) { return !top || continuesRun(*top, moving); }

bool endsWithCompletedRun(const std::vector<int>& values) {
    if (values.size() < static_cast<std::size_t>(RUN_LENGTH)) return false;
    const std::size_t first = values.size() - RUN_LENGTH;
    if (values[first] != model::KING) return false;
    // Twelve unbroken steps down from the King end on the Ace, so it needs no check.
    for (std::size_t i = first + 1; i < values.size(); ++i) {
        if (!continuesRun(values[i - 1], values[i])) return false;
    }
    return true;
}

}  // namespace spider
