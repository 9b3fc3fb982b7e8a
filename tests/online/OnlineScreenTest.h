#pragma once
// The fixture of the leaderboard and account dialog tests: a headless engine
// with the game's art, fresh game data, a scripted host that records every
// request, and helpers that answer requests as the service would and find and
// tap what a player sees.
#include <functional>
#include <list>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/Engine.h"
#include "engine/widgets/EditBox.h"
#include "host/HostCallbacks.h"
#include "host/Notifications.h"
#include "host/scripted/ScriptedHost.h"
#include "online/LeaderboardScene.h"
#include "online/LoginDialog.h"
#include "record/gameData.h"
#include "tests/support/EngineTest.h"

struct SentRequest {
    std::string command, path, body;
    // A member of the JSON body as text (strings as they are, numbers written out).
    std::string member(const char* name) const {
        rapidjson::Document document;
        document.Parse(body.c_str());
        if (document.HasParseError() || !document.IsObject() || !document.HasMember(name)) return "<missing>";
        const rapidjson::Value& value = document[name];
        if (value.IsString()) return value.GetString();
        if (value.IsInt()) return std::to_string(value.GetInt());
        if (value.IsNumber()) return std::to_string(value.GetDouble());
        return "<other>";
    }
};

class OnlineScreenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gameData::resetForTests();
        host = &host::installScriptedHost();
        eng::FileUtils::getInstance()->setSearchPaths({"ads1", "gfx", "fonts"});
        LeaderboardScene::UIType = 0;
    }
    void TearDown() override {
        EngineTest::TearDown();
        host::installHost(nullptr);
        gameData::resetForTests();
        LeaderboardScene::UIType = 0;
    }

    // The full leaderboard pushed over a plain scene, as the menu does it.
    LeaderboardScene* openBoard() {
        eng::Director* director = eng::Director::getInstance();
        director->runWithScene(eng::Scene::create());
        advance(0.02);
        LeaderboardScene::UIType = 0;
        eng::Scene* scene = LeaderboardScene::scene();
        director->pushScene(scene);
        advance(0.02);
        return dynamic_cast<LeaderboardScene*>(scene->getChildren().front());
    }

    // A reply of the service to `command`, delivered as the host does.
    void reply(const std::string& command, const std::string& body) {
        host::onHTTPResponse(command, body);
        advance(0.02);
    }

    // The requests sent since the last call.
    std::vector<SentRequest> sent() {
        std::vector<SentRequest> requests;
        for (const host::RecordedCall& call : host->takeCalls()) {
            if (call.method != "ExecuteRequest" || call.arguments.size() != 3) continue;
            requests.push_back({std::get<std::string>(call.arguments[2]), std::get<std::string>(call.arguments[0]),
                                std::get<std::string>(call.arguments[1])});
        }
        return requests;
    }
    std::vector<std::string> sentCommands() {
        std::vector<std::string> commands;
        for (const SentRequest& request : sent()) commands.push_back(request.command);
        return commands;
    }

    static void visit(eng::Node* node, const std::function<void(eng::Node*)>& each) {
        each(node);
        for (eng::Node* child : node->getChildren()) visit(child, each);
    }
    static eng::Node* root() { return eng::Director::getInstance()->getRunningScene(); }

    // The last box of that name on the screen (the one on top).
    static eng::EditBox* box(const std::string& name) {
        eng::EditBox* found = nullptr;
        visit(root(), [&](eng::Node* node) {
            auto* candidate = dynamic_cast<eng::EditBox*>(node);
            if (candidate && candidate->getName() == name && candidate->isVisibleInTree()) found = candidate;
        });
        return found;
    }
    // The last visible label showing `text` (buttons carry their text in one).
    static eng::Label* label(const std::string& text) {
        eng::Label* found = nullptr;
        visit(root(), [&](eng::Node* node) {
            auto* candidate = dynamic_cast<eng::Label*>(node);
            if (candidate && candidate->getString() == text && candidate->isVisibleInTree()) found = candidate;
        });
        return found;
    }
    template <class T>
    static std::vector<T*> all() {
        std::vector<T*> found;
        visit(root(), [&](eng::Node* node) {
            if (auto* candidate = dynamic_cast<T*>(node)) found.push_back(candidate);
        });
        return found;
    }

    void tapNode(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Size size = node->getContentSize();
        const eng::Vec2 centre = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        tapAt(centre.x, 800 - centre.y);
        advance(0.02);
    }
    // Taps the button whose text is `text`.
    void tapButton(const std::string& text) {
        eng::Label* found = label(text);
        ASSERT_NE(found, nullptr) << "no button " << text;
        tapNode(found);
    }
    // Taps a box and types into it, as a player does.
    void typeInto(const std::string& name, const std::string& text) {
        eng::EditBox* found = box(name);
        ASSERT_NE(found, nullptr) << "no box " << name;
        tapNode(found);
        ASSERT_TRUE(found->isEditing()) << name;
        found->insertText(text);
    }

    // Every notification of `name` posted from now on, by its text.
    std::vector<std::string>& record(const char* name) {
        recorded_.emplace_back();
        std::vector<std::string>* texts = &recorded_.back();
        eng::NotificationCenter::getInstance()->addObserver(
            texts,
            [texts](eng::Object* object) {
                const auto* text = dynamic_cast<eng::String*>(object);
                texts->push_back(text ? text->str() : "<none>");
            },
            name);
        return *texts;
    }

    host::ScriptedHost* host = nullptr;

private:
    std::list<std::vector<std::string>> recorded_;
};
