// Every table with the solver says the verdict the solver gives its deal, and
// solitaire-solve's deal of a seed is the deal that table shows.
#include <gtest/gtest.h>

#include "app/SceneCatalog.h"
#include "cards/table/SolvableTable.h"
#include "cards/table/SolverPlay.h"
#include "engine/Engine.h"
#include "host/scripted/ScriptedHost.h"
#include "menus/SolvableGames.h"
#include "record/gameData.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/table/SolverBounds.h"

namespace {

// Deals each game from a fixed seed, lets the running table work out its verdict, and solves the
// same deal directly to compare the two. The table's snapshot is the link: it hands the deal to
// the solver in the form that the game's rules and traits read. The label is then awaited by
// running the engine on, and its text must match the direct answer. Every round ends with a reset
// of the director, so no scene carries over to the next game.
class SolverTablesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gameData::resetForTests();
        eng::FileUtils::getInstance()->setSearchPaths({"gfx", "fonts"});
        host::installScriptedHost();
    }
    // The engine goes first, so the scripted host is still installed while the engine is torn
    // down.
    void TearDown() override {
        EngineTest::TearDown();
        host::installHost(nullptr);
    }

    // As a member it exists from before SetUp until after TearDown, so both the table's solving
    // and the direct call fall within its lifetime.
    PositionBoundedSolving bounds;
};

TEST_F(SolverTablesTest, EachTableShowsTheVerdictOfItsDeal) {
    for (const char* name : {"klondike", "freecell", "spider", "pyramid", "tripeaks"}) {
        SCOPED_TRACE(name);
        // Seeding again in each round makes a deal independent of the games before it in the list.
        // It must come before the scene is made.
        eng::random::seed(3);
        eng::Scene* scene = createSceneByName(name);
        ASSERT_NE(scene, nullptr);
        eng::Director::getInstance()->runWithScene(scene);
        advance(1.0 / 60);
        const SolvableTable* table = nullptr;
        // The table is looked for among the scene's direct children only.
        for (eng::Node* child : scene->getChildren()) {
            if (auto* found = dynamic_cast<const SolvableTable*>(child)) table = found;
        }
        ASSERT_NE(table, nullptr);
        const SolvableGame* game = findSolvableGame(name);
        ASSERT_NE(game, nullptr);
        const solver::Answer answer =
            solver::solve(*game->rules(), *game->traits(), table->snapshot(), SolverPlay::verdictLimits);
        // The choice of text below has just two outcomes, and Unknown would pass for a deal that
        // cannot be won.
        ASSERT_NE(answer.verdict, solver::Verdict::Unknown) << "a deal the solver decides";
        const auto* line = dynamic_cast<eng::Label*>(scenequery::findByName(scene, "verdict"));
        ASSERT_NE(line, nullptr);
        // The verdict arrives some time after the deal, and the label is empty until then.
        advanceUntil([line] { return !line->getString().empty(); });
        const char* expected =
            answer.verdict == solver::Verdict::Winnable ? SolverPlay::CAN_BE_WON : SolverPlay::CANNOT_BE_WON;
        EXPECT_EQ(line->getString(), expected);
        eng::Director::getInstance()->reset();
    }
}

}  // namespace
