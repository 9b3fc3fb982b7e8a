#pragma once
// The main menu: the seven games in a horizontal table of cells paged by two
// arrows, the option ring (sound, music, help, settings, share), the
// leaderboard and more-games buttons, two promotion banners and the player's rank.
//
// The member functions are spread over files by job: set-up, buttons, rank and
// back key (Solitairescene.cpp), the game cells, the game choice and paging
// (SolitairesceneGames.cpp) and the option ring (SolitairesceneRing.cpp).
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "engine/widgets/TableView.h"
#include "ui/GraphicsBase.h"
#include "menus/MenuGames.h"

namespace eng {
class Event;
class Label;
class MenuItemImage;
class Scene;
class Sprite;
enum class KeyCode;
}  // namespace eng

// One option button of the ring while it is shown.
class Optionimage : public eng::Object {
public:
    static Optionimage* create(eng::MenuItemImage* item);
    bool init(eng::MenuItemImage* optionItem);
    eng::RefPtr<eng::MenuItemImage> item;
};

class Solitairescene : public GraphicsBase, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    static constexpr int gameCount = menuGameCount;
    static constexpr float gameStartDelay = 0.75f;    // from the touch to the slide-in
    static constexpr float gameSlideSeconds = 0.5f;
    static constexpr float pageScrollSeconds = 0.2f;
    static constexpr float ringSeconds = 0.2f;
    static constexpr float ringRise = 432;            // points the closing ring moves up
    static constexpr float lastPageOffset = -660;     // three cells in: the right arrow stops here

    // True until the first menu of the process has been brought in.
    static inline bool bFirst = true;
    // The last rank text shown, for later menus.
    static inline std::string strRank = "My Rank: ";

    // A new scene holding a new menu (an empty scene when the menu cannot be made).
    static eng::Scene* scene();
    static Solitairescene* create();
    bool init() override;
    ~Solitairescene() override;
    void onEnterTransitionDidFinish() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // --- table data source and delegate ---
    long numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, long idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void scrollViewDidScroll(eng::ScrollView* view) override;

    // --- game choice and paging ---
    // Whether the cell's game is part of this build (other cells do nothing).
    static bool isGameAvailable(int index);
    void gotoMenuScene(float dt);
    void leftCallback(eng::Object* sender);
    void rightCallback(eng::Object* sender);

    // --- buttons ---
    void leaderbordaction(eng::Object* sender);
    void moreGamesCallback(eng::Object* sender);
    void TriPeaksDownload(eng::Object* sender);
    void HeartsDownload(eng::Object* sender);
    void solitaireDownload(eng::Object* sender);
    void rankUpdate(eng::Object* rank);

    // --- option ring ---
    void menuaction(eng::Object* sender);
    void soundoff(eng::Object* sender);
    void musicoff(eng::Object* sender);
    void help(eng::Object* sender);
    void setting(eng::Object* sender);
    void share(eng::Object* sender);

    eng::Label* rankLabel = nullptr;
    bool bRingBusy = false;
    bool bRingOpen = false;
    eng::RefPtr<eng::Array> optionList;
    eng::Sprite* ringImage = nullptr;
    int selectedGame = -1;
    bool bGamePicked = false;
    int cellWidth = 220;
    int cellHeight = 250;
    bool bScrolling = false;
    eng::TableView* gameTable = nullptr;
    float targetOffset = 0;

private:
    void addBanners();
    void addGameTable();
    void addOptionButtons();
    void closeRing();
    void stopObservingRank();
    // The click of a button that acts (a button the dialog check stops is silent).
    static void buttonPressed();
    void openStorePage(const std::string& packageId);
};
