/*
 * Holds the TriPeaks arithmetic that needs no table: which values fit, the time bonus, and which
 * places lie on which. places() joins coveredBy and placeOf into one cover layout, built on the
 * first call and shared by later callers.
 */
#include "games/tripeaks/TriPeaksRules.h"

#include "cards/model/SequenceRules.h"
#include "games/tripeaks/TriPeaksLayout.h"

namespace tripeaks {

bool fits(int card, int wasteTop) {
    if (card < model::DEUCE || wasteTop < model::DEUCE) return false;
    return model::isOneApart(card, wasteTop, model::AceRank::BothSides);
}

int timeBonus(int elapsed, int score) {
    // The division is done in float, since whole numbers would give 0 for any time between 0 and
    // 300. With 75 seconds gone and 400 points, 0.75 of the score gives 300.
    return static_cast<int>(static_cast<float>(CLOCK_LIMIT - elapsed) / static_cast<float>(CLOCK_LIMIT) *
                            static_cast<float>(score));
}

std::array<int, 2> coveredBy(int row, int k) {
    switch (row) {
        case 0: return {2 * k, 2 * k + 1};  // a peak under two cards of row 2
        case 1: {
            // t is the peak this card belongs to: cards 2 and 3 belong to peak 1 and give {3, 4}
            // and {4, 5}, sharing card 4.
            const int t = k / 2;
            return k % 2 == 0 ? std::array<int, 2>{3 * t, 3 * t + 1} : std::array<int, 2>{3 * t + 1, 3 * t + 2};
        }
        case 2: return {k, k + 1};
        default: return {-1, -1};
    }
}

int placeOf(int row, int k) {
    int place = 0;
    // Row 2, card 4 is place 3 + 6 + 4 = 13.
    for (int r = 0; r < row; ++r) place += layout::ROW_SIZES[static_cast<std::size_t>(r)];
    return place + k;
}

const model::CoverLayout& places() {
    static const model::CoverLayout cover = [] {
        std::vector<model::CoverLayout::Place> all;
        for (int row = 0; row < layout::ROWS; ++row) {
            for (int k = 0; k < layout::ROW_SIZES[static_cast<std::size_t>(row)]; ++k) {
                model::CoverLayout::Place place;
                if (row + 1 < layout::ROWS) {
                    const std::array<int, 2> over = coveredBy(row, k);
                    place.coveredBy = {placeOf(row + 1, over[0]), placeOf(row + 1, over[1])};
                }
                all.push_back(place);
            }
        }
        return model::CoverLayout(std::move(all));
    }();
    return cover;
}

}  // namespace tripeaks
