#pragma once
// The online leaderboard: a submit screen (display name, city and country, the
// score, login, profile sync, post, backup and restore) and four ranking lists
// (Today, Week, Ahead Players, All Time) behind five tabs.
//
// The same class also works without any screen (UIType other than 0): the
// splash keeps one such object for the whole run to fetch the device key, and
// the main menu asks it for the player's rank. Such an object is quiet: it
// touches no label and stops listening once its answer has come.
//
// Every service reply is outside input: whatever arrives is checked, a failure
// is a red message, and nothing stored is overwritten by a value that does not
// read. The member functions are spread over files by job: set-up, requests
// and the account buttons (LeaderboardScene.cpp), the screens and the list
// table (LeaderboardScreens.cpp), the replies (LeaderboardReplies.cpp) and the
// backup and restore (LeaderboardBackup.cpp).
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/TableView.h"
#include "ui/GraphicsBase.h"

namespace eng {
class Label;
class MenuItemImage;
class Scene;
}  // namespace eng
namespace online {
class ServiceReply;
}

class LeaderboardScene : public GraphicsBase,
                         public eng::EditBoxDelegate,
                         public eng::TableViewDataSource,
                         public eng::TableViewDelegate {
public:
    using Handler = void (LeaderboardScene::*)(eng::Object* sender);

    // 0: build the screens; anything else: none (the splash's object uses 3).
    static inline int UIType = 0;
    static constexpr const char* fontName = "Arial Bold";
    // The prefix of every picture of the leaderboard ("%s" in their names).
    static constexpr const char* pref = "leaderboard/";
    // The key parts the host's Decrypt takes, from the service settings.
    static const std::string& modulus();
    static const std::string& delement();

    // Screen indexes: the submit screen, then the four lists.
    static constexpr int submitScreen = 0, todayScreen = 1, weekScreen = 2, aheadScreen = 3, allTimeScreen = 4;
    static constexpr int listRowCount = 10;       // rows asked for per list
    static constexpr int listRowLimit = 100;      // rows kept from a reply, whatever it holds
    static constexpr float rowWidth = 730, rowHeight = 65;

    // A new scene holding a new leaderboard (of the kind UIType says).
    static eng::Scene* scene();
    static LeaderboardScene* create();
    bool init() override;
    ~LeaderboardScene() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // --- the service ---
    // Asks for a device key while the game data has none (quietly).
    void getUniqueKey();
    // Asks for a device key; the scene is quiet from then on.
    void getDevKey(const std::string& game);
    // Asks for the player's all-time rank, quietly; it comes back as "rankupdate".
    void getMyLeaderboardRank();
    static void getMyRank(const std::string& game, const std::string& deviceKey, const std::string& report, int asc);
    static void getTopScorer(const std::string& game, int count, int asc, const std::string& report,
                             const std::string& deviceKey, int cat);
    static void postScore(const std::string& game, const std::string& deviceKey, float score, int ahead);

    // --- backup and restore ---
    // The backup record of the game data: score, game count and sound.
    std::string getBackupData() override;
    // Applies a backup record to the game data; false (nothing changed) when
    // it is not a JSON object.
    bool restoreData(std::string data) override;
    static void backupdata(const std::string& game, const std::string& deviceKey, const std::string& name,
                           const std::string& city, const std::string& country, float score,
                           const std::string& record);
    static void restoreScore(const std::string& game, const std::string& pid);
    static void activateBackup(const std::string& game, const std::string& deviceKey, const std::string& pid);

    // --- screens ---
    void getBackGroundLayer(bool flag, const std::string& scoreText);
    void showScreen(int index);
    void getSubmitLayer();
    void getListLayer(int index);

    // --- buttons ---
    void submitScoreCallback(eng::Object* sender);
    void todayCallback(eng::Object* sender);
    void weekCallback(eng::Object* sender);
    void aheadPlayersCallback(eng::Object* sender);
    void allCallback(eng::Object* sender);
    void loginCallback(eng::Object* sender);
    void syncCallback(eng::Object* sender);
    void submitCallback(eng::Object* sender);
    void backupCallback(eng::Object* sender);
    void restoreCallback(eng::Object* sender);
    void closeCallback(eng::Object* sender);

    // --- notifications ---
    void requestResponse(eng::Object* envelope);
    void userloggedin(eng::Object* text);
    void enabledisbalelead(eng::Object* text);

    // --- edit boxes ---
    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override;

    // --- the list table ---
    long numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, long idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    // --- building blocks ---
    // A nine-slice picture stretched to w x h with its top-left at (x, y).
    eng::Node* addScaleGraphics(float x, float y, float w, float h, const char* image, eng::Node* layer);
    // A 570 x 103 edit box centred at (x, y) in engine coordinates.
    eng::EditBox* addEditControl(float x, float y, const char* placeholder, float fontSize, int maxLength);
    // A button with its text; the picture's top-left at (x, y). Goes into `array`.
    eng::MenuItemImage* addLabelButton(float x, float y, Handler handler, const char* text, int tag,
                                       eng::Array* array);
    // The same with the tab pictures.
    eng::MenuItemImage* addLabelButton1(float x, float y, Handler handler, const char* text, int tag,
                                        eng::Array* array);

    bool bQuiet = false;
    std::string scoreText;
    eng::RefPtr<eng::Dictionary> screens;
    int currentScreen = -1;
    int loginAction = -1;  // on "userloggedin": 1 sync, 2 restore, 3 back up, -1 nothing
    eng::RefPtr<eng::Array> scoreList;
    eng::TableView* scoreTable = nullptr;
    eng::Label* listMessage = nullptr;
    eng::Label* rankLabel = nullptr;
    eng::Label* submitMessage = nullptr;
    eng::Label* loginLabel = nullptr;
    eng::Label* lastButtonLabel = nullptr;
    eng::MenuItemImage* postButton = nullptr;
    eng::MenuItemImage* backupButton = nullptr;
    eng::EditBox* nameBox = nullptr;
    eng::EditBox* cityBox = nullptr;
    eng::EditBox* countryBox = nullptr;
    eng::MenuItemImage* selectedTab = nullptr;
    eng::MenuItemImage* tabs[5] = {};
    // Each list keeps the rows it was given, so a tab shown again shows its
    // own; scoreList is the rows of the list built last.
    eng::TableView* listTables[5] = {};
    eng::RefPtr<eng::Array> listRows[5];

    // Texts the scene shows.
    static constexpr const char* loadingText = "Loading info...";
    static constexpr const char* unableToConnectText = "Error! unable to connect";

private:
    bool isLoggedIn() const;
    // Opens the account dialog's login panel over this scene; `rise` moves it up.
    void openLoginPanel(float rise);
    // Hides the submit screen, remembers what to do after the login, opens the panel.
    void loginFirst(int action);
    void syncProfile();
    // A backup of the game data's profile (name, city, country) with `score`.
    void sendProfileBackup(float score, const std::string& record);
    // The rows of the list that `table` shows (null when it is not one of ours).
    eng::Array* rowsOf(const eng::TableView* table) const;
    void showScoreText(const std::string& text);
    void enablePosting(bool enabled);
    void stopObservingReplies();
    eng::Array* screenNodes(int index) const;

    // Reply handlers by command (LeaderboardReplies.cpp).
    void deviceKeyReply(const online::ServiceReply& reply);
    void rankReply(const online::ServiceReply& reply);
    void listReply(const online::ServiceReply& reply);
    void profileReply(const online::ServiceReply& reply);
    void coinsReply(const online::ServiceReply& reply);
    void coinsUpdateReply(const online::ServiceReply& reply);
    void backupReply(const online::ServiceReply& reply);
    void activateReply(const online::ServiceReply& reply);
    void restoreReply(const online::ServiceReply& reply);
    // A post or backup refused because the service does not know the device
    // key (its data was lost): a new key is fetched, so the next try works.
    bool renewRefusedDeviceKey(const online::ServiceReply& reply);
    void askForDeviceKeyOnScreen();

    bool closing_ = false;
    eng::Label* scoreLabel_ = nullptr;
};
