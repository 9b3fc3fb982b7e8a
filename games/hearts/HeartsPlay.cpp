// The play of tricks: who leads, the human's touch, the computer players'
// leads and follows, a card put into the trick, and a trick cleared.
#include <cmath>
#include <string>

#include "engine/base/Random.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "games/hearts/HeartsLayout.h"
#include "games/hearts/Rectcard.h"
#include "games/hearts/gamescene.h"
#include "record/gameData.h"
#include "record/gameSound.h"

using namespace hearts::layout;

namespace {

// Shorter than both pauses below, so a played card has landed before the trick is scored or the
// computers answer.
constexpr float TRICK_FLIGHT = 0.3f;
constexpr float TRICK_PAUSE = 1.0f;     // four cards on the table before the trick is scored
constexpr float COMPUTER_PAUSE = 0.7f;  // before the computers play on, or lead after a trick
constexpr float CLEAR_FLIGHT = 0.3f;
constexpr float BUBBLE_RISE = 100;

// A card is under the finger within its drawn size, strictly.
bool underFinger(const cardDetails* details, const eng::Vec2& at, float scale) {
    // Without a card or a picture there is no area to touch, so the answer is no.
    if (!details || !details->sprite) return false;
    const eng::Size size = details->sprite->getContentSize();
    const eng::Vec2 centre = details->sprite->getPosition();
    // The content size is unscaled, hence the factor: a picture 100 wide at scale 0.5 is hit less
    // than 25 from its centre, and a touch at exactly 25 misses.
    return std::abs(at.x - centre.x) < size.width * scale / 2 && std::abs(at.y - centre.y) < size.height * scale / 2;
}

}  // namespace

// Stores the place under the hand position written as text, the key by which movecardcenter looks
// it up.
void gamescene::saveHandPosition(playerlist* player, int position) {
    const cardDetails* details = player->hand->at<cardDetails>(static_cast<std::size_t>(position));
    if (!details) return;
    Rectcard* place = Rectcard::create();
    if (details->sprite) {
        place->x = details->sprite->getPositionX();
        place->y = details->sprite->getPositionY();
    }
    handPositions->setObject(place, std::to_string(position));
}

// Runs from the end of the hand down to `from`, the card about to be played. Playing position 4 of
// 7 cards saves 6, 5 and 4, after which cards 5 and 6 move to the places of 4 and 5. The place of
// the played card itself is needed, as the next card moves into it.
void gamescene::saveHandPositions(playerlist* player, int from) {
    for (int i = static_cast<int>(player->hand->count()) - 1; i >= from && i >= 0; --i) saveHandPosition(player, i);
}

// --- the first leader ---

void gamescene::chosepersonno(float) {
    // handOf gives an empty hand for a missing seat, so an incomplete table finds no leader and
    // the method returns without setting anything.
    hearts::Hands hands;
    for (int seat = 0; seat < hearts::SEATS; ++seat) hands[static_cast<std::size_t>(seat)] = handOf(seatAt(seat));
    const int leader = hearts::firstLeader(hands);
    if (leader < 0) return;
    currentPlayer = leader;
    // Only a starting value: mayPlay does not read the suit while the trick is empty, and
    // movecardcenter sets it from the first card played.
    leadSuit = hearts::DIAMONDS;
    updateCurrentPlayer(leader);
    leaderChosen = true;
    // Seat 0 leads by touch, which onTouchesBegan accepts once leaderChosen is set.
    if (leader != 0) inteligencepart1(leader);
}

// --- the human ---

bool gamescene::isValidCard(playerlist* player, cardDetails* details) const {
    // Checks the suit rule only. Between tricks leadSuit is NO_SUIT, which no card has, so each
    // card passes; the limits on the first lead are in hearts::mayPlay.
    return details && hearts::isValidCard(handOf(player), details->deckIndex, leadSuit);
}

// Serves two phases with the first touch alone: before play it marks cards for the exchange,
// during play it puts a card into the trick. Touches are dropped while a dialog is open or a
// restart is waiting.
void gamescene::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (touches.empty() || bPopup || restartPending) return;
    const eng::Vec2 at = convertToNodeSpace(touches.front()->getLocation());
    playerlist* human = seatAt(0);
    if (!human) return;

    if (!playPhase) {
        // Choosing the exchange: a touch marks or unmarks one of the human's cards.
        const bool dealing = isScheduled(DEAL_START_KEY) || deal.running();
        if (exchangeChosen || dealing) return;
        // Searched from the end of the hand, so where two cards overlap the later one takes the
        // touch.
        for (int i = static_cast<int>(human->hand->count()) - 1; i >= 0; --i) {
            cardDetails* details = human->hand->at<cardDetails>(static_cast<std::size_t>(i));
            if (!underFinger(details, at, cardScale)) continue;
            // Switched before selectcards, which is handed the new state.
            details->selected = !details->selected;
            gameSound::playEffect(gameSound::Effect::CardPlaced);
            selectcards(details, human, details->selected, i);
            return;
        }
        return;
    }

    // One card per trick: humanPlayed stays set until clearlist, so a second touch while the
    // computers are still to answer does nothing.
    if (exchangeChosen || humanPlayed || currentPlayer != 0 || !leaderChosen || trickComplete) return;
    handPositions->removeAllObjects();
    const hearts::Hand hand = handOf(human);
    const hearts::Trick played = trickNow();
    bool onACard = false;
    for (int i = static_cast<int>(human->hand->count()) - 1; i >= 0; --i) {
        cardDetails* details = human->hand->at<cardDetails>(static_cast<std::size_t>(i));
        // Saved while searching: when the card at i is hit, the places from i to the end are
        // known, which is what movecardcenter needs to close the gap.
        saveHandPosition(human, i);
        if (!underFinger(details, at, cardScale)) continue;
        onACard = true;
        // An unplayable card does not end the search, so a playable card lying under it at the
        // same point can still be chosen.
        if (!hearts::mayPlay(hand, details->deckIndex, played, leadSuit, tricksPlayed)) continue;
        movecardcenter(human, details, i);
        humanPlayed = true;
        selectLabel->setVisible(false);
        return;
    }
    // A touch beside the cards is ignored in silence; the message is for a touch on cards of which
    // none may be played.
    if (!onACard) return;
    gameSound::playEffect(gameSound::Effect::InvalidMove);
    const float width = static_cast<float>(screenWidth);
    if (eng::Label* bubble = showMessageBubble(width / 2, static_cast<float>(2 * screenHeight / 3), "Play a valid card",
                                               textSize(0.8f), BUBBLE_RISE)) {
        // Takes the next number from the counter that played cards use, so the bubble is drawn
        // over the cards played before it.
        bubble->setLocalZOrder(++zCounter);
    }
}

// --- the computer players ---

void gamescene::inteligencepart1(int seat) {
    // Leads a trick for a computer seat, then lets the seats after it follow. Places saved for an
    // earlier card would be wrong for this hand, so they are dropped first.
    handPositions->removeAllObjects();
    playerlist* player = seatAt(seat);
    if (!player || player->hand->empty()) return;
    const bool firstTrick = tricksPlayed == 0 && trick->empty();
    const hearts::Lead lead = hearts::computerLead(handOf(player), firstTrick, [] { return eng::arc4random(); });
    if (lead.position < 0) return;
    // Set for the first trick only; later leads leave it to movecardcenter, which takes the suit
    // from the card.
    if (lead.drawnSuit != hearts::NO_SUIT) leadSuit = lead.drawnSuit;
    saveHandPositions(player, lead.position);
    movecardcenter(player, player->hand->at<cardDetails>(static_cast<std::size_t>(lead.position)), lead.position);
    // movecardcenter has already moved currentPlayer on. If seat 2 led, this starts with seat 3;
    // if seat 3 led, it is 0 and the call returns to wait for the human.
    inteligencepart(currentPlayer);
}

// Plays the computer seats from `seat` up to 3 in one call and stops short of the human.
void gamescene::inteligencepart(int seat) {
    if (seat == 0) return;  // the human's turn
    for (int next = seat; next < hearts::SEATS; ++next) {
        // Needed when a computer led: if seat 2 led, seats 2, 3 and 0 have played, and this call
        // starts at seat 1. Its card completes the trick, and without the check seat 2 would play
        // twice.
        if (trickComplete) return;
        handPositions->removeAllObjects();
        playerlist* player = seatAt(next);
        if (!player) return;
        const int position = hearts::computerFollow(handOf(player), leadSuit, trickNow());
        if (position < 0) return;
        saveHandPositions(player, position);
        movecardcenter(player, player->hand->at<cardDetails>(static_cast<std::size_t>(position)), position);
    }
}

// --- a card into the trick ---

void gamescene::movecardcenter(playerlist* player, cardDetails* details, int handPosition) {
    if (!player || !details) return;
    eng::RefPtr<cardDetails> played = details;  // held while it changes lists
    if (hintHand && hintHand->isVisible() && gameData::getData()->gmHint) hintHand->setVisible(false);
    if (player->seat != 0) cardTable.setCardImage(details);
    if (details->sprite) details->sprite->setLocalZOrder(++zCounter);
    flights.fly(details, trickPlace(player->seat), TRICK_FLIGHT);
    gameSound::playEffect(gameSound::Effect::CardPlaced);

    // The trick lists seats, not cards; the card is the last one in that seat's trickCards.
    // trickNow relies on both being added together.
    trick->addObject(player);
    player->trickCards->addObject(details);
    details->pile = player->trickCards;
    // The first card fixes the suit for the human's leads and the computers' alike.
    if (trick->count() == 1) leadSuit = hearts::suitOf(details->deckIndex);

    // The cards behind the played one close the gap at once.
    eng::Array* hand = player->hand;
    // Must run before the card is taken out of the hand, because both the cards and the saved
    // places are still counted by the old positions.
    for (std::size_t i = static_cast<std::size_t>(handPosition) + 1; i < hand->count(); ++i) {
        const auto* place = static_cast<Rectcard*>(handPositions->objectForKey(std::to_string(i - 1)));
        const cardDetails* behind = hand->at<cardDetails>(i);
        if (place && behind->sprite) behind->sprite->setPosition(place->x, place->y);
    }
    hand->removeObjectAtIndex(static_cast<std::size_t>(handPosition));

    if (trick->count() == hearts::SEATS) {
        // currentPlayer is left alone here, as wincondition sets it to the winner. The flag stops
        // further cards during the pause.
        trickComplete = true;
        scheduleOnce([this](float dt) { taketime(dt); }, TRICK_PAUSE, TRICK_KEY);
        return;
    }
    // Seat 3 is followed by seat 0.
    currentPlayer = (currentPlayer + 1) % hearts::SEATS;
    // Only the human's card needs a timer to go on; after a computer's card the loop in
    // inteligencepart continues by itself.
    if (player->seat == 0) {
        scheduleOnce([this](float dt) { taketime2(dt); }, COMPUTER_PAUSE, FOLLOW_KEY);
    } else if (currentPlayer == 0) {
        hintAimed = 0;  // the human's turn: the pointer aims again
    }
}

void gamescene::taketime(float) { wincondition(); }

// currentPlayer is read when the timer fires; clearlist starts this timer only when a computer
// seat won the trick.
void gamescene::taketime1(float) { inteligencepart1(currentPlayer); }

void gamescene::taketime2(float) { inteligencepart(currentPlayer); }

// --- a trick leaves the table ---

void gamescene::clearlist() {
    // wincondition has already made the winner the current player, and the cards fly to that
    // seat's side.
    const int winner = currentPlayer;
    const float width = static_cast<float>(screenWidth), height = static_cast<float>(screenHeight);
    for (eng::Object* object : *trick) {
        auto* player = static_cast<playerlist*>(object);
        for (eng::Object* held : *player->trickCards) {
            auto* details = static_cast<cardDetails*>(held);
            if (!details->sprite) continue;
            // The callback keeps its own reference, so the picture lives until movedone removes
            // it, even though the card leaves trickCards at once.
            eng::RefPtr<eng::Sprite> picture = details->sprite;
            details->pile = nullptr;
            flights.fly(details, clearedPlace(winner, picture->getPosition(), width, height), CLEAR_FLIGHT,
                        [this, picture] { movedone(picture.get()); });
        }
        // Emptied for each seat, since the last card here is read as the seat's card in the
        // current trick.
        player->trickCards->removeAllObjects();
    }
    trick->removeAllObjects();
    leadSuit = hearts::NO_SUIT;
    trickComplete = false;
    humanPlayed = false;
    // After the last trick of a hand no lead is scheduled, as the hands are empty.
    if (handComplete) return;
    if (winner != 0) scheduleOnce([this](float dt) { taketime1(dt); }, COMPUTER_PAUSE, LEAD_KEY);
    else hintAimed = 0;
}

void gamescene::movedone(eng::Node* node) {
    if (node) node->removeFromParent();
}
