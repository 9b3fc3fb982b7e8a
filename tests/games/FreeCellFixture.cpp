/*
 * Turns named card layouts into repeatable FreeCell deals, plays them by touch and reads back what
 * happened. A layout becomes a full deal order, then the random values that produce it, and these
 * must be queued before the scene is created. Helpers find a card by name in the piles, work out
 * where it shows on the screen and send touches there. Sounds and host calls are read from
 * recorders that SetUp prepares.
 */
#include "tests/games/FreeCellFixture.h"

#include <set>

#include "cards/CardTable.h"
#include "engine/Engine.h"
#include "engine/platform/HeadlessPlatform.h"
#include "host/Host.h"
#include "record/gameData.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/table/CardNames.h"
#include "tests/support/table/DealFixture.h"

namespace freecelltest {
namespace {

// Both conversions below use this string, so a name turned into an index comes back as the same
// name.
constexpr const char* SUITS = "CHSD";  // the FreeCell suit order
constexpr int SECOND_PASS_DRAWS = 26;
constexpr float COVERED_STRIP = 58;  // from a covered card's centre up to the middle of its visible strip

// The cast is unchecked, so the current platform must be the headless one.
eng::RecordingAudioDevice& audioDevice() {
    return static_cast<eng::HeadlessPlatform&>(eng::Platform::current()).recordingAudio();
}

}  // namespace

int deckIndexOf(const std::string& name) { return cardtest::deckIndexOf(name, SUITS); }

std::string nameOf(int deckIndex) { return cardtest::nameOf(deckIndex, SUITS); }

// Each card may be named once: a second naming would put it in the order twice and leave another
// card out. An empty layout deals the deck indices 0 to 51 in order.
std::vector<uint32_t> randomValuesFor(const Layout& layout) {
    std::set<int> named;
    for (const Names& names : layout) {
        for (const std::string& name : names) named.insert(deckIndexOf(name));
    }
    std::vector<int> unnamed;
    for (int i = 0; i < 52; ++i) {
        if (!named.count(i)) unnamed.push_back(i);
    }
    std::vector<int> dealOrder;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        // Four columns of 7 and four of 6 make the 52 cards.
        const std::size_t cards = i < 4 ? 7 : 6;
        EXPECT_LE(layout[i].size(), cards) << "column " << i << " holds " << cards << " cards";
        // Fillers go in before the named cards because a layout names the top of a column: {"AC"}
        // in column 0 becomes six fillers with the Ace on them.
        for (std::size_t n = layout[i].size(); n < cards && !unnamed.empty(); ++n) {
            dealOrder.push_back(unnamed.front());
            unnamed.erase(unnamed.begin());
        }
        for (const std::string& name : layout[i]) dealOrder.push_back(deckIndexOf(name));
    }
    CardTable shuffled;
    shuffled.initDeck(cards::klondikeSuits);
    return dealtest::randomValuesForDeal(shuffled, SECOND_PASS_DRAWS, 52, dealOrder);
}

void FreeCellTest::SetUp() {
    EngineTest::SetUp();
    gameData::resetForTests();
    eng::FileUtils::getInstance()->setSearchPaths({"gfx", "fonts", ""});
    scriptedHost = &host::installScriptedHost();
    // The recorder belongs to the platform, so calls made before this point would otherwise show
    // up in the first effectsPlayed().
    audioDevice().clearCalls();
}

void FreeCellTest::TearDown() {
    // From here on tableNode() returns null while the base class tears the engine down.
    table = nullptr;
    EngineTest::TearDown();
    host::installHost(nullptr);
    gameData::resetForTests();
}

FreecelGameScene* FreeCellTest::startTable(const Layout& layout) {
    eng::random::queue(randomValuesFor(layout));
    table = FreecelGameScene::create();
    if (!table) {
        ADD_FAILURE() << "the table could not be made";
        return nullptr;
    }
    runScene(table);
    // Values left over would mean the deal drew fewer than planned, and they would steer later
    // draws.
    EXPECT_EQ(eng::random::queuedCount(), 0u);
    return table;
}

// The result may be null, yet tap() and drag() read straight through it, so pass them only cards
// that lie on a pile.
cardDetails* FreeCellTest::find(const std::string& name) const {
    const int index = deckIndexOf(name);
    for (eng::Array* group : {table->tableau.get(), table->freeCells.get(), table->foundations.get()}) {
        for (eng::Object* object : *group) {
            auto* pile = static_cast<eng::Array*>(object);
            // Element 0 is the pile's base record, not a card.
            for (std::size_t i = 1; i < pile->count(); ++i) {
                if (pile->at<cardDetails>(i)->deckIndex == index) return pile->at<cardDetails>(i);
            }
        }
    }
    return nullptr;
}

Names FreeCellTest::cardsOf(eng::Array* pile) {
    Names names;
    for (std::size_t i = 1; i < pile->count(); ++i) names.push_back(nameOf(pile->at<cardDetails>(i)->deckIndex));
    return names;
}

int FreeCellTest::foundationCards() const {
    std::size_t cards = 0;
    // Relies on the base record being there: an empty array would wrap the unsigned subtraction.
    for (int k = 0; k < 4; ++k) cards += foundation(k)->count() - 1;
    return static_cast<int>(cards);
}

eng::Vec2 FreeCellTest::pointOf(const cardDetails* element) const {
    const eng::Vec2 world = table->cardLayer->convertToWorldSpace(element->sprite->getPosition());
    const float height = eng::Director::getInstance()->getWinSize().height;
    // World y grows upward and touch y downward: with a height of 800, world y 500 becomes 300.
    eng::Vec2 point(world.x, height - world.y);
    // Going up on the screen lowers y, and the strip is scaled with the layer. A base record with
    // cards on it counts as covered too.
    if (element->pile && element->pile->last<cardDetails>() != element) point.y -= COVERED_STRIP * table->layerScale;
    return point;
}

void FreeCellTest::tap(const cardDetails* element) {
    const eng::Vec2 at = pointOf(element);
    tapAt(at.x, at.y);
}

void FreeCellTest::drag(const cardDetails* from, const cardDetails* onto) { dragTo(from, pointOf(onto)); }

void FreeCellTest::dragTo(const cardDetails* from, const eng::Vec2& end) {
    // Taken before the touch begins, since the card may move with the finger.
    const eng::Vec2 start = pointOf(from);
    touchBegan(start.x, start.y);
    // From (100, 100) to (500, 300) the moves go through (200, 150), (300, 200) and (400, 250) and
    // finish on the end point, where the finger lifts.
    for (int step = 1; step <= 4; ++step) {
        const eng::Vec2 at = start + (end - start) * (static_cast<float>(step) / 4);
        touchMoved(at.x, at.y);
    }
    touchEnded(end.x, end.y);
}

Names FreeCellTest::effectsPlayed() {
    Names files;
    for (const eng::RecordingAudioDevice::Call& call : audioDevice().calls()) {
        if (call.what != "playEffect") continue;
        const std::size_t slash = call.path.find_last_of('/');
        files.push_back(slash == std::string::npos ? call.path : call.path.substr(slash + 1));
    }
    // Drops the other recorded calls as well, so a test can call this just to start afresh.
    audioDevice().clearCalls();
    return files;
}

Names FreeCellTest::hostCalls(const std::string& method) const {
    Names found;
    for (const host::RecordedCall& call : scriptedHost->calls()) {
        if (call.method != method) continue;
        std::string arguments;
        // Each argument is followed by a space, the last one too, and a call without arguments
        // still adds an empty entry. The record is not cleared here.
        for (const host::Value& value : call.arguments) arguments += host::describe(value) + " ";
        found.push_back(arguments);
    }
    return found;
}

}  // namespace freecelltest
