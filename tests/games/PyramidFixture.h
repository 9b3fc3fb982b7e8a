#pragma once
// A Pyramid table on the headless engine with the generated art, dealt from a
// layout the test names, and helpers that touch its cards as a player would.
//
// Cards are named by rank and suit letter in Pyramid's suit order: "AS" (Ace of
// Spades), "TD", "KC", "2H". In pile listings a face-down card is shown with a
// leading '-': "-7H".
#include <array>
#include <string>
#include <vector>

#include "games/pyramid/PyramidScene.h"
#include "host/scripted/ScriptedHost.h"
#include "tests/support/table/TableTest.h"
#include "ui/ExitLayer.h"

namespace pyramidtest {

int deckIndexOf(const std::string& name);
std::string nameOf(int deckIndex);

// What the deal puts where: each row names all its cards left to right, or
// none (then it gets cards the layout leaves out); the stock names its first
// draws, first drawn first.
struct Layout {
    std::array<std::vector<std::string>, 7> rows;
    std::vector<std::string> stockDraws;
};

// The random values that make a new table deal `layout`: the two shuffle
// passes, then one draw per card.
std::vector<uint32_t> randomValuesFor(const Layout& layout);

class PyramidTest : public TableTest {
protected:
    eng::Node* tableNode() const override { return table; }
    void SetUp() override;
    void TearDown() override;

    // A running table dealing `layout`, its pyramid in place.
    PyramidScene* startTable(const Layout& layout = {});
    // Until the pyramid's last card is in place.
    void waitForDeal();
    // Long enough for a card to land.
    void waitForCards() { advance(0.35); }

    cardDetails* at(int row, int k) const { return table->rowAt(row)->at<cardDetails>(static_cast<std::size_t>(k)); }
    eng::Array* stock() const { return table->stockPile; }
    eng::Array* waste() const { return table->wastePile; }
    eng::Array* discard() const { return table->discardPile; }
    static cardDetails* top(eng::Array* pile) { return pile->last<cardDetails>(); }
    // The cards of a pile bottom to top, without the base record.
    static std::vector<std::string> cardsOf(const eng::Array* pile);
    // The pyramid row by row: removed cards shown as ".".
    std::vector<std::string> rowOf(int row) const;

    // Where a player sees the card's centre (top-left design points).
    static eng::Vec2 pointOf(const cardDetails* element);
    void tap(const cardDetails* element);
    void drag(const cardDetails* from, const cardDetails* onto);
    void dragTo(const cardDetails* from, eng::Vec2 to);
    void tapStock() { tap(top(stock())); }



    PyramidScene* table = nullptr;
    host::ScriptedHost* scriptedHost = nullptr;
};

}  // namespace pyramidtest
