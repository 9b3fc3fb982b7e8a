// What a frame draws again after the last one: the rectangles of the items
// that changed, merged into a few, each covering an inexact item whole.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/DamageTracker.h"

namespace eng {
// It lives in namespace eng so that GoogleTest finds it by argument-dependent lookup and prints
// rectangles readably in a failed check.
std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
    return out << "{" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << "}";
}
}  // namespace eng

namespace {

using eng::DamageTracker;
using eng::DrawnItem;
using eng::PixelRect;

const PixelRect OUTPUT{0, 0, 1280, 800};
const int A = 1, B = 2, C = 3;  // three items, by the address of these

// The identity has to come in by reference: its address is what marks the item, and a by-value
// parameter would yield the address of a short-lived copy instead of that of A, B or C.
DrawnItem item(const int& identity, PixelRect bounds, const char* look = "card", bool exact = true) {
    return DrawnItem{&identity, look, bounds, exact};
}

// The last frame: a table picture under two cards far apart.
std::vector<DrawnItem> table() {
    // Card B spans x 100 to 222 and card C x 900 to 1022, so changes to both are far enough apart
    // to stay two rectangles.
    return {item(A, {0, 0, 1280, 800}, "table"), item(B, {100, 300, 122, 171}), item(C, {900, 300, 122, 171})};
}

TEST(DamageTrackerTest, AFrameDrawsWhatChangedSinceTheLastOne) {
    struct Case {
        const char* name;
        std::vector<DrawnItem> now;
        std::vector<PixelRect> expected;
    };
    // The moved card spans x 100 to 222 before and 110 to 232 after, y 300 to 471 and 305 to 476,
    // so the joined area is 132 x 176 at (100, 300). In the zoomed case, C's new place (200 to
    // 500, 400 to 600) overlaps changed B, and together they cover 100 to 500 by 300 to 600, which
    // is 400 x 300. The place C left is a second rectangle.
    const Case cases[] = {
        {"nothing changed", table(), {}},
        {"a card moved a little: where it was and where it is, as one",
         {item(A, {0, 0, 1280, 800}, "table"), item(B, {110, 305, 122, 171}), item(C, {900, 300, 122, 171})},
         {{100, 300, 132, 176}}},
        {"a card turned over in place",
         {item(A, {0, 0, 1280, 800}, "table"), item(B, {100, 300, 122, 171}, "face"), item(C, {900, 300, 122, 171})},
         {{100, 300, 122, 171}}},
        {"a card taken away", {item(A, {0, 0, 1280, 800}, "table"), item(C, {900, 300, 122, 171})}, {{100, 300, 122, 171}}},
        {"both cards changed, far apart: two rectangles",
         {item(A, {0, 0, 1280, 800}, "table"), item(B, {100, 300, 122, 171}, "face"), item(C, {900, 300, 122, 171}, "face")},
         {{100, 300, 122, 171}, {900, 300, 122, 171}}},
        {"the two cards drawn in the other order",
         {item(A, {0, 0, 1280, 800}, "table"), item(C, {900, 300, 122, 171}), item(B, {100, 300, 122, 171})},
         {{900, 300, 122, 171}}},
        {"a zoomed card overlapping a changed one is drawn whole",
         {item(A, {0, 0, 1280, 800}, "table"), item(B, {100, 300, 122, 171}, "face"),
          item(C, {200, 400, 300, 200}, "zoomed", false)},
         {{100, 300, 400, 300}, {900, 300, 122, 171}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tracker for each case, so the frame compared against is the table drawn just below
        // and not the previous case's.
        DamageTracker tracker;
        EXPECT_EQ(tracker.changes(table(), OUTPUT), std::vector<PixelRect>{OUTPUT});  // the first frame: all of it
        EXPECT_EQ(tracker.changes(c.now, OUTPUT), c.expected);
    }
}

TEST(DamageTrackerTest, ANewSizeOrAForgottenFrameDrawsEverything) {
    DamageTracker tracker;
    tracker.changes(table(), OUTPUT);
    const PixelRect larger{0, 0, 2560, 1600};
    // The items are the same as before; the new output size alone forces a full draw. The next
    // check shows that this frame then counts as the last one.
    EXPECT_EQ(tracker.changes(table(), larger), std::vector<PixelRect>{larger});
    EXPECT_TRUE(tracker.changes(table(), larger).empty());
    tracker.invalidate();
    EXPECT_EQ(tracker.changes(table(), larger), std::vector<PixelRect>{larger});
}

TEST(DamageTrackerTest, ManyChangesBecomeAFewRectanglesThatDoNotOverlap) {
    std::vector<PixelRect> scattered;
    // The steps spread thirty 40 x 40 squares in a fixed pattern, the same on every run, and the
    // remainders keep them inside 1280 x 800. Some overlap from the start: number 1 is at (97, 61)
    // and number 13 at (61, 93).
    for (int i = 0; i < 30; ++i) scattered.push_back({(i * 97) % 1200, (i * 61) % 700, 40, 40});
    const std::vector<PixelRect> merged = eng::mergeRectangles(scattered, DamageTracker::MOST_RECTANGLES);
    EXPECT_LE(merged.size(), DamageTracker::MOST_RECTANGLES);
    // Starting b after a visits each pair once and does not compare a rectangle with itself.
    for (std::size_t a = 0; a < merged.size(); ++a)
        for (std::size_t b = a + 1; b < merged.size(); ++b) EXPECT_FALSE(merged[a].intersects(merged[b]));
    for (const PixelRect& rect : scattered) {
        bool covered = false;
        // One merged rectangle has to contain the square whole; being covered in halves by two
        // neighbours does not count.
        for (const PixelRect& m : merged) covered |= m.contains(rect);
        EXPECT_TRUE(covered) << rect;
    }
}

}  // namespace
