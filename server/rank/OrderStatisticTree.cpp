/*
 * Keeps the keys in a treap whose nodes sit in one vector and link by index, so links survive the
 * vector's growth. insert() and erase() cut the tree with split() and rejoin it with merge(),
 * which restore subtree sizes on the way back up; countBefore() and at() use those sizes to skip
 * whole subtrees. Index 0 stands for the empty tree with size 0, so child sizes are read without a
 * test.
 */
#include "server/rank/OrderStatisticTree.h"

namespace svc {

OrderStatisticTree::OrderStatisticTree() { nodes_.emplace_back(); }

void OrderStatisticTree::clear() {
    nodes_.resize(1);
    free_.clear();
    root_ = kNil;
}

uint32_t OrderStatisticTree::nextPriority() {
    // xorshift64*: only the shape of the tree depends on it.
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    return static_cast<uint32_t>((random_ * 0x2545F4914F6CDD1Dull) >> 32);
}

uint32_t OrderStatisticTree::allocate(const RankKey& key) {
    uint32_t node;
    if (!free_.empty()) {
        node = free_.back();
        free_.pop_back();
    } else {
        node = static_cast<uint32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    nodes_[node] = Node{key, kNil, kNil, 1, nextPriority()};
    return node;
}

void OrderStatisticTree::split(uint32_t node, const RankKey& key, bool keepEqualLeft, uint32_t& left,
                               uint32_t& right) {
    if (node == kNil) {
        left = right = kNil;
        return;
    }
    const RankKey& here = nodes_[node].key;
    const bool goesLeft = keepEqualLeft ? !rankedBefore(key, here) : rankedBefore(here, key);
    if (goesLeft) {
        // This node and its left subtree stay together; only the right subtree is cut further, and
        // its left part goes straight back into this node's right link.
        split(nodes_[node].right, key, keepEqualLeft, nodes_[node].right, right);
        left = node;
    } else {
        split(nodes_[node].left, key, keepEqualLeft, left, nodes_[node].left);
        right = node;
    }
    update(node);
}

// No key in left may be ordered after one in right. The higher priority becomes the root, so a
// parent's priority is never below its children's.
uint32_t OrderStatisticTree::merge(uint32_t left, uint32_t right) {
    if (left == kNil) return right;
    if (right == kNil) return left;
    if (nodes_[left].priority > nodes_[right].priority) {
        nodes_[left].right = merge(nodes_[left].right, right);
        update(left);
        return left;
    }
    nodes_[right].left = merge(left, nodes_[right].left);
    update(right);
    return right;
}

void OrderStatisticTree::insert(const RankKey& key) {
    const uint32_t node = allocate(key);
    uint32_t left, right;
    split(root_, key, false, left, right);
    root_ = merge(merge(left, node), right);
}

bool OrderStatisticTree::erase(const RankKey& key) {
    uint32_t left, middle, right;
    split(root_, key, false, left, right);
    // The first split put equal keys at the front of right; keeping equals left this time isolates
    // them in middle.
    split(right, key, true, middle, right);
    const bool found = middle != kNil;
    if (found) {
        // Keys are unique, but drop only one should a caller have inserted a copy.
        const uint32_t rest = merge(nodes_[middle].left, nodes_[middle].right);
        free_.push_back(middle);
        middle = rest;
    }
    root_ = merge(merge(left, middle), right);
    return found;
}

std::size_t OrderStatisticTree::countBefore(const RankKey& key) const {
    std::size_t before = 0;
    uint32_t node = root_;
    while (node != kNil) {
        if (rankedBefore(nodes_[node].key, key)) {
            // The node and its whole left subtree precede key: with 3 keys on the left, 4 are
            // counted at once.
            before += nodes_[nodes_[node].left].size + 1;
            node = nodes_[node].right;
        } else {
            node = nodes_[node].left;
        }
    }
    return before;
}

const RankKey& OrderStatisticTree::at(std::size_t place) const {
    uint32_t node = root_;
    for (;;) {
        const std::size_t leftSize = nodes_[nodes_[node].left].size;
        if (place < leftSize) {
            node = nodes_[node].left;
        } else if (place == leftSize) {
            return nodes_[node].key;
        } else {
            // Place 5 with 3 keys on the left becomes place 1 of the right subtree.
            place -= leftSize + 1;
            node = nodes_[node].right;
        }
    }
}

}  // namespace svc
