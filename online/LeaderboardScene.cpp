/*
 * Sets the leaderboard up, sends its requests and runs the account buttons. A request returns
 * nothing to its caller: the answer arrives later as an httpresponse notification and goes to
 * requestResponse, which the screenless entry points subscribe to themselves. Login state, device
 * key and profile live in the shared game data, not in the scene. While bPopup is set the buttons
 * do nothing, and loginAction carries the step a player wanted across the login until userloggedin
 * resumes it.
 */
#include "online/LeaderboardScene.h"

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "host/Notifications.h"
#include "host/javaInvoke.h"
#include "online/LoginDialog.h"
#include "online/OnlineControls.h"
#include "online/ServiceRequests.h"
#include "online/ServiceSettings.h"
#include "record/gameData.h"

namespace {

// The login panel is 574 x 720; it is placed by half of that.
constexpr int kPanelHalfWidth = 287, kPanelHalfHeight = 360;
// The login button's panel sits this much higher than the others.
constexpr float kLoginPanelRise = 30;
// What the screenless object's rank request asks for.
constexpr const char* kAllTimeReport = "all";
constexpr int kHighScoresFirst = 0;
constexpr int kShowAds = 1;

}  // namespace

const std::string& LeaderboardScene::modulus() { return online::serviceSettings().modulus; }

const std::string& LeaderboardScene::delement() { return online::serviceSettings().delement; }

// If the layer cannot be created the caller still gets a scene, just an empty one.
eng::Scene* LeaderboardScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (LeaderboardScene* layer = create()) scene->addChild(layer);
    return scene;
}

LeaderboardScene* LeaderboardScene::create() { return eng::createAutoreleased<LeaderboardScene>(); }

bool LeaderboardScene::init() {
    if (!initBase()) return false;
    listMessage = rankLabel = submitMessage = loginLabel = lastButtonLabel = nullptr;
    bQuiet = false;
    loginAction = -1;
    scoreList = eng::Array::create();
    // UIType is static and read here, so it has to be set before create() is called.
    if (UIType == 0) getBackGroundLayer(true, std::to_string(gameData::getData()->score));
    return true;
}

LeaderboardScene::~LeaderboardScene() {
    // A table may outlive this layer for the rest of a frame.
    for (eng::TableView* table : listTables) {
        if (!table) continue;
        // Without this, a table that is still alive would call back into a destroyed layer.
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

// The test of screens keeps a screenless object from reacting to the key and popping a scene that
// is not its own.
void LeaderboardScene::onKeyReleased(eng::KeyCode key, eng::Event*) {
    // The back key leaves the leaderboard as its Close button does.
    if (key == eng::KeyCode::BACK && screens && !bPopup) closeCallback(this);
}

// The stored player id is the whole login state; loginCallback logs out by clearing it.
bool LeaderboardScene::isLoggedIn() const { return !gameData::getData()->pid.empty(); }

// --- the service ---

void LeaderboardScene::getUniqueKey() {
    if (!gameData::getData()->devid.empty()) return;
    bQuiet = true;
    // Subscribed before the request is sent, so the answer cannot be missed.
    online::observe(*this, notifications::httpresponse, [this](eng::Object* reply) { requestResponse(reply); });
    getDevKey(gameData::gameName);
}

// Does not subscribe to replies: a caller that wants the key must be observing already, as
// getUniqueKey arranges.
void LeaderboardScene::getDevKey(const std::string& game) {
    bQuiet = true;
    online::sendGetDeviceKey(game);
}

void LeaderboardScene::askForDeviceKeyOnScreen() {
    // The screens ask without going quiet: they keep hearing the replies, and
    // the post and backup buttons come back as soon as the key is there.
    online::sendGetDeviceKey(gameData::gameName);
}

// The answer goes through rankReply, which posts the rank on and then ends the observing begun
// here.
void LeaderboardScene::getMyLeaderboardRank() {
    bQuiet = true;
    online::observe(*this, notifications::httpresponse, [this](eng::Object* reply) { requestResponse(reply); });
    getMyRank(gameData::gameName, gameData::getData()->devid, kAllTimeReport, kHighScoresFirst);
}

void LeaderboardScene::getMyRank(const std::string& game, const std::string& deviceKey, const std::string& report,
                                 int asc) {
    online::sendGetMyRank(game, deviceKey, report, asc);
}

void LeaderboardScene::getTopScorer(const std::string& game, int count, int asc, const std::string& report,
                                    const std::string& deviceKey, int cat) {
    online::sendGetTopScores(game, count, asc, report, deviceKey, cat);
}

void LeaderboardScene::postScore(const std::string& game, const std::string& deviceKey, float score, int ahead) {
    online::sendPostScore(game, deviceKey, score, ahead);
}

void LeaderboardScene::stopObservingReplies() {
    online::stopObserving(*this, notifications::httpresponse);
    online::stopObserving(*this, notifications::enabledisbalelead);
}

// --- account buttons ---

void LeaderboardScene::openLoginPanel(float rise) {
    if (bPopup) return;  // a panel is open already
    LoginDialog* panel = LoginDialog::create();
    if (!panel) return;
    panel->getLoginLayer(true);
    // Set only once a panel exists; set earlier, a failed create would leave the buttons blocked
    // with nothing to close.
    bPopup = true;
    panel->popupParent = this;
    // Half the screen minus half the panel centres it: on a screen 1080 wide, x is 540 - 287 =
    // 253, which leaves 253 free on either side of the 574.
    panel->setPosition(eng::Vec2(static_cast<float>(screenWidth / 2 - kPanelHalfWidth),
                                 static_cast<float>(screenHeight / 2 - kPanelHalfHeight) + rise));
    addChild(panel, static_cast<int>(getChildrenCount()) + 1);
}

// The action is stored before the panel opens, so it is in place whenever the login notification
// comes.
void LeaderboardScene::loginFirst(int action) {
    online::postText(notifications::enabledisbalelead, "0");
    loginAction = action;
    openLoginPanel(0);
}

void LeaderboardScene::loginCallback(eng::Object*) {
    if (bPopup) return;
    gameData* data = gameData::getData();
    if (isLoggedIn()) {
        // Logging out drops only the player id; the device key and the score stay.
        data->pid.clear();
        data->save();
        if (loginLabel) loginLabel->setString("Login");
        return;
    }
    online::postText(notifications::enabledisbalelead, "0");
    // Clears an action left from an earlier button, so that a plain login starts no restore or
    // backup.
    loginAction = -1;
    openLoginPanel(kLoginPanelRise);
}

void LeaderboardScene::syncCallback(eng::Object*) {
    if (bPopup) return;
    syncProfile();
}

// Runs twice for a player who is not logged in: first it opens the login with action 1, then
// userloggedin calls it again and the id is there.
void LeaderboardScene::syncProfile() {
    if (isLoggedIn()) {
        LoginDialog::getProfile(gameData::getData()->pid);
        return;
    }
    loginFirst(1);
}

void LeaderboardScene::userloggedin(eng::Object* text) {
    // An object without the login button ignores the notification, pending action included.
    if (!loginLabel) return;
    loginLabel->setString(online::notificationText(text) == "1" ? "Logout" : "Login");
    switch (loginAction) {
        case 1: syncProfile(); break;
        case 2: restoreScore(gameData::gameName, gameData::getData()->pid); break;
        case 3: sendProfileBackup(static_cast<float>(gameData::getData()->score), getBackupData()); break;
        default: break;
    }
}

// The text "1" shows the submit screen's nodes and any other text hides them; nothing happens
// while that screen has no node list.
void LeaderboardScene::enabledisbalelead(eng::Object* text) {
    const bool shown = online::notificationText(text) == "1";
    eng::Array* nodes = screenNodes(submitScreen);
    if (!nodes) return;
    for (std::size_t i = 0; i < nodes->count(); ++i) {
        if (auto* node = dynamic_cast<eng::Node*>(nodes->objectAtIndex(i))) node->setVisible(shown);
    }
}

void LeaderboardScene::closeCallback(eng::Object*) {
    if (bPopup || closing_) return;
    closing_ = true;  // a second tap in the same frame must not pop the menu too
    // Observing ends before the scene is popped, so a late reply does not reach a scene that is on
    // its way out.
    online::stopObserving(*this, notifications::httpresponse);
    online::stopObserving(*this, notifications::userloggedin);
    online::stopObserving(*this, notifications::enabledisbalelead);
    javaInvoke::showAds(kShowAds);
    eng::Director::getInstance()->popScene();
}

void LeaderboardScene::editBoxTextChanged(eng::EditBox* box, const std::string& text) { box->setText(text); }
