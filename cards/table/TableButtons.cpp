/*
 * Places the pause, help and undo buttons of a table and opens its pause menu. One picture is
 * passed for all three states of a button. A button that could not be made stays null in the
 * returned struct, so callers must check before using it.
 */
#include "cards/table/TableButtons.h"

#include "cards/CardTable.h"
#include "engine/scene/Menu.h"
#include "ui/ExitLayer.h"

namespace {

eng::MenuItemImage* addNamed(GraphicsBase& table, float x, float y, const char* picture, float scale,
                             const char* name, const GraphicsBase::ButtonCallback& callback) {
    eng::MenuItemImage* item = table.addButton(x, y, picture, picture, picture, callback);
    if (!item) return nullptr;
    item->setScale(scale);
    item->setName(name);
    return item;
}

}  // namespace

TableButtons TableButtons::add(GraphicsBase& table, const GraphicsBase::ButtonCallback& pause,
                               const GraphicsBase::ButtonCallback& help, const GraphicsBase::ButtonCallback& undo) {
    const float W = static_cast<float>(table.screenWidth);
    TableButtons buttons;
    buttons.pause = addNamed(table, W - 130, 680, "pausegame.png", 0.8f, "pause", pause);
    buttons.help = addNamed(table, 10, 550, "help.png", 1.3f, "help", help);
    buttons.undo = addNamed(table, 0, 680, "undo.png", 0.8f, "undo", undo);
    return buttons;
}

bool openPauseMenu(GraphicsBase& table, int gameCode, CardTable& deck) {
    if (table.bPopup) return false;
    ExitLayer* dialog = ExitLayer::create();
    if (!dialog) return false;
    dialog->getExitScreenLayer(&table, ExitLayer::PAUSE_MENU, gameCode, 0);
    // The order is worked out before topZ grows: with topZ 100 the dialog gets 300 and topZ
    // becomes 101. A dialog that is not shown leaves topZ unchanged.
    if (!table.showDialogZoomed(dialog, static_cast<int>(deck.topZ * 3))) return false;
    ++deck.topZ;
    return true;
}
