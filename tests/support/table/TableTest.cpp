/*
 * Turns button names into taps at screen points, so tests go through the same input path as a
 * player. A missing button or dialog is a fatal failure that leaves the helper before tapping, but
 * the calling test carries on unless it checks for fatal failures itself.
 */
#include "tests/support/table/TableTest.h"

#include "engine/Engine.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/table/TableQuery.h"
#include "ui/ExitLayer.h"

void TableTest::pressButton(const std::string& name) {
    const eng::Node* button = scenequery::findByName(tableNode(), name);
    ASSERT_NE(button, nullptr) << "the table has no button " << name;
    const eng::Vec2 at = scenequery::screenCentre(button);
    tapAt(at.x, at.y);
}

ExitLayer* TableTest::dialog() const { return tablequery::openDialog(tableNode()); }

void TableTest::pressDialogButton(const std::string& name) {
    ExitLayer* open = dialog();
    ASSERT_NE(open, nullptr) << "no dialog for " << name;
    eng::Vec2 at;
    ASSERT_TRUE(tablequery::dialogButtonPoint(open, name, at))
        << "the dialog (type " << open->popupType << ") has no button " << name;
    tapAt(at.x, at.y);
}

int TableTest::storedScore() { return eng::KeyValueStore::getInstance()->getIntegerForKey("score", -99999); }
