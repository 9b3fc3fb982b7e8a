// The shuffle, the seats and their hands, the names, the deal animation and the
// ad after a deal.
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "games/hearts/HeartsLayout.h"
#include "games/hearts/gamescene.h"
#include "host/javaInvoke.h"
#include "record/gameData.h"
#include "record/gameSound.h"

using namespace hearts::layout;

namespace {

constexpr int EXCHANGE_PASSES = 25;
constexpr float DEAL_START_DELAY = 0.3f;
constexpr float AD_DELAY = 0.06f;
// Time from a shown ad until bShowAd is set again.
constexpr float AD_REARM_SECONDS = 30.0f;
constexpr float CHOOSE_LEADER_DELAY = 1.0f;

// Handed to hearts::chooseNameIndices() as a function, so that code takes its random numbers from
// the caller.
uint32_t draw() { return eng::arc4random(); }

}  // namespace

void gamescene::initDeck() {
    cardTable.initDeck(cards::pyramidSuits);
    // makeDeckPictures() uses the same backImage, so the deck and the hidden hands look alike.
    cardTable.setBackPicture(backImage);
}

void gamescene::suffelCards() {
    cardTable.shuffleFirstPass();
    suffleCards1();
}

void gamescene::suffleCards1() { cardTable.exchangePass(EXCHANGE_PASSES, cards::deckSize); }

// Starts a hand. The state of the last one is cleared, the deck is laid out face down, and every
// seat gets its cards in the records at once; the animation that follows only moves pictures.
void gamescene::getgamedata() {
    zCounter = tableZ;  // the last hand's cards have left the table
    suffelCards();
    tricksPlayed = 0;
    // A real suit, not NO_SUIT, so while this value stands movehint() prefers a diamond to point
    // at.
    leadSuit = hearts::DIAMONDS;
    currentPlayer = 0;
    hintPhase = 1;
    hintAimed = 0;
    heartsShown = hintStarted = humanPlayed = false;
    // Whatever the last hand was doing when it ended, this one starts afresh.
    trickComplete = handComplete = exchangeChosen = leaderChosen = false;
    if (hintHand) {
        // Each move of the pointer starts the next one, so hiding it alone would leave it running.
        hintHand->stopAllActions();
        hintHand->setVisible(false);
    }
    selectLabel->setVisible(false);
    trick->removeAllObjects();
    handPositions->removeAllObjects();
    // Without an exchange the hand is ready for play at once; otherwise moveno() sets this after
    // the swap.
    playPhase = exchangeKind == hearts::NO_EXCHANGE;

    // The pictures come first because dealHands() copies each card's sprite into the hand record.
    makeDeckPictures();
    dealHands();
    getname();
    dealPlayer = dealCard = 0;
    scheduleOnce([this](float dt) { Drawcard1(dt); }, DEAL_START_DELAY, DEAL_START_KEY);
}

void gamescene::makeDeckPictures() {
    const float width = static_cast<float>(screenWidth), height = static_cast<float>(screenHeight);
    const std::size_t count = cardTable.dealDeck->count();
    for (std::size_t k = 0; k < count; ++k) {
        // Runs from the last card to the first: with 52 cards, k = 0 takes index 51 and k = 51
        // takes index 0. The last picture made lies 25.5 points further up and left than the
        // first.
        card* c = cardTable.dealDeck->at<card>(count - 1 - k);
        const eng::Vec2 at = deckPicture(static_cast<int>(k), width, height);
        eng::Sprite* picture = addGraphics(at.x, at.y, backImage.c_str());
        if (picture) picture->setScale(cardScale);
        c->sprite = picture;
    }
}

void gamescene::dealHands() {
    players->removeAllObjects();
    for (int seat = 0; seat < hearts::SEATS; ++seat) {
        playerlist* player = playerlist::create();
        player->seat = seat;
        // The player records are new for each hand and only the total is carried over. A seat with
        // no earlier record keeps the total a new one starts with.
        if (const playerlist* before = previousPlayers->at<playerlist>(static_cast<std::size_t>(seat))) {
            player->total = before->total;
        }
        // Each seat takes its whole hand in one go, not card by card round the table; the shuffle
        // makes that no less random. If the deck runs out, the hand stays short.
        for (int n = 0; n < hearts::HAND_SIZE; ++n) {
            card* drawn = cardTable.drawCard();
            if (!drawn) break;
            cardDetails* details = cardDetails::create();
            details->value = drawn->value;
            details->deckIndex = drawn->deckIndex;
            details->imageName = drawn->imageName;
            details->sprite = drawn->sprite;
            details->faceUp = false;  // the deck shows backs until the card reaches its hand
            details->selected = false;
            details->pile = player->hand;
            if (!details->sprite) {
                eng::log("hearts", "cardgr null %d", drawn->deckIndex);
            }
            player->hand->addObject(details);
        }
        players->addObject(player);
    }
}

void gamescene::getname() {
    // A negative index means that no names are drawn yet. Later hands skip this, so the opponents
    // keep their names.
    if (nameIndex1 < 0) {
        const std::array<int, 3> drawn = hearts::chooseNameIndices(static_cast<int>(playerNames->count()), draw);
        nameIndex1 = drawn[0];
        nameIndex2 = drawn[1];
        nameIndex3 = drawn[2];
    }
    const int indices[] = {nameIndex1, nameIndex2, nameIndex3};
    for (int seat = 0; seat < hearts::SEATS; ++seat) {
        playerlist* player = seatAt(seat);
        if (!player) continue;
        if (seat == 0) {
            player->name = "You";
            continue;
        }
        // Seat 0 never gets here, so seats 1 to 3 read indices 0 to 2. A name that is not found
        // becomes an empty string.
        const eng::String* name = playerNames->at<eng::String>(static_cast<std::size_t>(indices[seat - 1]));
        player->name = name ? name->str() : std::string();
    }
    setname();
}

void gamescene::setname() {
    const int size = textSize(0.5f);
    for (eng::Object* object : *players) {
        auto* player = static_cast<playerlist*>(object);
        const SeatLabels at = seatLabels(player->seat, static_cast<float>(screenWidth));
        player->nameLabel = addLabel(at.nameX, at.y, player->name.c_str(), "Arial", size);
        player->totalLabel = addLabel(at.totalX, at.y, "", "Arial", size);
        showTotal(player);
    }
    // No seat has the number -1, so all names start out white.
    updateCurrentPlayer(-1);
}

void gamescene::showTotal(playerlist* player) {
    if (!player || !player->totalLabel) return;
    // Large enough for any 32-bit total: "(-2147483648)" is 13 characters, 14 with the closing
    // zero.
    char text[16];
    std::snprintf(text, sizeof text, "(%d)", player->total);
    player->totalLabel->setString(text);
}

// --- the deal animation ---

void gamescene::Drawcard1(float) {
    // The steps run seat by seat, so the human's hand is dealt out completely before seat 1 gets a
    // card.
    std::vector<DealChain::Step> steps;
    for (int seat = 0; seat < hearts::SEATS; ++seat) {
        const playerlist* player = seatAt(seat);
        for (std::size_t i = 0; player && i < player->hand->count(); ++i) {
            steps.push_back({player->hand->at<cardDetails>(i), handPlace(seat, static_cast<int>(i))});
        }
    }
    deal.start(
        *this, std::move(steps),
        [this](cardDetails* details, int index) {
            // The index counts through all steps, which gives the right seat only when hands are
            // full. With 13 cards each, index 27 is seat 2, card 1.
            dealPlayer = index / hearts::HAND_SIZE;
            dealCard = index % hearts::HAND_SIZE;
            if (dealPlayer == 0) cardTable.setCardImage(details);
            else cardTable.setBackImage(details);
            // Each card rises above those dealt before it, so a hand overlaps in dealing order.
            if (details->sprite) details->sprite->setLocalZOrder(++zCounter);
            gameSound::playEffect(gameSound::Effect::CardDealt);
        },
        [this]() { Swapdone1(nullptr); });
}

void gamescene::Swapdone1(eng::Node*) {
    dealPlayer = hearts::SEATS;
    dealCard = 0;
    selectLabel->setVisible(true);
    // With an exchange nothing more is scheduled for the game here: the table waits until
    // selectcards() sees the human's three marked cards. Without one, the choice of the leader
    // follows after a pause.
    if (exchangeKind == hearts::NO_EXCHANGE) {
        selectLabel->setVisible(false);
        scheduleOnce([this](float dt) { chosepersonno(dt); }, CHOOSE_LEADER_DELAY, LEADER_KEY);
    }
    if (!hintStarted && gameData::getData()->gmHint) startHint();
    else if (hintHand) hintHand->setVisible(false);
    scheduleOnce([this](float dt) { showDelayedAd(dt); }, AD_DELAY, AD_KEY);
}

void gamescene::showDelayedAd(float) {
    if (!hearts::adAfterDeal(bFirst, bShowAd)) return;
    javaInvoke::showAd(1);
    // Only a shown ad starts this timer; a deal that passes without one leaves bShowAd alone.
    scheduleOnce([this](float dt) { resetAdShow(dt); }, AD_REARM_SECONDS, AD_REARM_KEY);
}

void gamescene::resetAdShow(float) { bShowAd = true; }
