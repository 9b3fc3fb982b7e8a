#pragma once
// A Hearts table on the headless engine with the generated art, dealing hands
// the test names, and helpers that touch the human's cards as a player would.
//
// Cards are named by rank and suit letter: "QS" (Queen of Spades), "2C", "TH".
#include <array>
#include <string>
#include <vector>

#include "games/hearts/gamescene.h"
#include "host/scripted/ScriptedHost.h"
#include "tests/support/table/TableTest.h"
#include "ui/ExitLayer.h"

namespace heartstest {

int deckIndexOf(const std::string& name);
std::string nameOf(int deckIndex);

// Each seat's hand in hand order; the cards a hand does not name (up to 13)
// come from the unnamed ones, after the named.
using Deal = std::array<std::vector<std::string>, 4>;

// The random values that make a new hand deal `deal`: the two shuffle passes,
// then one draw per card.
std::vector<uint32_t> randomValuesFor(const Deal& deal);

class HeartsTest : public TableTest {
protected:
    eng::Node* tableNode() const override { return table; }
    void SetUp() override;
    void TearDown() override;

    // A running table whose first hand deals `deal`; the computer players are
    // named by the first three names of the list. The tutorial pointer is off
    // unless `pointer`.
    gamescene* startTable(const Deal& deal = {}, bool pointer = false);
    // The next hand deals `deal` with exchange `kind` (the totals stay) and is
    // dealt; without an exchange its first leader comes 1.0 s later.
    void nextHand(const Deal& deal, int kind);
    // Long enough for every card of a deal to land (52 cards of three frames each).
    void waitForDeal() { advance(3.0); }

    playerlist* seat(int i) const { return table->seatAt(i); }
    cardDetails* handCard(int seatIndex, int position) const;
    std::vector<std::string> handNames(int seatIndex) const;
    // The position in the seat's hand of the named card, or -1.
    int positionOf(int seatIndex, const std::string& name) const;
    // The cards of the trick in order of play, and who played them.
    std::vector<std::string> trickNames() const;

    // Where a player sees a card's centre (top-left design points).
    eng::Vec2 pointOf(const cardDetails* details) const;
    void tapHumanCard(int position);
    void tapHumanCard(const std::string& name) { tapHumanCard(positionOf(0, name)); }

    // The text of the message bubble on screen, or "".
    std::string bubbleText() const;

    // The sound effects played since the last call, by file name.
    std::vector<std::string> takeEffects();
    int storedInt(const char* key) const;
    // The host's full-screen ad requests since the last call.
    int takeAdRequests();

    gamescene* table = nullptr;
    host::ScriptedHost* scriptedHost = nullptr;
};

}  // namespace heartstest
