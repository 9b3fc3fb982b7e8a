#pragma once
// A FreeCell table on the headless engine with the generated art, dealt from a
// layout the test names, and helpers that touch its cards as a player would.
//
// Cards are named by rank and suit letter: "AC" (Ace of Clubs), "TD", "KS", "2H".
#include <array>
#include <string>
#include <vector>

#include "games/freecell/FreecelGameScene.h"
#include "host/scripted/ScriptedHost.h"
#include "tests/support/table/TableTest.h"
#include "ui/ExitLayer.h"

namespace freecelltest {

using Names = std::vector<std::string>;

int deckIndexOf(const std::string& name);
std::string nameOf(int deckIndex);

// What the deal puts where: each column names its top cards, bottom to top (the
// column's other cards come from the cards no column names, in deck order).
using Layout = std::array<Names, 8>;

// The random values that make a new table (or a restart) deal `layout`.
std::vector<uint32_t> randomValuesFor(const Layout& layout);

class FreeCellTest : public TableTest {
protected:
    eng::Node* tableNode() const override { return table; }
    void SetUp() override;
    void TearDown() override;

    // A running table dealing `layout`.
    FreecelGameScene* startTable(const Layout& layout = {});

    eng::Array* column(int i) const { return table->tableau->at<eng::Array>(static_cast<std::size_t>(i)); }
    eng::Array* freeCell(int i) const { return table->freeCells->at<eng::Array>(static_cast<std::size_t>(i)); }
    eng::Array* foundation(int k) const { return table->foundations->at<eng::Array>(static_cast<std::size_t>(k)); }
    static cardDetails* top(eng::Array* pile) { return pile->last<cardDetails>(); }
    // The named card wherever it lies; null when it is on no pile.
    cardDetails* find(const std::string& name) const;
    // The cards of a pile bottom to top, without the base record.
    static Names cardsOf(eng::Array* pile);
    int foundationCards() const;

    // Where a player sees the card (top-left design points): its centre, or for
    // a card with others fanned over it, its visible strip.
    eng::Vec2 pointOf(const cardDetails* element) const;
    void tap(const cardDetails* element);
    void drag(const cardDetails* from, const cardDetails* onto);
    void dragTo(const cardDetails* from, const eng::Vec2& end);
    // Long enough for a card to land.
    void waitForCards() { advance(0.25); }

    void pressPause() { pressButton("pause"); }
    void pressUndo() { pressButton("undo"); }

    // The sound effects played since the last call, by file ("cardplace.wav").
    Names effectsPlayed();
    // The host calls of `method`, their arguments described.
    Names hostCalls(const std::string& method) const;

    FreecelGameScene* table = nullptr;
    host::ScriptedHost* scriptedHost = nullptr;  // records the calls into the host
};

}  // namespace freecelltest
