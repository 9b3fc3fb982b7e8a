#pragma once
// The help screens: the rules of the games as a vertically scrolling list of
// headings and paragraphs. HelpScene covers the solitaire games (the main menu,
// Pyramid and TriPeaks open it); HelpScene1 covers Hearts. Each is pushed as a
// scene of its own over the screen that opened it and popped by its OK button;
// the back key does nothing on them.
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/String.h"
#include "engine/widgets/TableView.h"
#include "ui/GraphicsBase.h"

namespace eng {
class Scene;
}

// One heading or paragraph of a help screen and the row it takes.
class helpItem : public eng::Object {
public:
    static helpItem* create(eng::String* text, const eng::Color3B& colour, float fontSize, float rowHeight);
    bool init() { return true; }

    eng::RefPtr<eng::String> text;
    eng::Color3B colour;
    float fontSize = 0;
    float rowHeight = 0;
};

// What the two help screens share: the items, the table view that shows them,
// and the privacy and OK buttons.
class HelpScreen : public GraphicsBase, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    static constexpr float VIEW_WIDTH = 1180, VIEW_HEIGHT = 650;
    static constexpr float VIEW_X = 50, VIEW_Y = 140;  // engine coordinates

    long numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size tableCellSizeForIndex(eng::TableView* table, long idx) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, long idx) override;
    void tableCellTouched(eng::TableView*, eng::TableViewCell*) override {}
    void scrollViewDidScroll(eng::ScrollView*) override {}

    void privacyCallback(eng::Object* sender);
    // Tells the menu to take input again, then pops this screen.
    void menuCloseCallback(eng::Object* sender);

    eng::RefPtr<eng::Array> helpItems;  // helpItem
    eng::TableView* helpTable = nullptr;

protected:
    HelpScreen();
    struct Entry {
        bool heading;
        float rowHeight;
        const char* text;
    };
    void fillItems(const std::vector<Entry>& entries);
    void addHelpTable();
    const helpItem* itemAt(long idx) const;
};

class HelpScene : public HelpScreen {
public:
    static HelpScene* create();
    // A new scene holding the screen; empty when the screen cannot be made.
    static eng::Scene* scene();
    bool init() override;
    void getBackGroundLayer();
};

class HelpScene1 : public HelpScreen {
public:
    static HelpScene1* create();
    static eng::Scene* scene();
    bool init() override;
    void getBackGroundLayer();
};
