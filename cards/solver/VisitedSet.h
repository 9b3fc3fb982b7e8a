#pragma once
// The positions a search has seen, by their 64-bit hashes: an open-addressing
// table of plain integers (one array, linear probing), several times faster
// than a node-based set and one allocation per doubling.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

class VisitedSet {
public:
    // False when the hash was there already.
    bool insert(uint64_t hash) {
        // 0 marks an empty slot, so the hash 0 is kept beside the table.
        if (hash == 0) {
            if (hasZero_) return false;
            hasZero_ = true;
            ++size_;
            return true;
        }
        if ((size_ + 1) * 4 > slots_.size() * 3) grow();  // at most three quarters full
        std::size_t slot = indexOf(hash);
        while (slots_[slot] != 0) {
            if (slots_[slot] == hash) return false;
            slot = (slot + 1) & mask_;
        }
        slots_[slot] = hash;
        ++size_;
        return true;
    }
    bool contains(uint64_t hash) const {
        if (hash == 0) return hasZero_;
        if (slots_.empty()) return false;
        for (std::size_t slot = indexOf(hash); slots_[slot] != 0; slot = (slot + 1) & mask_) {
            if (slots_[slot] == hash) return true;
        }
        return false;
    }
    std::size_t size() const { return size_; }

private:
    // The high bits pick the slot: the low bits of a multiplied hash are the weakest.
    std::size_t indexOf(uint64_t hash) const {
        return static_cast<std::size_t>((hash * 0x9e3779b97f4a7c15ULL) >> shift_) & mask_;
    }

    void grow() {
        std::vector<uint64_t> old = std::move(slots_);
        const std::size_t capacity = old.empty() ? 1024 : old.size() * 2;
        slots_.assign(capacity, 0);
        mask_ = capacity - 1;
        shift_ = 64;
        for (std::size_t bits = capacity; bits > 1; bits >>= 1) --shift_;
        for (uint64_t hash : old) {
            if (hash == 0) continue;
            std::size_t slot = indexOf(hash);
            while (slots_[slot] != 0) slot = (slot + 1) & mask_;
            slots_[slot] = hash;
        }
    }

    std::vector<uint64_t> slots_;
    bool hasZero_ = false;
    std::size_t size_ = 0;  // with the hash 0
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
};

}  // namespace solver
