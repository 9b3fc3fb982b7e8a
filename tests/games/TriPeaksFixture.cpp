/*
 * Turns a named layout into a real TriPeaks deal by steering the random numbers instead of moving
 * cards afterwards. A layout becomes a full deal order, the order becomes the values that make the
 * shuffle produce it, and these are queued before the scene is created. Once the scene runs, the
 * fixture keeps a reference to each row card by its dealt place and waits for the deal to end.
 * Tests then touch cards by position and read piles back as names. Teardown lets go of those
 * references before the engine closes and removes the scripted host after it.
 */
#include "tests/games/TriPeaksFixture.h"

#include <set>

#include "engine/Engine.h"
#include "host/Host.h"
#include "record/gameData.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/table/CardNames.h"
#include "tests/support/table/DealFixture.h"
#include "tests/support/table/TableQuery.h"

namespace tripeakstest {
namespace {

constexpr const char* SUITS = "SHCD";           // TriPeaks' suit order
constexpr int SECOND_PASS_DRAWS = 26;
// Peaks first; the rows take 28 cards and leave 24 for the stock.
constexpr std::size_t ROW_SIZES[] = {3, 6, 9, 10};

}  // namespace

int deckIndexOf(const std::string& name) { return cardtest::deckIndexOf(name, SUITS); }

std::string nameOf(int deckIndex) { return cardtest::nameOf(deckIndex, SUITS); }

// Cards the layout leaves open are filled in by rising deck index, so a layout gives the same deal
// each time.
std::vector<uint32_t> randomValuesFor(const Layout& layout) {
    std::set<int> named;
    for (const auto& names : layout.rows) {
        for (const std::string& name : names) named.insert(deckIndexOf(name));
    }
    for (const std::string& name : layout.stockDraws) named.insert(deckIndexOf(name));
    std::vector<int> unnamed;
    for (int i = 0; i < 52; ++i) {
        if (!named.count(i)) unnamed.push_back(i);
    }
    const auto takeUnnamed = [&]() {
        const int next = unnamed.front();
        unnamed.erase(unnamed.begin());
        return next;
    };
    std::vector<int> dealOrder;
    for (std::size_t row = 0; row < 4; ++row) {
        const std::vector<std::string>& names = layout.rows[row];
        // A row is named in full or not at all. A shorter list would still be filled up on the
        // right, so it is reported here.
        EXPECT_TRUE(names.empty() || names.size() == ROW_SIZES[row]) << "row " << row;
        for (const std::string& name : names) dealOrder.push_back(deckIndexOf(name));
        for (std::size_t k = names.size(); k < ROW_SIZES[row]; ++k) dealOrder.push_back(takeUnnamed());
    }
    std::vector<int> stockTopFirst;
    for (const std::string& name : layout.stockDraws) stockTopFirst.push_back(deckIndexOf(name));
    while (!unnamed.empty()) stockTopFirst.push_back(takeUnnamed());
    // The stock is dealt from the bottom up, so the draw order is reversed: draws 2H, 3H end the
    // deal as 3H, 2H, leaving 2H on top.
    dealOrder.insert(dealOrder.end(), stockTopFirst.rbegin(), stockTopFirst.rend());
    // A card named twice leaves the set one short but enters the order twice, which makes 53.
    EXPECT_EQ(dealOrder.size(), 52u);

    CardTable deck;
    deck.initDeck(cards::pyramidSuits);
    return dealtest::randomValuesForDeal(deck, SECOND_PASS_DRAWS, 52, dealOrder);
}

void TriPeaksTest::SetUp() {
    EngineTest::SetUp();
    gameData::resetForTests();
    eng::FileUtils::getInstance()->setSearchPaths({"gfx", "fonts"});
    scriptedHost = &host::installScriptedHost();
}

void TriPeaksTest::TearDown() {
    for (auto& row : dealtCards) row.clear();
    table = nullptr;
    EngineTest::TearDown();
    host::installHost(nullptr);
    gameData::resetForTests();
    // Tests may change this flag, so it is put back to true here.
    gameData::bAdSupported = true;
}

TripeakScene* TriPeaksTest::startTable(const Layout& layout) {
    eng::random::queue(randomValuesFor(layout));
    table = TripeakScene::create();
    if (!table) {
        ADD_FAILURE() << "the table could not be made";
        return nullptr;
    }
    runScene(table);
    // A value left over means the deal drew fewer numbers than the layout was worked out for.
    EXPECT_EQ(eng::random::queuedCount(), 0u);
    for (int row = 0; row < 4; ++row) {
        // Recorded before any card can be played, so a place still finds its card after it has
        // gone to the waste. Clearing first allows several tables in one test.
        dealtCards[static_cast<std::size_t>(row)].clear();
        for (eng::Object* card : *table->rowAt(row)) dealtCards[static_cast<std::size_t>(row)].emplace_back(static_cast<cardDetails*>(card));
    }
    waitForDeal();
    return table;
}

void TriPeaksTest::waitForDeal() {
    // At most 600 frames, ten seconds, so a deal that hangs fails the test instead of blocking it.
    for (int frame = 0; frame < 600 && table->dealing; ++frame) advance(1.0 / 60);
    EXPECT_FALSE(table->dealing) << "the deal does not end";
    waitForCards();
}

std::vector<std::string> TriPeaksTest::cardsOf(const eng::Array* pile) {
    std::vector<std::string> names;
    // Index 0 is the pile's base, so an empty pile gives an empty list.
    for (std::size_t i = 1; i < pile->count(); ++i) {
        const cardDetails* element = pile->at<cardDetails>(i);
        names.push_back((element->faceUp ? "" : "-") + nameOf(element->deckIndex));
    }
    return names;
}

eng::Vec2 TriPeaksTest::pointOf(const cardDetails* element) {
    const eng::Vec2 world = element->sprite->getParent()->convertToWorldSpace(element->sprite->getPosition());
    // Touches count y from the top, the engine from the bottom: in a window 800 high, y = 200
    // becomes 600.
    return {world.x, eng::Director::getInstance()->getWinSize().height - world.y};
}

void TriPeaksTest::tap(const cardDetails* element) {
    const eng::Vec2 at = pointOf(element);
    tapAt(at.x, at.y);
}

// Taking the calls also empties the record, so a second call reports only what came in between.
std::vector<std::string> TriPeaksTest::methodsCalled() {
    std::vector<std::string> methods;
    for (const host::RecordedCall& call : scriptedHost->takeCalls()) methods.push_back(call.method);
    return methods;
}

}  // namespace tripeakstest
