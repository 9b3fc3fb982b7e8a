#pragma once
// The buttons of the tables laid out like Pyramid's (Pyramid, TriPeaks): pause
// at the top right, undo at the top left and help below it, named "pause",
// "undo" and "help". And the pause menu these tables open over themselves.
#include "ui/GraphicsBase.h"

class CardTable;

namespace eng {
class MenuItemImage;
}

struct TableButtons {
    eng::MenuItemImage* pause = nullptr;
    eng::MenuItemImage* help = nullptr;
    eng::MenuItemImage* undo = nullptr;

    // Adds the three buttons to `table` (top-left design points of a W x H layer):
    // pause "pausegame.png" at (W - 130, 680) scaled 0.8, help "help.png" at
    // (10, 550) scaled 1.3, undo "undo.png" at (0, 680) scaled 0.8.
    static TableButtons add(GraphicsBase& table, const GraphicsBase::ButtonCallback& pause,
                            const GraphicsBase::ButtonCallback& help, const GraphicsBase::ButtonCallback& undo);
};

// Opens the pause menu (dialog type 4) of game `gameCode` over `table`, centred,
// with z-order 3 x the deck's top z, which then grows by one. False when a
// dialog of the table is open already.
bool openPauseMenu(GraphicsBase& table, int gameCode, CardTable& deck);
