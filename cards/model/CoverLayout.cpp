/*
 * Keeps a fixed list of which places lie over which, and reads from the table's piles whether a
 * card is still there. The layout itself holds no game state, so addPlaces() must have given a
 * table its piles before cards can be put on them.
 */
#include "cards/model/CoverLayout.h"

namespace model {

CoverLayout CoverLayout::pyramid(int rows) {
    std::vector<Place> places;
    for (int row = 0; row < rows; ++row) {
        for (int k = 0; k <= row; ++k) {
            Place place;
            // With three rows, place 1 is covered by places 3 and 4; the last row keeps NONE
            // twice.
            if (row + 1 < rows) place.coveredBy = {pyramidPlace(row + 1, k), pyramidPlace(row + 1, k + 1)};
            places.push_back(place);
        }
    }
    return CoverLayout(std::move(places));
}

int CoverLayout::placeOf(PileId pile) const {
    if (pile.role != PileRole::Row || pile.index < 0 || pile.index >= size()) return NONE;
    return pile.index;
}

void CoverLayout::addPlaces(Table& table) const {
    for (int place = 0; place < size(); ++place) table.add(pileOf(place));
}

const Card* CoverLayout::cardAt(const Table& table, int place) const {
    if (place < 0 || place >= size()) return nullptr;
    const Pile* pile = table.find(pileOf(place));
    return pile ? pile->top() : nullptr;
}

bool CoverLayout::isUncovered(const Table& table, int place) const {
    // A place whose card has gone counts as not uncovered.
    if (!cardAt(table, place)) return false;
    for (const int over : places_.at(static_cast<std::size_t>(place)).coveredBy) {
        if (over != NONE && cardAt(table, over)) return false;
    }
    return true;
}

bool CoverLayout::isCleared(const Table& table) const {
    for (int place = 0; place < size(); ++place) {
        if (cardAt(table, place)) return false;
    }
    return true;
}

}  // namespace model
