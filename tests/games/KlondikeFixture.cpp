/*
 * Sets up Klondike tables with chosen cards and plays them through touches. A Layout names the
 * cards that matter; the rest of the deck is filled in, and the whole order is turned into random
 * values that make the table's own shuffle produce it. These values must be queued before the
 * table is created, because creation uses them up. The other helpers find a card by name, list a
 * pile as text and turn a card's place into a touch point.
 */
#include "tests/games/KlondikeFixture.h"

#include <algorithm>
#include <set>

#include "record/gameData.h"
#include "engine/Engine.h"
#include "host/Host.h"
#include "tests/support/table/CardNames.h"
#include "tests/support/table/DealFixture.h"
#include "tests/support/SceneQuery.h"

namespace klondiketest {
namespace {

constexpr const char* SUITS = "CHSD";           // the Klondike suit order
constexpr int SECOND_PASS_DRAWS = 26;

}  // namespace

int deckIndexOf(const std::string& name) { return cardtest::deckIndexOf(name, SUITS); }

std::string nameOf(int deckIndex) { return cardtest::nameOf(deckIndex, SUITS); }

// Builds the order in which the cards must leave the deck, columns first and then stock, and works
// back from it to the random values that the shuffle has to draw.
std::vector<uint32_t> randomValuesFor(const Layout& layout) {
    std::set<int> named;
    for (const auto& names : layout.columns) {
        for (const std::string& name : names) named.insert(deckIndexOf(name));
    }
    for (const std::string& name : layout.stockDraws) named.insert(deckIndexOf(name));
    std::vector<int> unnamed;
    for (int i = 0; i < 52; ++i) {
        if (!named.count(i)) unnamed.push_back(i);
    }
    // Hands out the lowest card index not yet used. It needs at least one card left, since it
    // reads the front of the list without a check.
    const auto takeUnnamed = [&]() {
        const int next = unnamed.front();
        unnamed.erase(unnamed.begin());
        return next;
    };

    std::vector<int> dealOrder;
    for (int i = 0; i < 7; ++i) {
        const std::vector<std::string>& names = layout.columns[static_cast<std::size_t>(i)];
        // Column i holds i + 1 cards, and the fillers go in before the named ones so that the
        // named cards end up on top. Column 2 with one name gets two fillers and then that card.
        for (int n = static_cast<int>(names.size()); n < i + 1; ++n) dealOrder.push_back(takeUnnamed());
        for (const std::string& name : names) dealOrder.push_back(deckIndexOf(name));
    }
    // The stock's last card dealt is its top, the first drawn.
    std::vector<int> stockTopFirst;
    for (const std::string& name : layout.stockDraws) stockTopFirst.push_back(deckIndexOf(name));
    while (!unnamed.empty()) stockTopFirst.push_back(takeUnnamed());
    // Reversed because the list runs from the first draw, while the deal ends with it. Draws A, B
    // and then fillers are dealt as fillers, B, A.
    dealOrder.insert(dealOrder.end(), stockTopFirst.rbegin(), stockTopFirst.rend());
    EXPECT_EQ(dealOrder.size(), 52u) << "the layout names too many cards for a column";

    // The values depend on the order before the shuffle, so a fresh deck is set up in the Klondike
    // suit order to start from.
    CardTable shuffled;
    shuffled.initDeck(cards::klondikeSuits);
    return dealtest::randomValuesForDeal(shuffled, SECOND_PASS_DRAWS, 52, dealOrder);
}

void KlondikeTest::SetUp() {
    EngineTest::SetUp();
    gameData::resetForTests();
    eng::FileUtils::getInstance()->setSearchPaths({"gfx", "fonts"});
    scriptedHost = &host::installScriptedHost();
}

// The table pointer is dropped before the engine goes down, so nothing can reach the table
// afterwards. The scoring type is static and returns to 1, or the next test would start with this
// one's choice.
void KlondikeTest::TearDown() {
    table = nullptr;
    EngineTest::TearDown();
    host::installHost(nullptr);
    gameData::resetForTests();
    SolitairbasicGameScene::scoringType = 1;
}

SolitairbasicGameScene* KlondikeTest::startTable(int scoringType, const Layout& layout) {
    eng::random::queue(randomValuesFor(layout));
    // Set ahead of create, so the table is made with the scoring type already in place.
    SolitairbasicGameScene::scoringType = scoringType;
    table = SolitairbasicGameScene::create();
    if (!table) {
        ADD_FAILURE() << "the table could not be made";
        return nullptr;
    }
    runScene(table);
    // Anything left over would mean that the shuffle drew fewer values than were computed, and the
    // cards would not lie as the layout asks.
    EXPECT_EQ(eng::random::queuedCount(), 0u);
    return table;
}

// Searches the tableau, the foundations, the waste and then the stock, and returns null if the
// card is in none of them. Entry 0 of a pile is not a card, so the search starts at 1.
cardDetails* KlondikeTest::find(const std::string& name) const {
    const int index = deckIndexOf(name);
    const auto inPile = [&](eng::Array* pile) -> cardDetails* {
        for (std::size_t i = 1; i < pile->count(); ++i) {
            if (pile->at<cardDetails>(i)->deckIndex == index) return pile->at<cardDetails>(i);
        }
        return nullptr;
    };
    for (eng::Array* group : {table->tableau.get(), table->foundations.get()}) {
        for (eng::Object* pile : *group) {
            if (cardDetails* found = inPile(static_cast<eng::Array*>(pile))) return found;
        }
    }
    if (cardDetails* found = inPile(waste())) return found;
    return inPile(stock());
}

// Lists a pile in its stored order, with a minus sign before each card that lies face down: "-QH"
// is a hidden Queen of Hearts.
std::vector<std::string> KlondikeTest::cardsOf(eng::Array* pile) {
    std::vector<std::string> names;
    for (std::size_t i = 1; i < pile->count(); ++i) {
        const cardDetails* element = pile->at<cardDetails>(i);
        names.push_back((element->faceUp ? "" : "-") + nameOf(element->deckIndex));
    }
    return names;
}

eng::Vec2 KlondikeTest::pointOf(const cardDetails* element) const {
    const eng::Vec2 world = table->cardLayer->convertToWorldSpace(element->sprite->getPosition());
    const float height = eng::Director::getInstance()->getWinSize().height;
    // Touches count y from the top and the world from the bottom, so y is turned over.
    eng::Vec2 point(world.x, height - world.y);
    // Cards fanned over it leave a strip along its top edge.
    if (element->pile && element->pile->last<cardDetails>() != element) point.y -= 60 * table->layerScale;
    return point;
}

void KlondikeTest::tap(const cardDetails* element) {
    const eng::Vec2 at = pointOf(element);
    tapAt(at.x, at.y);
}

void KlondikeTest::drag(const cardDetails* from, const cardDetails* onto) {
    // Both points are worked out before the first touch, as the card's own position may change
    // once it is being dragged.
    const eng::Vec2 start = pointOf(from), end = pointOf(onto);
    touchBegan(start.x, start.y);
    // Four moves at a quarter, half, three quarters and the full distance, so the card travels
    // across the table before it is released.
    for (int step = 1; step <= 4; ++step) {
        const eng::Vec2 at = start + (end - start) * (static_cast<float>(step) / 4);
        touchMoved(at.x, at.y);
    }
    touchEnded(end.x, end.y);
}

}  // namespace klondiketest
