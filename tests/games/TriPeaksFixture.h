#pragma once
// A TriPeaks table on the headless engine with the generated art, dealt from a
// layout the test names, and helpers that touch its cards as a player would.
//
// Cards are named by rank and suit letter in TriPeaks' suit order: "AS", "TD",
// "KC", "2H". In pile listings a face-down card is shown with a leading '-'.
#include <array>
#include <string>
#include <vector>

#include "games/tripeaks/TripeakScene.h"
#include "host/scripted/ScriptedHost.h"
#include "tests/support/table/TableTest.h"
#include "ui/ExitLayer.h"

namespace tripeakstest {

int deckIndexOf(const std::string& name);
std::string nameOf(int deckIndex);

// What the deal puts where: each row (peaks first) names all its cards left to
// right, or none; the stock names its first cards, first drawn first: the
// first of them turns onto the waste when the deal ends.
struct Layout {
    std::array<std::vector<std::string>, 4> rows;
    std::vector<std::string> stockDraws;
};

std::vector<uint32_t> randomValuesFor(const Layout& layout);

class TriPeaksTest : public TableTest {
protected:
    eng::Node* tableNode() const override { return table; }
    void SetUp() override;
    void TearDown() override;

    // A running table dealing `layout`, its first waste card turned.
    TripeakScene* startTable(const Layout& layout = {});
    void waitForDeal();
    // Long enough for a card to land (and the cards it uncovered to turn).
    void waitForCards() { advance(0.35); }

    cardDetails* at(int row, int k) const { return table->rowAt(row)->at<cardDetails>(static_cast<std::size_t>(k)); }
    // The card dealt to place (row, k), wherever it lies now.
    cardDetails* dealt(int row, int k) const { return dealtCards.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(k)); }
    eng::Array* stock() const { return table->stockPile; }
    eng::Array* waste() const { return table->wastePile; }
    static cardDetails* top(eng::Array* pile) { return pile->last<cardDetails>(); }
    static std::vector<std::string> cardsOf(const eng::Array* pile);

    static eng::Vec2 pointOf(const cardDetails* element);
    void tap(const cardDetails* element);
    void tapStock() { tap(top(stock())); }
    // Taps the card, then waits for it to land.
    void play(const cardDetails* element) {
        tap(element);
        waitForCards();
    }

    std::vector<std::string> methodsCalled();

    TripeakScene* table = nullptr;
    host::ScriptedHost* scriptedHost = nullptr;
    std::array<std::vector<eng::RefPtr<cardDetails>>, 4> dealtCards;
};

}  // namespace tripeakstest
