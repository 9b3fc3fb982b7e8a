/*
 * Turns a layout of named cards into a real, running Pyramid table and plays it through simulated
 * touches. The layout becomes a full deal order, the deal order becomes random values, and these
 * are queued before the scene is created so that its own shuffle deals the wanted cards. Once the
 * deal has ended, tests read the piles back as names and touch cards at their places on the
 * screen.
 */
#include "tests/games/PyramidFixture.h"

#include <set>

#include "engine/Engine.h"
#include "host/Host.h"
#include "record/gameData.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/table/CardNames.h"
#include "tests/support/table/DealFixture.h"
#include "tests/support/table/TableQuery.h"

namespace pyramidtest {
namespace {

constexpr const char* SUITS = "SHCD";           // Pyramid's suit order
constexpr int SECOND_PASS_DRAWS = 26;

}  // namespace

int deckIndexOf(const std::string& name) { return cardtest::deckIndexOf(name, SUITS); }

std::string nameOf(int deckIndex) { return cardtest::nameOf(deckIndex, SUITS); }

// The deal order is the 28 pyramid cards from the apex down, then the 24 stock cards. A card named
// twice is caught by the size check: its second copy makes the order 53 long.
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
    // Hands out the lowest deck index left, so the same layout gets the same filler cards on every
    // run.
    const auto takeUnnamed = [&]() {
        const int next = unnamed.front();
        unnamed.erase(unnamed.begin());
        return next;
    };
    std::vector<int> dealOrder;
    for (int row = 0; row < 7; ++row) {
        const std::vector<std::string>& names = layout.rows[static_cast<std::size_t>(row)];
        EXPECT_TRUE(names.empty() || names.size() == static_cast<std::size_t>(row + 1)) << "row " << row;
        for (const std::string& name : names) dealOrder.push_back(deckIndexOf(name));
        for (std::size_t k = names.size(); k < static_cast<std::size_t>(row + 1); ++k) dealOrder.push_back(takeUnnamed());
    }
    // The stock's last card dealt is its top, the first drawn.
    std::vector<int> stockTopFirst;
    for (const std::string& name : layout.stockDraws) stockTopFirst.push_back(deckIndexOf(name));
    while (!unnamed.empty()) stockTopFirst.push_back(takeUnnamed());
    // Draws named "AC", "6D", "7H" end the deal order as 7H, 6D, AC.
    dealOrder.insert(dealOrder.end(), stockTopFirst.rbegin(), stockTopFirst.rend());
    EXPECT_EQ(dealOrder.size(), 52u);

    CardTable deck;
    deck.initDeck(cards::pyramidSuits);
    return dealtest::randomValuesForDeal(deck, SECOND_PASS_DRAWS, 52, dealOrder);
}

void PyramidTest::SetUp() {
    EngineTest::SetUp();
    gameData::resetForTests();
    eng::FileUtils::getInstance()->setSearchPaths({"gfx", "fonts"});
    scriptedHost = &host::installScriptedHost();
}

void PyramidTest::TearDown() {
    table = nullptr;
    EngineTest::TearDown();
    host::installHost(nullptr);
    gameData::resetForTests();
}

PyramidScene* PyramidTest::startTable(const Layout& layout) {
    eng::random::queue(randomValuesFor(layout));
    table = PyramidScene::create();
    if (!table) {
        ADD_FAILURE() << "the table could not be made";
        return nullptr;
    }
    runScene(table);
    // A value left over would mean that the shuffle drew fewer than were computed, so the deal
    // could not be trusted to match the layout.
    EXPECT_EQ(eng::random::queuedCount(), 0u);
    waitForDeal();
    return table;
}

void PyramidTest::waitForDeal() {
    // At most 600 frames, ten seconds of table time, so a stuck deal fails instead of hanging.
    for (int frame = 0; frame < 600 && table->dealing; ++frame) advance(1.0 / 60);
    EXPECT_FALSE(table->dealing) << "the deal does not end";
}

std::vector<std::string> PyramidTest::cardsOf(const eng::Array* pile) {
    std::vector<std::string> names;
    for (std::size_t i = 1; i < pile->count(); ++i) {
        const cardDetails* element = pile->at<cardDetails>(i);
        names.push_back((element->faceUp ? "" : "-") + nameOf(element->deckIndex));
    }
    return names;
}

// A removed card stays in its row's array with faceUp false, so the other cards keep their index.
std::vector<std::string> PyramidTest::rowOf(int row) const {
    std::vector<std::string> names;
    for (eng::Object* object : *table->rowAt(row)) {
        const auto* element = static_cast<cardDetails*>(object);
        names.push_back(element->faceUp ? nameOf(element->deckIndex) : ".");
    }
    return names;
}

// The sprite's position is relative to its parent, and world y grows upwards while touches count
// from the top: in a window 800 high, world y 700 becomes 100.
eng::Vec2 PyramidTest::pointOf(const cardDetails* element) {
    const eng::Vec2 world = element->sprite->getParent()->convertToWorldSpace(element->sprite->getPosition());
    return {world.x, eng::Director::getInstance()->getWinSize().height - world.y};
}

void PyramidTest::tap(const cardDetails* element) {
    const eng::Vec2 at = pointOf(element);
    tapAt(at.x, at.y);
}

void PyramidTest::drag(const cardDetails* from, const cardDetails* onto) { dragTo(from, pointOf(onto)); }

// The start is read before the touch begins, since the card may then follow the finger. Four equal
// moves lead to the end: from x 100 to 500 they are 200, 300, 400 and 500.
void PyramidTest::dragTo(const cardDetails* from, eng::Vec2 end) {
    const eng::Vec2 start = pointOf(from);
    touchBegan(start.x, start.y);
    for (int step = 1; step <= 4; ++step) {
        const eng::Vec2 at = start + (end - start) * (static_cast<float>(step) / 4);
        touchMoved(at.x, at.y);
    }
    touchEnded(end.x, end.y);
}

}  // namespace pyramidtest
