/*
 * Works out which parts of the output must be drawn again by comparing a frame's item list with
 * the previous one. Items are matched by identity; those that are new, gone, changed or out of
 * order contribute their bounds as damage. The damage is clipped to the output, merged into a few
 * rectangles, and widened where it would cut through an inexact item. Each call then stores its
 * list and output as the reference for the next, so the results are right only if every returned
 * change is drawn.
 */
#include "engine/render/DamageTracker.h"

#include <algorithm>
#include <unordered_map>

namespace eng {
namespace {

// Two rectangles whose union adds less than this many pixels are one: fewer,
// larger rectangles cost less to draw than many slivers.
constexpr long long SMALL_GROWTH = 4096;
// Beyond this many, the rectangles are not worth sorting out one by one.
constexpr std::size_t MANY_RECTANGLES = 64;
// Rounds of widening tried before the whole output is redrawn instead.
constexpr int MOST_WIDENINGS = 16;

// Pixels the union covers that neither rectangle does; the overlap is added back because both
// areas counted it. Two 10x10 squares 10 pixels apart give 300 - 200 = 100.
long long growth(const PixelRect& a, const PixelRect& b) {
    return a.united(b).area() - a.area() - b.area() + a.intersected(b).area();
}

// Indices of `values` (distinct) on one longest increasing run, in order.
std::vector<std::size_t> longestIncreasing(const std::vector<std::size_t>& values) {
    // tails[n] is the index of the smallest value that ends an increasing run of n + 1 values, and
    // previous links each index to the one before it in its run; values.size() stands for none.
    // For 3, 0, 1, 2 the result is the indices 1, 2, 3.
    std::vector<std::size_t> tails, previous(values.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The first tail whose value is not below this one.
        std::size_t low = 0, high = tails.size();
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            if (values[tails[middle]] < values[i]) low = middle + 1;
            else high = middle;
        }
        if (low > 0) previous[i] = tails[low - 1];
        if (low == tails.size()) tails.push_back(i);
        else tails[low] = i;
    }
    std::vector<std::size_t> run;
    for (std::size_t i = tails.empty() ? values.size() : tails.back(); i < values.size(); i = previous[i])
        run.push_back(i);
    std::reverse(run.begin(), run.end());
    return run;
}

}  // namespace

// Edges are half-open: rectangles that merely touch do not intersect.
bool PixelRect::intersects(const PixelRect& other) const {
    return !empty() && !other.empty() && x < other.right() && other.x < right() && y < other.bottom() &&
           other.y < bottom();
}

// An empty rectangle counts as contained anywhere.
bool PixelRect::contains(const PixelRect& other) const {
    return other.empty() || (x <= other.x && y <= other.y && right() >= other.right() && bottom() >= other.bottom());
}

PixelRect PixelRect::united(const PixelRect& other) const {
    if (empty()) return other;
    if (other.empty()) return *this;
    const int left = std::min(x, other.x), top = std::min(y, other.y);
    return {left, top, std::max(right(), other.right()) - left, std::max(bottom(), other.bottom()) - top};
}

PixelRect PixelRect::intersected(const PixelRect& other) const {
    const int left = std::max(x, other.x), top = std::max(y, other.y);
    const int r = std::min(right(), other.right()), b = std::min(bottom(), other.bottom());
    if (r <= left || b <= top) return {};
    return {left, top, r - left, b - top};
}

// The result has no empty or intersecting rectangles and at most `most` of them, but one is
// allowed even when `most` is 0. Every repeated pass removes a rectangle, so the loop ends.
std::vector<PixelRect> mergeRectangles(std::vector<PixelRect> rects, std::size_t most) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }), rects.end());
    if (rects.size() > MANY_RECTANGLES) {
        PixelRect all;
        for (const PixelRect& r : rects) all = all.united(r);
        return {all};
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < rects.size() && !merged; ++a)
            for (std::size_t b = a + 1; b < rects.size() && !merged; ++b) {
                // Two 10x200 strips 20 pixels apart grow by 8000 - 4000 = 4000 and are joined; 30
                // apart they grow by 6000 and stay separate. After a join the scan starts over,
                // since the larger rectangle may now reach ones already passed.
                if (!rects[a].intersects(rects[b]) && growth(rects[a], rects[b]) >= SMALL_GROWTH) continue;
                rects[a] = rects[a].united(rects[b]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
                merged = true;
            }
        // After a join this starts another pass; otherwise the rectangles are few enough and the
        // loop ends. Past this point there are at least two, which the indices 0 and 1 below rely
        // on.
        if (merged || rects.size() <= std::max<std::size_t>(most, 1)) continue;
        std::size_t bestA = 0, bestB = 1;
        long long least = growth(rects[0], rects[1]);
        for (std::size_t a = 0; a < rects.size(); ++a)
            for (std::size_t b = a + 1; b < rects.size(); ++b)
                if (const long long g = growth(rects[a], rects[b]); g < least) least = g, bestA = a, bestB = b;
        // Still too many: the pair that wastes the fewest pixels is joined, and the next pass
        // looks for overlaps this caused.
        rects[bestA] = rects[bestA].united(rects[bestB]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
        merged = true;
    }
    return rects;
}

// Returns raw damage that may overlap, repeat or lie outside the output; the caller clips and
// merges it.
std::vector<PixelRect> DamageTracker::compare(const std::vector<DrawnItem>& items) const {
    std::vector<PixelRect> damage;
    // Most frames list the same items in the same order: the index is made only
    // when an item is not where it was.
    std::unordered_map<const void*, std::size_t> lastIndex;
    auto lastPlaceOf = [&](std::size_t i) -> std::size_t {
        if (i < last_.size() && last_[i].identity == items[i].identity) return i;
        if (lastIndex.empty())
            for (std::size_t j = 0; j < last_.size(); ++j) lastIndex.emplace(last_[j].identity, j);
        auto found = lastIndex.find(items[i].identity);
        return found == lastIndex.end() ? last_.size() : found->second;
    };
    std::vector<bool> seen(last_.size(), false);
    std::vector<std::size_t> matchedItems, matchedLast;
    matchedItems.reserve(items.size());
    matchedLast.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t j = lastPlaceOf(i);
        // last_.size() means not found. An identity listed twice can claim an old item once, so a
        // repeat that finds it taken is treated as new.
        if (j == last_.size() || seen[j]) {
            damage.push_back(items[i].bounds);  // new
            continue;
        }
        const DrawnItem& before = last_[j];
        seen[j] = true;
        matchedItems.push_back(i);
        matchedLast.push_back(j);
        // The old place must show what was behind the item, and the new place must show the item
        // itself.
        if (before.look != items[i].look || before.bounds != items[i].bounds || before.exact != items[i].exact) {
            damage.push_back(before.bounds);
            damage.push_back(items[i].bounds);
        }
    }
    for (std::size_t j = 0; j < last_.size(); ++j)
        if (!seen[j]) damage.push_back(last_[j].bounds);  // gone
    // Items that kept their order against the rest need nothing; the others
    // are drawn again where they were and where they are.
    const std::vector<std::size_t> kept = longestIncreasing(matchedLast);
    std::vector<bool> inOrder(matchedItems.size(), false);
    for (std::size_t k : kept) inOrder[k] = true;
    for (std::size_t k = 0; k < matchedItems.size(); ++k) {
        if (inOrder[k]) continue;
        damage.push_back(last_[matchedLast[k]].bounds);
        damage.push_back(items[matchedItems[k]].bounds);
    }
    return damage;
}

std::vector<PixelRect> DamageTracker::changes(std::vector<DrawnItem> items, const PixelRect& output) {
    std::vector<PixelRect> rects;
    // Without a usable previous frame, or with another output rectangle, there is nothing to
    // compare against, so everything is drawn.
    if (!known_ || output != lastOutput_) {
        rects.push_back(output);
    } else {
        std::vector<PixelRect> damage = compare(items);
        for (PixelRect& rect : damage) rect = rect.intersected(output);
        rects = mergeRectangles(std::move(damage), MOST_RECTANGLES);
        // An inexact item is drawn whole or not at all.
        bool settled = false;
        // Widening for one item can cut into another that was already checked, and so can the
        // merge that follows. Rounds therefore repeat until one passes without any widening.
        for (int round = 0; round < MOST_WIDENINGS && !settled; ++round) {
            settled = true;
            for (const DrawnItem& item : items) {
                if (item.exact) continue;
                const PixelRect shown = item.bounds.intersected(output);
                for (PixelRect& rect : rects)
                    if (rect.intersects(shown) && !rect.contains(shown)) {
                        // A 10x10 rectangle at 0,0 that touches an inexact 20x20 item at 5,5 grows
                        // to 25x25.
                        rect = rect.united(shown);
                        settled = false;
                    }
            }
            if (!settled) rects = mergeRectangles(std::move(rects), MOST_RECTANGLES);
        }
        if (!settled) rects = {output};
        rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }),
                    rects.end());
    }
    // Stored only now, because the comparison and the widening above still needed both lists.
    last_ = std::move(items);
    lastOutput_ = output;
    known_ = true;
    return rects;
}

}  // namespace eng
