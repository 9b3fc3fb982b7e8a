#pragma once
// A Klondike table on the headless engine with the generated art, dealt from a
// layout the test names, and helpers that touch its cards as a player would.
//
// Cards are named by rank and suit letter: "AC" (Ace of Clubs), "TD", "KS", "2H".
// In pile listings a face-down card is shown with a leading '-': "-7H".
#include <array>
#include <string>
#include <vector>

#include "cards/CardTable.h"
#include "games/klondike/SolitairbasicGameScene.h"
#include "host/scripted/ScriptedHost.h"
#include "tests/support/table/TableTest.h"
#include "ui/ExitLayer.h"

namespace klondiketest {

int deckIndexOf(const std::string& name);
std::string nameOf(int deckIndex);

// What the deal puts where. A column names its top cards, the last one on top
// (any other cards of the column come from the unnamed ones, below them); the
// stock names its first draws, first drawn first.
struct Layout {
    std::array<std::vector<std::string>, 7> columns;
    std::vector<std::string> stockDraws;
};

// The random values that make a new table deal `layout`: the two shuffle
// passes, then one draw per card.
std::vector<uint32_t> randomValuesFor(const Layout& layout);

class KlondikeTest : public TableTest {
protected:
    eng::Node* tableNode() const override { return table; }
    void SetUp() override;
    void TearDown() override;

    // A running table with this scoring (1 Standard, 2 Vegas) dealing `layout`.
    SolitairbasicGameScene* startTable(int scoringType, const Layout& layout = {});

    eng::Array* column(int i) const { return table->tableau->at<eng::Array>(static_cast<std::size_t>(i)); }
    eng::Array* foundation(int k) const { return table->foundations->at<eng::Array>(static_cast<std::size_t>(k)); }
    eng::Array* waste() const { return table->wastePile; }
    eng::Array* stock() const { return table->stockPile; }
    static cardDetails* top(eng::Array* pile) { return pile->last<cardDetails>(); }
    // The named card wherever it lies.
    cardDetails* find(const std::string& name) const;
    // The cards of a pile bottom to top, without the base record.
    static std::vector<std::string> cardsOf(eng::Array* pile);

    // Where a player sees the card's centre (top-left design points), or for a
    // card with others fanned over it, its visible strip.
    eng::Vec2 pointOf(const cardDetails* element) const;
    void tap(const cardDetails* element);
    void drag(const cardDetails* from, const cardDetails* onto);
    void tapStock() { tap(top(stock())); }
    // Long enough for a card to land.
    void waitForCards() { advance(0.35); }

    // The table's buttons, found by name.
    void pressPause() { pressButton("pause"); }
    void pressUndo() { pressButton("undo"); }


    SolitairbasicGameScene* table = nullptr;
    host::ScriptedHost* scriptedHost = nullptr;  // records the calls into the host
};

}  // namespace klondiketest
