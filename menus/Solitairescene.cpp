/*
 * Builds the main menu scene and carries out its buttons, rank display and back key. init lays out
 * the pictures, restarts the music, registers for the rank notification and adds the banners and
 * the game table. Buttons push other screens or open store pages through the host, with
 * identifiers read from the catalogue at the moment of the tap. The entries of MenuLinks may be
 * empty and are tested before use. While bPopup is set, the store, more-games and back-key
 * handlers do nothing.
 */
#include "menus/Solitairescene.h"

#include "record/gameData.h"
#include "record/gameSound.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "host/Notifications.h"
#include "host/javaInvoke.h"
#include "menus/GameCatalogue.h"
#include "menus/GamesLayer.h"
#include "menus/MenuLinks.h"

namespace {

constexpr float LEADERBOARD_SCALE = 1.3f;
constexpr float BANNER_SCALE = 0.38f;
constexpr float RANK_TEXT_SIZE = 0.57f;        // in text units
constexpr float MORE_GAMES_TEXT_SIZE = 0.4f;

int textSize(float units) { return static_cast<int>(units * GraphicsBase::textUnit()); }

}  // namespace

Optionimage* Optionimage::create(eng::MenuItemImage* item) { return eng::createAutoreleased<Optionimage>(item); }

bool Optionimage::init(eng::MenuItemImage* optionItem) {
    item = optionItem;
    // An Optionimage without a menu item is refused.
    return optionItem != nullptr;
}

eng::Scene* Solitairescene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (Solitairescene* layer = create()) scene->addChild(layer);
    return scene;
}

Solitairescene* Solitairescene::create() { return eng::createAutoreleased<Solitairescene>(); }

bool Solitairescene::init() {
    if (!initBase()) return false;
    bRingBusy = bRingOpen = false;
    optionList = eng::Array::create();
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);

    addGraphics(0, 0, "landscapebg.jpg");
    rankLabel = addLabel(W / 2, 390, "[SUBMIT SCORE]", fontName, textSize(RANK_TEXT_SIZE));
    eng::MenuItemImage* leaderboard = addButton(W / 2 - 150, 215, "leaderbord.png", "leaderbord.png", "leaderbord.png",
                                                [this](eng::Object* sender) { leaderbordaction(sender); });
    leaderboard->setScale(LEADERBOARD_SCALE);
    if (gameData::bAdSupported)
        addButton(W - 170, 10, "moregame.png", "moregame.png", "moregame.png",
                  [this](eng::Object* sender) { moreGamesCallback(sender); });
    eng::MenuItemImage* ringButton =
        addButton(W / 2 - 73, 10, "menuringbutton.png", "menuringbutton.png", "menuringbutton.png",
                  [this](eng::Object* sender) { menuaction(sender); });
    ringButton->setRotation(180);

    // Every menu starts the music from the beginning.
    eng::AudioEngine::getInstance()->stopBackgroundMusic();
    gameSound::playMusic();

    observer = this;
    observedNames->addObject(eng::String::create(notifications::rankupdate));
    // Registered after rankLabel exists, since rankUpdate writes to it, and before the rank is
    // requested, so that an answer arriving at once is not lost.
    eng::NotificationCenter::getInstance()->addObserver(
        this, [this](eng::Object* rank) { rankUpdate(rank); }, notifications::rankupdate);
    if (bFirst) {
        if (MenuLinks::requestPlayerRank) MenuLinks::requestPlayerRank();
    } else {
        // Shows the text kept from an earlier answer instead of asking for the rank again.
        rankLabel->setString(strRank);
    }

    addLabel(100, 45, "Get More Games", fontName, textSize(MORE_GAMES_TEXT_SIZE));
    addBanners();
    addGameTable();
    addButton(22, H - 248, "left.png", "left.png", "left.png", [this](eng::Object* sender) { leftCallback(sender); });
    addButton(W - 93, H - 248, "right.png", "right.png", "right.png",
              [this](eng::Object* sender) { rightCallback(sender); });
    return true;
}

Solitairescene::~Solitairescene() {
    // The table may outlive this layer for the rest of a frame.
    if (gameTable) {
        gameTable->setDelegate(nullptr);
        gameTable->setDataSource(nullptr);
    }
}

void Solitairescene::onEnterTransitionDidFinish() {
    GraphicsBase::onEnterTransitionDidFinish();
    // Cleared only when the menu has fully appeared, so init still finds it set while the first
    // menu is being built.
    bFirst = false;
}

void Solitairescene::addBanners() {
    struct Banner {
        const char* picture;
        void (Solitairescene::*handler)(eng::Object*);
    };
    const Banner tripeaks{"tripeaksbanner.png", &Solitairescene::TriPeaksDownload};
    const Banner pyramid{"pyramidbanner.png", &Solitairescene::solitaireDownload};
    const Banner hearts{"heartsbanner.png", &Solitairescene::HeartsDownload};
    // The low two bits give 0 to 3: 0 puts tripeaks above hearts, 1 tripeaks above pyramid, 2 and
    // 3 pyramid above hearts. The two banners therefore never match, and the last pair comes up
    // for half of the draws.
    const uint32_t draw = eng::arc4random() & 3;
    const Banner upper = draw <= 1 ? tripeaks : pyramid;
    const Banner lower = draw == 1 ? pyramid : hearts;
    for (const auto& [banner, y] : {std::pair{upper, -45.0f}, std::pair{lower, 120.0f}}) {
        // Copied for the lambda, which runs on a tap, after the loop's `banner` has gone.
        const auto handler = banner.handler;
        eng::MenuItemImage* item = addButton(-60, y, banner.picture, banner.picture, banner.picture,
                                             [this, handler](eng::Object* sender) { (this->*handler)(sender); });
        item->setScale(BANNER_SCALE);
    }
}

// --- buttons ---

void Solitairescene::leaderbordaction(eng::Object*) {
    // Tested before the sound, so an unset link leaves the tap silent.
    if (!MenuLinks::leaderboardScene) return;
    buttonPressed();
    if (eng::Scene* board = MenuLinks::leaderboardScene()) eng::Director::getInstance()->pushScene(board);
}

void Solitairescene::moreGamesCallback(eng::Object*) {
    if (bPopup) return;
    buttonPressed();
    // Must come before scene(), which builds the screen at once in the form this flag selects.
    GamesLayer::bExitAd = false;
    eng::Director::getInstance()->pushScene(GamesLayer::scene());
}

void Solitairescene::TriPeaksDownload(eng::Object*) {
    if (bPopup) return;
    // A catalogue that cannot be read gives an empty identifier, and openStorePage then does
    // nothing.
    openStorePage(loadGameCatalogue().tripeaksPackageId);
}

void Solitairescene::HeartsDownload(eng::Object*) {
    if (bPopup) return;
    openStorePage(loadGameCatalogue().heartsPackageId);
}

void Solitairescene::solitaireDownload(eng::Object*) {
    if (bPopup) return;
    openStorePage(loadGameCatalogue().pyramidPackageId);
}

void Solitairescene::openStorePage(const std::string& packageId) {
    if (packageId.empty()) return;  // not configured: there is no page to open
    buttonPressed();
    javaInvoke::showAppDownload(packageId, gameData::DownloadMarket);
}

void Solitairescene::buttonPressed() { gameSound::playEffect(gameSound::Effect::ButtonPressed); }

// --- rank ---

void Solitairescene::rankUpdate(eng::Object* rank) {
    // The cast gives null both for a null object and for one that is not a String; either way the
    // label keeps its text.
    const auto* text = dynamic_cast<eng::String*>(rank);
    if (!text || text->str().empty()) return;
    // An answer of "12" shows as "MY RANK: 12", and strRank keeps that text for a menu built
    // later.
    strRank = "MY RANK: " + text->str();
    rankLabel->setString(strRank);
}

void Solitairescene::stopObservingRank() {
    eng::NotificationCenter::getInstance()->removeObserver(this, notifications::rankupdate);
}

// --- back key ---

void Solitairescene::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key != eng::KeyCode::BACK || bPopup) return;
    stopObservingRank();
    // There are three ways out. Without ad support the application ends at once. If the
    // catalogue's sibling differs from this package, the exit form of the more-games screen opens.
    // If the two are equal, the host is asked for its exit ad. An unreadable catalogue has an
    // empty sibling, which takes the second way for any non-empty packageID.
    if (!gameData::bAdSupported) {
        eng::Director::getInstance()->end();
    } else if (loadGameCatalogue().siblingPackageId != gameData::packageID) {
        GamesLayer::bExitAd = true;
        eng::Director::getInstance()->pushScene(GamesLayer::scene());
    } else {
        javaInvoke::showExitAd();
    }
}
