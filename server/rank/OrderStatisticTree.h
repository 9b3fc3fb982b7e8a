#pragma once
// A balanced search tree (a treap) that knows the size of every subtree, so the place of
// a key and the key at a place are found in O(log n) - the rank lookups of a leaderboard
// never count over the table.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace svc {

// One leaderboard entry. Order: higher score first, then the earlier post, then the slot
// (the device's number in its board), so every entry has exactly one place.
struct RankKey {
    double score = 0;
    int64_t postedAt = 0;
    uint32_t slot = 0;
};

inline bool rankedBefore(const RankKey& a, const RankKey& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.postedAt != b.postedAt) return a.postedAt < b.postedAt;
    return a.slot < b.slot;
}

class OrderStatisticTree {
public:
    OrderStatisticTree();

    std::size_t size() const { return nodes_[root_].size; }
    void clear();
    // Keys are unique (the slot sees to that); inserting one already present adds a copy.
    void insert(const RankKey& key);
    // False when the key is not in the tree.
    bool erase(const RankKey& key);
    // How many keys are ordered before `key`: its 0-based place when it is present.
    std::size_t countBefore(const RankKey& key) const;
    // The key at a 0-based place; place < size().
    const RankKey& at(std::size_t place) const;

private:
    static constexpr uint32_t kNil = 0;
    struct Node {
        RankKey key;
        uint32_t left = kNil, right = kNil;
        uint32_t size = 0;
        uint32_t priority = 0;
    };

    uint32_t allocate(const RankKey& key);
    void update(uint32_t node) {
        nodes_[node].size = 1 + nodes_[nodes_[node].left].size + nodes_[nodes_[node].right].size;
    }
    // Splits into the keys ordered before `key` (or equal to it, with keepEqualLeft) and the rest.
    void split(uint32_t node, const RankKey& key, bool keepEqualLeft, uint32_t& left, uint32_t& right);
    uint32_t merge(uint32_t left, uint32_t right);
    uint32_t nextPriority();

    std::vector<Node> nodes_;  // nodes_[0] is the empty sentinel
    std::vector<uint32_t> free_;
    uint32_t root_ = kNil;
    uint64_t random_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace svc
