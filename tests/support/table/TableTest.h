#pragma once
// The fixture every game table's tests build on: the engine fixture, and what a
// player does with any table beyond its cards: press a button of the table by
// its name, find the dialog open over it and press one of its buttons, and read
// the stored score.
#include <string>

#include "tests/support/EngineTest.h"

class ExitLayer;

namespace eng {
class Node;
}

class TableTest : public EngineTest {
protected:
    // The running table (the layer the buttons and dialogs are children of).
    virtual eng::Node* tableNode() const = 0;

    // Taps the table's button `name` ("pause", "undo", "help" ...).
    void pressButton(const std::string& name);
    // The dialog opened last over the table, or null.
    ExitLayer* dialog() const;
    // Taps the open dialog's button "yes", "no", "restart", "menu" or "cancel".
    void pressDialogButton(const std::string& name);
    // The "score" in the key-value store (-99999 when none is stored).
    static int storedScore();
};
