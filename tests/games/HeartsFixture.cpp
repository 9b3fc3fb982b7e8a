/*
 * Sets up a Hearts table whose hands are known in advance, and gives tests ways to play it and
 * read it. A deal given by card names is turned into the random numbers that make the shuffle
 * produce it; these are queued before the table draws them, and the queue must be empty
 * afterwards. startTable has to come first, since nextHand and the reading helpers work on the
 * table it stores. Sounds and host calls are read from recordings that are emptied by reading
 * them.
 */
#include "tests/games/HeartsFixture.h"

#include <set>

#include "engine/Engine.h"
#include "engine/platform/HeadlessPlatform.h"
#include "host/Host.h"
#include "record/gameData.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/table/CardNames.h"
#include "tests/support/table/DealFixture.h"

namespace heartstest {
namespace {

constexpr const char* SUITS = "SHCD";           // Hearts' suit order
// This has to equal the number of draws the two shuffle passes make, or the queue would run short
// or keep values back.
constexpr std::size_t SHUFFLE_DRAWS = 50 + 25;  // the first pass, then the exchanges
// These are drawn only when a table is first made, after the shuffle's values; nextHand queues
// none.
const std::vector<uint32_t> FIRST_NAMES = {0, 1, 2};

eng::RecordingAudioDevice& audioDevice() {
    return static_cast<eng::HeadlessPlatform&>(eng::Platform::current()).recordingAudio();
}

}  // namespace

int deckIndexOf(const std::string& name) { return cardtest::deckIndexOf(name, SUITS); }

std::string nameOf(int deckIndex) { return cardtest::nameOf(deckIndex, SUITS); }

// The wanted order is built hand by hand in blocks of 13. A hand with two names is filled up with
// the eleven lowest deck indices that no hand names.
std::vector<uint32_t> randomValuesFor(const Deal& deal) {
    // Names from all hands are gathered before any filling, so a short first hand can't take a
    // card that a later hand asks for.
    std::set<int> named;
    for (const auto& hand : deal) {
        for (const std::string& name : hand) named.insert(deckIndexOf(name));
    }
    std::vector<int> unnamed;
    for (int i = 0; i < 52; ++i) {
        if (!named.count(i)) unnamed.push_back(i);
    }
    std::vector<int> order;
    for (const auto& hand : deal) {
        EXPECT_LE(hand.size(), 13u) << "a hand holds 13 cards";
        for (const std::string& name : hand) order.push_back(deckIndexOf(name));
        for (std::size_t n = hand.size(); n < 13 && !unnamed.empty(); ++n) {
            order.push_back(unnamed.front());
            unnamed.erase(unnamed.begin());
        }
    }
    CardTable deck;
    deck.initDeck(cards::pyramidSuits);
    // The passes given here must be the ones the table runs, in the same order, because the values
    // are worked out for exactly this shuffle.
    return dealtest::randomValuesForDeal(
        deck,
        [](CardTable& shuffled) {
            shuffled.shuffleFirstPass();
            shuffled.exchangePass(25, 52);
        },
        SHUFFLE_DRAWS, order);
}

void HeartsTest::SetUp() {
    EngineTest::SetUp();
    gameData::resetForTests();
    eng::FileUtils::getInstance()->setSearchPaths({"gfx", "fonts"});
    scriptedHost = &host::installScriptedHost();
    // These two flags are static and outlive a table, so they are set both before and after each
    // test.
    gamescene::bFirst = true;
    gamescene::bShowAd = true;
    audioDevice().clearCalls();
}

void HeartsTest::TearDown() {
    table = nullptr;
    EngineTest::TearDown();
    // The scripted host stays in place until the engine is down, so calls made during that step
    // still reach it.
    host::installHost(nullptr);
    gameData::resetForTests();
    gamescene::bFirst = true;
    gamescene::bShowAd = true;
}

gamescene* HeartsTest::startTable(const Deal& deal, bool pointer) {
    gameData::getData()->gmHint = pointer;
    std::vector<uint32_t> values = randomValuesFor(deal);
    values.insert(values.end(), FIRST_NAMES.begin(), FIRST_NAMES.end());
    // The values must be queued before create, and they are checked only once the scene runs, so
    // draws in either step are covered.
    eng::random::queue(values);
    table = gamescene::create();
    if (!table) {
        ADD_FAILURE() << "the table could not be made";
        return nullptr;
    }
    runScene(table);
    EXPECT_EQ(eng::random::queuedCount(), 0u);
    return table;
}

void HeartsTest::nextHand(const Deal& deal, int kind) {
    table->exchangeKind = kind;
    table->ScheduleGameRestart();  // nothing of the last hand draws a number after this
    eng::random::queue(randomValuesFor(deal));
    // This is long enough for the scheduled restart to shuffle; the queue is checked before the
    // wait for the cards to be dealt.
    advance(0.65);
    EXPECT_EQ(eng::random::queuedCount(), 0u);
    waitForDeal();
}

cardDetails* HeartsTest::handCard(int seatIndex, int position) const {
    const playerlist* player = seat(seatIndex);
    return player ? player->hand->at<cardDetails>(static_cast<std::size_t>(position)) : nullptr;
}

std::vector<std::string> HeartsTest::handNames(int seatIndex) const {
    std::vector<std::string> names;
    if (const playerlist* player = seat(seatIndex)) {
        for (eng::Object* object : *player->hand) names.push_back(nameOf(static_cast<cardDetails*>(object)->deckIndex));
    }
    return names;
}

// Gives -1 when the hand lacks the card. Check for that before passing the result to handCard,
// which casts the position to an unsigned index.
int HeartsTest::positionOf(int seatIndex, const std::string& name) const {
    const std::vector<std::string> names = handNames(seatIndex);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// Each entry is the seat, a colon and the card, so "2:QS" is the Queen of Spades played by seat 2.
std::vector<std::string> HeartsTest::trickNames() const {
    std::vector<std::string> names;
    for (const hearts::Played& played : table->trickNow()) {
        names.push_back(std::to_string(played.seat) + ":" + nameOf(played.card));
    }
    return names;
}

eng::Vec2 HeartsTest::pointOf(const cardDetails* details) const {
    const eng::Vec2 world = table->convertToWorldSpace(details->sprite->getPosition());
    const float height = eng::Director::getInstance()->getWinSize().height;
    // The centre of a card of the human's hand is under no other card: the next
    // one covers it from 14 points right of the centre on.
    return {world.x, height - world.y};
}

void HeartsTest::tapHumanCard(int position) {
    const cardDetails* details = handCard(0, position);
    ASSERT_NE(details, nullptr) << "no card at " << position;
    const eng::Vec2 at = pointOf(details);
    tapAt(at.x, at.y);
}

std::string HeartsTest::bubbleText() const { return table->messageBubble ? table->messageBubble->getString() : ""; }

std::vector<std::string> HeartsTest::takeEffects() {
    std::vector<std::string> effects;
    // Only the file name after the last slash is kept. Other recorded audio calls are skipped here
    // and lost when the record is cleared.
    for (const auto& call : audioDevice().calls()) {
        if (call.what != "playEffect") continue;
        const std::size_t slash = call.path.find_last_of('/');
        effects.push_back(slash == std::string::npos ? call.path : call.path.substr(slash + 1));
    }
    audioDevice().clearCalls();
    return effects;
}

int HeartsTest::storedInt(const char* key) const {
    // The unusual default lets a test tell a key that was never stored from a stored zero.
    return eng::KeyValueStore::getInstance()->getIntegerForKey(key, -99999);
}

int HeartsTest::takeAdRequests() {
    int requests = 0;
    // Taking the calls empties the whole record, so host calls of other kinds can't be read after
    // this.
    for (const host::RecordedCall& call : scriptedHost->takeCalls()) requests += call.method == "showFSAds" ? 1 : 0;
    return requests;
}

}  // namespace heartstest
