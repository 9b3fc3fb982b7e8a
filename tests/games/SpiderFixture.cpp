/*
 * Makes a real Spider table deal chosen cards, then plays it by touch. startTable turns a layout
 * into deck positions in the order the table draws them, and those into random values, which are
 * queued before the table is created so that its own shuffle and deal use them up. The touch
 * helpers turn sprite positions into screen points and send them through the engine, so the
 * table's normal input code runs. The fixture shares the current table and the scripted host; each
 * startTable replaces the table.
 */
#include "tests/games/SpiderFixture.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/platform/HeadlessPlatform.h"
#include "host/Host.h"
#include "record/gameData.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/table/DealFixture.h"

namespace spidertest {
namespace {

// Values follow this order, not the usual one: '2' is 1, 'K' is 12 and 'A' is 13.
constexpr const char* RANKS = "23456789TJQKA";  // card value - 1
constexpr int COPIES = 8;
constexpr int COLUMNS = 10;
constexpr int GROUP_CARDS = 10;
constexpr int SECOND_PASS_DRAWS = 52;

// Four columns of 6 and six of 5 make 54 cards; with five groups of 10 that is 104, the whole deck
// of 8 times 13.
int columnSize(int k) { return k < 4 ? 6 : 5; }

// Hands out the deck positions of named cards (the next copy of each value)
// and of unnamed ones (what is left, lowest first).
class DeckPositions {
public:
    // Every name must be claimed before a position is handed out, or an unnamed card could take a
    // copy that a later name needs.
    explicit DeckPositions(const Layout& layout) {
        for (const std::string& names : layout.columns) claim(names);
        for (const std::string& names : layout.deals) claim(names);
    }
    int named(char rank) {
        const int value = valueOf(rank);
        const int copy = nextCopy_[static_cast<std::size_t>(value - 1)]++;
        // The deck is taken as 13 values in order, copy after copy. The second '7' has value 6 and
        // copy 1, so its position is 1 * 13 + 6 - 1 = 18.
        return copy * 13 + value - 1;
    }
    int unnamed() {
        if (left_.empty()) {
            ADD_FAILURE() << "the layout names more cards than the deck holds";
            return 0;
        }
        const int next = left_.front();
        left_.erase(left_.begin());
        return next;
    }

private:
    void claim(const std::string& names) {
        for (char rank : names) {
            const int value = valueOf(rank);
            if (++claimed_[static_cast<std::size_t>(value - 1)] > COPIES) ADD_FAILURE() << "more than eight " << rank;
        }
        // The list is rebuilt from all claims so far, so the one left by the last call is the one
        // that counts.
        left_.clear();
        for (int i = 0; i < 13 * COPIES; ++i) {
            const int value = i % 13 + 1;
            // Named cards use the lowest copies, the rest are left over. With three Sevens
            // claimed, positions 5, 18 and 31 are kept for them and 44, 57 and so on stay unnamed,
            // so no position is given twice.
            if (i / 13 >= claimed_[static_cast<std::size_t>(value - 1)]) left_.push_back(i);
        }
    }
    std::array<int, 13> claimed_{};
    std::array<int, 13> nextCopy_{};
    std::vector<int> left_;
};

}  // namespace

int valueOf(char rank) {
    // The search is limited to the 13 letters, so a null character does not match the string's
    // end.
    const char* at = std::char_traits<char>::find(RANKS, 13, rank);
    if (!at) {
        ADD_FAILURE() << "no such rank: " << rank;
        // A valid value even on failure, since callers use value - 1 as an array index.
        return 1;
    }
    return static_cast<int>(at - RANKS) + 1;
}

char rankOf(int value) { return value >= 1 && value <= 13 ? RANKS[value - 1] : '?'; }

std::vector<uint32_t> randomValuesFor(const Layout& layout) {
    DeckPositions positions(layout);
    std::vector<int> drawOrder;
    for (int k = 0; k < COLUMNS; ++k) {
        const std::string& names = layout.columns[static_cast<std::size_t>(k)];
        EXPECT_LE(static_cast<int>(names.size()), columnSize(k)) << "column " << k << " holds fewer cards";
        // Columns are filled bottom to top, so the unnamed cards go in before the named ones.
        for (int n = static_cast<int>(names.size()); n < columnSize(k); ++n) drawOrder.push_back(positions.unnamed());
        for (char rank : names) drawOrder.push_back(positions.named(rank));
    }
    // Groups are built left to right on the table's order, the last one dealt first.
    for (int group = 0; group < 5; ++group) {
        // The stock is dealt from its last group, so group 4 takes deals[0] and group 0 takes
        // deals[4]. Here the named cards come first, because the first card of a group goes to
        // column 0.
        const std::string& names = layout.deals[static_cast<std::size_t>(4 - group)];
        EXPECT_LE(static_cast<int>(names.size()), GROUP_CARDS);
        for (char rank : names) drawOrder.push_back(positions.named(rank));
        for (int n = static_cast<int>(names.size()); n < GROUP_CARDS; ++n) drawOrder.push_back(positions.unnamed());
    }
    CardTable shuffled;
    // This deck has to start in the same order as the table's, since the random values are worked
    // out against it.
    shuffled.initOneSuitDeck(cards::klondikeSuits, COPIES);
    return dealtest::randomValuesForDeal(shuffled, SECOND_PASS_DRAWS, 52, drawOrder);
}

void SpiderTest::SetUp() {
    EngineTest::SetUp();
    gameData::resetForTests();
    eng::FileUtils::getInstance()->setSearchPaths({"gfx", "fonts"});
    scriptedHost = &host::installScriptedHost();
}

void SpiderTest::TearDown() {
    // Cleared first, because tableNode() returns this pointer and the scene does not outlive the
    // engine's teardown.
    table = nullptr;
    EngineTest::TearDown();
    host::installHost(nullptr);
    gameData::resetForTests();
}

SpiderGameScene* SpiderTest::startTable(const Layout& layout) {
    // Must come before create(), which would otherwise shuffle with other values.
    eng::random::queue(randomValuesFor(layout));
    table = SpiderGameScene::create();
    if (!table) {
        ADD_FAILURE() << "the table could not be made";
        return nullptr;
    }
    runScene(table);
    // A value left over means that the table drew fewer times than was planned, so the deal may
    // not be the one asked for.
    EXPECT_EQ(eng::random::queuedCount(), 0u);
    takeEffects();
    return table;
}

std::string SpiderTest::cardsOf(eng::Array* pile) const {
    std::string names;
    for (std::size_t i = 0; i < pile->count(); ++i) {
        const cardDetails* element = pile->at<cardDetails>(i);
        // The base record counts in count() but is not a card, so a column of 6 cards has a count
        // of 7 and lists 6 letters.
        if (element->isBase()) continue;
        if (!element->faceUp) names += '-';
        names += rankOf(table->valueOf(element));
    }
    return names;
}

eng::Vec2 SpiderTest::pointOf(const cardDetails* element) const {
    const eng::Vec2 world = table->convertToWorldSpace(element->sprite->getPosition());
    const float height = eng::Director::getInstance()->getWinSize().height;
    // Node coordinates grow upwards and touches are measured from the top, so y is flipped;
    // subtracting 60 below therefore moves the point up the card.
    eng::Vec2 point(world.x, height - world.y);
    // Cards fanned 40 points over it leave a strip along its top edge.
    if (element->pile && element->pile->last<cardDetails>() != element) point.y -= 60;
    return point;
}

void SpiderTest::tap(const cardDetails* element) {
    const eng::Vec2 at = pointOf(element);
    tapAt(at.x, at.y);
}

void SpiderTest::drag(const cardDetails* from, const cardDetails* onto) {
    // Both points are fixed before the touch begins, as the dragged sprite moves with it.
    const eng::Vec2 start = pointOf(from), end = pointOf(onto);
    touchBegan(start.x, start.y);
    // The finger moves in quarters: from x 100 to 300 it passes 150, 200, 250 and 300.
    for (int step = 1; step <= 4; ++step) {
        const eng::Vec2 at = start + (end - start) * (static_cast<float>(step) / 4);
        touchMoved(at.x, at.y);
    }
    touchEnded(end.x, end.y);
}

void SpiderTest::dragRun(int from, int count, int to) {
    eng::Array* source = column(from);
    // Strictly greater, because the base record is counted: a base and three cards give 4, which
    // allows a run of 3 starting at index 1.
    ASSERT_GT(static_cast<int>(source->count()), count) << "column " << from << " holds fewer cards";
    drag(source->at<cardDetails>(source->count() - static_cast<std::size_t>(count)), top(column(to)));
}

void SpiderTest::touchStock() {
    // The last group is empty for a moment at the end of its deal.
    for (std::size_t k = table->stockGroups->count(); k-- > 0;) {
        if (const cardDetails* top = table->stockGroups->at<eng::Array>(k)->last<cardDetails>()) {
            tap(top);
            return;
        }
    }
    ADD_FAILURE() << "the stock is gone";
}

void SpiderTest::dealStock() {
    touchStock();
    advance(1.1);
}

std::vector<std::string> SpiderTest::takeEffects() {
    auto& device = static_cast<eng::HeadlessPlatform&>(eng::Platform::current()).recordingAudio();
    std::vector<std::string> played;
    for (const auto& call : device.calls()) {
        if (call.what != "playEffect") continue;
        const std::size_t slash = call.path.find_last_of('/');
        played.push_back(slash == std::string::npos ? call.path : call.path.substr(slash + 1));
    }
    // Clears every recorded audio call, not just the effects, so a call made only to discard
    // sounds also loses the others.
    device.clearCalls();
    return played;
}

std::vector<std::string> SpiderTest::hostCalls(const std::string& method) const {
    std::vector<std::string> found;
    // The host's record is not cleared here, so repeated calls list the earlier entries again.
    for (const host::RecordedCall& call : scriptedHost->calls()) {
        if (call.method != method) continue;
        std::string arguments;
        for (const host::Value& value : call.arguments) arguments += host::describe(value) + " ";
        found.push_back(arguments);
    }
    return found;
}

}  // namespace spidertest
