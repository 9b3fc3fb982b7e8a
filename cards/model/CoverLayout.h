#pragma once
// Cards laid out on places that overlap, as in Pyramid's pyramid and TriPeaks'
// peaks. Each place is a pile of role Row (its index the place's number) that
// holds the place's card or nothing once the card has gone; a card is free to
// play when the cards that lie on it have gone.
#include <array>
#include <vector>

#include "cards/model/Table.h"

namespace model {

class CoverLayout {
public:
    static constexpr int NONE = -1;
    // The places whose cards lie on this one (NONE where there is none).
    struct Place {
        std::array<int, 2> coveredBy{NONE, NONE};
    };

    explicit CoverLayout(std::vector<Place> places) : places_(std::move(places)) {}
    // `rows` rows, row i holding i + 1 places numbered on from the apex, left
    // to right; place (i, k) lies under (i + 1, k) and (i + 1, k + 1).
    static CoverLayout pyramid(int rows);
    // The number of place (row, k) in a pyramid.
    static int pyramidPlace(int row, int k) { return row * (row + 1) / 2 + k; }

    int size() const { return static_cast<int>(places_.size()); }
    const Place& place(int index) const { return places_.at(static_cast<std::size_t>(index)); }
    static PileId pileOf(int place) { return {PileRole::Row, place}; }
    // The place a pile stands for, or NONE.
    int placeOf(PileId pile) const;

    // Adds one empty pile per place to `table`.
    void addPlaces(Table& table) const;
    // The card on the place, or null when it has gone.
    const Card* cardAt(const Table& table, int place) const;
    // The place's card is there and no card lies on it any more.
    bool isUncovered(const Table& table, int place) const;
    // Every place has lost its card.
    bool isCleared(const Table& table) const;

private:
    std::vector<Place> places_;
};

}  // namespace model
