#pragma once
// The more-games screen: the catalogue of other titles in pages of icons that
// open their store pages. In its exit form (opened by the menu's back key) it
// is also where the player leaves the application.
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "engine/widgets/TableView.h"
#include "ui/GraphicsBase.h"

namespace eng {
class Scene;
}

// One title of the catalogue.
class gameItem : public eng::Object {
public:
    static gameItem* create(const std::string& title, const std::string& packageId, const std::string& icon);
    bool init(const std::string& itemTitle, const std::string& itemPackageId, const std::string& itemIcon);
    std::string title;
    std::string packageId;
    std::string icon;
};

class GamesLayer : public GraphicsBase, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    // False: the more-games form; true: the exit form. Set before scene().
    static inline bool bExitAd = false;

    // A new scene holding a new screen of 2 rows and 4 columns per page.
    static eng::Scene* scene();
    static GamesLayer* create(int rows, int columns);
    using GraphicsBase::init;
    bool init(int rows, int columns);
    ~GamesLayer() override;
    // Builds the screen: the shuffled catalogue, titles, buttons and the page table.
    void getPopupLayer();

    long numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, long idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    void gameClicked(eng::Object* icon);
    void menuCloseCallback(eng::Object* sender);
    void menuCancelCallback(eng::Object* sender);

    eng::RefPtr<eng::Array> gameList;
    int pageRows = 2;
    int pageColumns = 4;
    int pageWidth = 1220;
    int pageHeight = 480;
    int rowHeight = 240;
    int columnWidth = 305;
    eng::TableView* gamesTable = nullptr;

private:
    void shuffleGames();
    void addPage(eng::TableViewCell* cell, long page);
};
