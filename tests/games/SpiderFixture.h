#pragma once
// A Spider table on the headless engine with the generated art, dealt from a
// layout the test names, and helpers that touch its cards as a player would.
//
// Cards are named by their rank letter alone (one suit): "A", "2" ... "9",
// "T", "J", "Q", "K". A pile listing is the letters bottom to top, a face-down
// card shown with a leading '-': "-7-3K".
#include <array>
#include <string>
#include <vector>

#include "cards/CardTable.h"
#include "games/spider/SpiderGameScene.h"
#include "host/scripted/ScriptedHost.h"
#include "tests/support/table/TableTest.h"
#include "ui/ExitLayer.h"

namespace spidertest {

int valueOf(char rank);
char rankOf(int value);

// What the deal puts where. A column names its cards bottom to top, the last
// one on top; a column naming fewer cards than it holds (6 for columns 0 to 3,
// 5 for the others) gets unnamed cards below them. deals[d] names the cards
// that the d-th touch on the stock puts onto columns 0, 1, ... in turn;
// unnamed cards follow. Unnamed cards are the copies left over, lowest deck
// position first.
struct Layout {
    std::array<std::string, 10> columns;
    std::array<std::string, 5> deals;
};

// The random values that make a new table deal `layout`: the two shuffle
// passes, then one draw per card.
std::vector<uint32_t> randomValuesFor(const Layout& layout);

class SpiderTest : public TableTest {
protected:
    eng::Node* tableNode() const override { return table; }
    void SetUp() override;
    void TearDown() override;

    // A running table dealing `layout`.
    SpiderGameScene* startTable(const Layout& layout = {});

    eng::Array* column(int i) const { return table->tableau->at<eng::Array>(static_cast<std::size_t>(i)); }
    static cardDetails* top(eng::Array* pile) { return pile->last<cardDetails>(); }
    // The pile's cards bottom to top (after the base record, where it has one).
    std::string cardsOf(eng::Array* pile) const;
    std::string cardsOfColumn(int i) const { return cardsOf(column(i)); }

    // Where a player sees the card's centre (top-left design points), or for a
    // card with others fanned over it, its visible strip.
    eng::Vec2 pointOf(const cardDetails* element) const;
    void tap(const cardDetails* element);
    void drag(const cardDetails* from, const cardDetails* onto);
    // Drags the `count` top cards of column `from` onto column `to`.
    void dragRun(int from, int count, int to);
    // Touches the stock (its top group) and waits until its ten cards have landed.
    void dealStock();
    void touchStock();
    // Long enough for a completed run to leave the table.
    void waitForRun() { advance(1.5); }

    // The table's buttons, found by name.
    void pressPause() { pressButton("pause"); }
    void pressUndo() { pressButton("undo"); }

    // The sound files played since the last call, in order ("cardplace.wav").
    std::vector<std::string> takeEffects();
    // The arguments of each call of `method` into the host, described ("\"type\" \"Spider\" ").
    std::vector<std::string> hostCalls(const std::string& method) const;

    SpiderGameScene* table = nullptr;
    host::ScriptedHost* scriptedHost = nullptr;  // records the calls into the host
};

}  // namespace spidertest
