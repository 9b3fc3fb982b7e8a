#pragma once
// The fixture of the start-up, menu and promotion screen tests: a headless
// engine with the game's search paths and generated art, a scripted host whose
// answers each test sets, fresh game data and the menu's process-wide values
// as at start.
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/SplashScene.h"
#include "record/gameData.h"
#include "host/Host.h"
#include "host/scripted/ScriptedHost.h"
#include "tests/support/EngineTest.h"
#include "menus/GamesLayer.h"
#include "menus/MenuLinks.h"
#include "menus/Solitairescene.h"

class HostedScreenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = &host::installScriptedHost();
        resetProcessValues();
        AppDelegate::installSearchPaths("");
    }

    void TearDown() override {
        EngineTest::TearDown();
        host::installHost(nullptr);
        resetProcessValues();
    }

    static void resetProcessValues() {
        gameData::resetForTests();
        gameData::bAdSupported = true;
        Solitairescene::bFirst = true;
        Solitairescene::strRank = "My Rank: ";
        GamesLayer::bExitAd = false;
        MenuLinks::helpScene = nullptr;
        MenuLinks::leaderboardScene = nullptr;
        MenuLinks::requestPlayerRank = nullptr;
        SplashScene::releaseLeaderboard();
    }

    // The first layer of the running scene (of the incoming scene during a transition), as T.
    template <class T>
    T* runningLayer() const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) scene = transition->getInScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }

    // Taps the middle of a node as it is on the screen.
    void tapNode(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        const eng::Vec2 centre = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        tapAt(centre.x, eng::Director::getInstance()->getVisibleSize().height - centre.y);
    }

    // The button of `screen` (in one of its own menus) that shows `picture`.
    static eng::MenuItemImage* buttonShowing(const eng::Node* screen, const std::string& picture) {
        for (const eng::Node* child : screen->getChildren()) {
            if (!dynamic_cast<const eng::Menu*>(child)) continue;
            for (eng::Node* item : child->getChildren()) {
                auto* button = dynamic_cast<eng::MenuItemImage*>(item);
                if (button && button->getNormalImage()->getTextureName() == picture) return button;
            }
        }
        return nullptr;
    }

    std::vector<std::string> calledMethods() const {
        std::vector<std::string> methods;
        for (const host::RecordedCall& call : host->calls()) methods.push_back(call.method);
        return methods;
    }

    host::ScriptedHost* host = nullptr;
};
