/*
 * Turns positions into runs of 16-bit words and back. Packing writes the two counters, then for
 * each pile its card count and one code per card; a code is the card's place in a catalogue that
 * grows as new cards appear. Pile ids are not stored, so unpacking needs a table with the same
 * piles in the same order, and the packer that made the codes.
 */
#include "cards/solver/PackedTable.h"

namespace solver {
namespace {

// Every field of a card, so two cards alike in all of them share a code.
uint64_t cardKey(const model::Card& card) {
    uint64_t key = static_cast<uint32_t>(card.deckIndex);
    key = key * 64 + static_cast<uint64_t>(card.value & 63);
    key = key * 64 + static_cast<uint64_t>(card.suit & 63);
    // With deckIndex 1, value 2, suit 3, black and face up, the key goes 1, 66, 4227, 33822.
    key = key * 8 + (card.black ? 4u : 0u) + (card.faceUp ? 2u : 0u) + (card.scored ? 1u : 0u);
    // Values or suits outside the usual ranges still get codes of their own.
    return key ^ (static_cast<uint64_t>(card.value >> 6) << 56) ^ (static_cast<uint64_t>(card.suit >> 6) << 60);
}

void packInt(int value, std::vector<uint16_t>& out) {
    // Going through unsigned keeps negative values intact: -1 becomes two words of 0xffff.
    const auto bits = static_cast<uint32_t>(value);
    out.push_back(static_cast<uint16_t>(bits & 0xffff));
    out.push_back(static_cast<uint16_t>(bits >> 16));
}

int unpackInt(const uint16_t*& packed) {
    const uint32_t bits = static_cast<uint32_t>(packed[0]) | (static_cast<uint32_t>(packed[1]) << 16);
    packed += 2;
    return static_cast<int>(bits);
}

}  // namespace

TablePacker::TablePacker(const model::Table& layout) : layout_(layout) {
    for (model::Pile& pile : layout_.all()) pile.cards.clear();
}

uint16_t TablePacker::codeOf(const model::Card& card) {
    // A card mostly keeps its code from one position to the next.
    const bool quick = card.deckIndex >= 0 && card.deckIndex < 4096;
    const auto slot = static_cast<std::size_t>(card.deckIndex);
    if (quick && slot < lastCodeOfDeckIndex_.size()) {
        const int code = lastCodeOfDeckIndex_[slot];
        // The slot holds only the last code for this deckIndex, so a card since turned over fails
        // the comparison and goes to the map.
        if (code >= 0 && catalogue_[static_cast<std::size_t>(code)] == card) return static_cast<uint16_t>(code);
    }
    // A known key keeps its code; a new one gets the catalogue's current size, the place the card
    // is pushed to next.
    const auto [entry, added] = codes_.emplace(cardKey(card), static_cast<uint16_t>(catalogue_.size()));
    if (added) catalogue_.push_back(card);
    if (quick) {
        if (slot >= lastCodeOfDeckIndex_.size()) lastCodeOfDeckIndex_.resize(slot + 1, -1);
        lastCodeOfDeckIndex_[slot] = entry->second;
    }
    return entry->second;
}

void TablePacker::pack(const model::Table& table, std::vector<uint16_t>& out) {
    packInt(table.turnsLeft, out);
    packInt(table.cardBonus, out);
    for (const model::Pile& pile : table.all()) {
        out.push_back(static_cast<uint16_t>(pile.cards.size()));
        for (const model::Card& card : pile.cards) out.push_back(codeOf(card));
    }
}

void TablePacker::unpack(const uint16_t* packed, model::Table& into) const {
    into.turnsLeft = unpackInt(packed);
    into.cardBonus = unpackInt(packed);
    for (model::Pile& pile : into.all()) {
        const std::size_t count = *packed++;
        pile.cards.resize(count);
        for (std::size_t i = 0; i < count; ++i) pile.cards[i] = catalogue_[*packed++];
    }
}

}  // namespace solver
