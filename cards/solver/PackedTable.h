#pragma once
// Positions kept by the thousand in a compact form: every card becomes a small
// number into a catalogue of the cards seen so far, so a position of one deck
// takes about a hundred and forty bytes instead of a table of vectors.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cards/model/Table.h"

namespace solver {

class TablePacker {
public:
    // The piles of every position packed later are those of `layout`, in its
    // order (a move changes the cards of the piles, never the piles).
    explicit TablePacker(const model::Table& layout);

    // Appends the packed form of `table` to `out`.
    void pack(const model::Table& table, std::vector<uint16_t>& out);
    // Fills `into` (a table with the layout's piles) from a packed form.
    void unpack(const uint16_t* packed, model::Table& into) const;
    // A table with the layout's piles, for `unpack`.
    const model::Table& layout() const { return layout_; }

private:
    uint16_t codeOf(const model::Card& card);

    model::Table layout_;
    std::vector<model::Card> catalogue_;
    std::unordered_map<uint64_t, uint16_t> codes_;
    std::vector<int> lastCodeOfDeckIndex_;  // a quick look-up before the map
};

}  // namespace solver
