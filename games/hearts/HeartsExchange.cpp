// The exchange before a hand: the human marks three cards, the computer
// players draw theirs, and each pair of partners swaps them.
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "games/hearts/HeartsLayout.h"
#include "games/hearts/gamescene.h"
#include "games/hearts/numberdetail.h"
#include "record/gameData.h"
#include "record/gameSound.h"

using namespace hearts::layout;

namespace {

constexpr float EXCHANGE_STEP_DELAY = 1.0f;  // before the computers choose, before the swap, before play
constexpr float EXCHANGE_FLIGHT = 0.5f;

// Counted from the marks each time, so there is no separate counter to keep in step when a card is
// unmarked.
int selectedCount(const playerlist* player) {
    int count = 0;
    for (eng::Object* object : *player->hand) count += static_cast<cardDetails*>(object)->selected ? 1 : 0;
    return count;
}

}  // namespace

// Shifts the card's picture and, once the seat has exactly three marks, sets the next step going.
// It does not change details->selected, so the caller must do that first or the count will be one
// behind.
void gamescene::selectcards(cardDetails* details, playerlist* player, bool selected, int) {
    if (!details || !player) return;
    if (details->sprite) {
        const eng::Vec2 shift = selectShift(player->seat);
        // Unmarking moves the picture by the opposite shift, back to where it was.
        details->sprite->setPosition(details->sprite->getPosition() + (selected ? shift : shift * -1));
    }
    if (selectedCount(player) != hearts::CARDS_EXCHANGED) return;
    // The human's third card starts the computers' choice, and the last seat's third card starts
    // the swap. The seats between start nothing, because chosecards() serves the seats in order
    // and the last one finishes the round.
    if (player->seat == 0) {
        exchangeChosen = true;
        scheduleOnce([this](float dt) { chosecards(dt); }, EXCHANGE_STEP_DELAY, CHOOSE_KEY);
    } else if (player->seat == hearts::SEATS - 1) {
        scheduleOnce([this](float dt) { rearrengelist(dt); }, EXCHANGE_STEP_DELAY, REARRANGE_KEY);
    }
}

void gamescene::chosecards(float) {
    for (int seat = 1; seat < hearts::SEATS; ++seat) {
        playerlist* player = seatAt(seat);
        if (!player) continue;
        eng::RefPtr<eng::Array> numbers = eng::Array::create();
        // The positions must differ and exist in the hand. With a repeated or missing one the seat
        // would stay below three marks, and for the last seat rearrengelist() would never be
        // scheduled.
        for (int position : hearts::chooseExchangePositions([] { return eng::arc4random(); })) {
            numberdetail* drawn = numberdetail::create();
            drawn->number = position;
            numbers->addObject(drawn);
        }
        for (eng::Object* object : *numbers) {
            const int position = static_cast<numberdetail*>(object)->number;
            cardDetails* details = player->hand->at<cardDetails>(static_cast<std::size_t>(position));
            if (!details) continue;
            // Set before the call, because selectcards() counts the marks.
            details->selected = true;
            selectcards(details, player, true, position);
        }
    }
}

void gamescene::rearrengelist(float) {
    for (eng::Object* object : *players) {
        auto* player = static_cast<playerlist*>(object);
        const eng::Vec2 shift = selectShift(player->seat);
        for (eng::Object* held : *player->hand) {
            auto* details = static_cast<cardDetails*>(held);
            // Marked cards go back into line first, so that moveno() reads their proper places and
            // not ones 30 points off. The marks themselves stay, as moveno() chooses the cards by
            // them.
            if (details->selected && details->sprite) details->sprite->setPosition(details->sprite->getPosition() - shift);
        }
    }
    moveno();
}

void gamescene::moveno() {
    std::array<std::vector<bool>, hearts::SEATS> selected;
    for (int seat = 0; seat < hearts::SEATS; ++seat) {
        const playerlist* player = seatAt(seat);
        for (std::size_t i = 0; player && i < player->hand->count(); ++i) {
            // One flag for each hand position, so the index in the list is the position in the
            // hand.
            selected[static_cast<std::size_t>(seat)].push_back(player->hand->at<cardDetails>(i)->selected);
        }
    }
    // The rules see only the flags and answer with pairs of seats and positions; the cards
    // themselves are exchanged below.
    const std::vector<hearts::Swap> swaps = hearts::exchangeSwaps(exchangeKind, selected);
    if (!swaps.empty()) gameSound::playEffect(gameSound::Effect::CardTurned);
    for (const hearts::Swap& swap : swaps) {
        playerlist* giver = seatAt(swap.giver);
        playerlist* partner = seatAt(swap.partner);
        cardDetails* given = giver->hand->at<cardDetails>(static_cast<std::size_t>(swap.giverPosition));
        cardDetails* taken = partner->hand->at<cardDetails>(static_cast<std::size_t>(swap.partnerPosition));
        // A pair lacking a record or picture is passed over whole, before anything has changed, so
        // no card is ever half swapped.
        if (!given || !taken || !given->sprite || !taken->sprite) continue;
        // Read before the swap, while each record still has its own picture. If given lies at A
        // and taken at B, given afterwards holds the picture at B, which flies to A.
        const eng::Vec2 givenPlace = given->sprite->getPosition(), takenPlace = taken->sprite->getPosition();
        // Each hand position now holds the card received; its picture flies there.
        std::swap(given->sprite, taken->sprite);
        std::swap(given->value, taken->value);
        std::swap(given->deckIndex, taken->deckIndex);
        std::swap(given->imageName, taken->imageName);
        given->selected = taken->selected = false;
        flights.fly(given, givenPlace, EXCHANGE_FLIGHT);
        flights.fly(taken, takenPlace, EXCHANGE_FLIGHT);
        // The records have changed hands by now, so a card that reached seat 0 shows its face and
        // one that left it shows its back.
        changcards(giver, given);
        changcards(partner, taken);
    }
    playPhase = true;
    exchangeChosen = false;
    if (gameData::getData()->gmHint && hintHand) hintHand->setVisible(true);
    scheduleOnce([this](float dt) { chosepersonno(dt); }, EXCHANGE_STEP_DELAY, LEADER_KEY);
    selectLabel->setVisible(false);
}

void gamescene::changcards(playerlist* player, cardDetails* details) {
    if (player && player->seat == 0) cardTable.setCardImage(details);
    else cardTable.setBackImage(details);
    // A swapped picture brings its old z order along and could cover the wrong neighbours.
    // Numbering every hand again in position order restores the overlap.
    for (eng::Object* object : *players) {
        for (eng::Object* held : *static_cast<playerlist*>(object)->hand) {
            auto* inHand = static_cast<cardDetails*>(held);
            if (inHand->sprite) inHand->sprite->setLocalZOrder(++zCounter);
        }
    }
}

// Sets every name label, not just one, so the caller need not know which seat was green before.
void gamescene::updateCurrentPlayer(int seat) {
    for (eng::Object* object : *players) {
        auto* player = static_cast<playerlist*>(object);
        if (!player->nameLabel) continue;
        const bool leads = player->seat == seat;
        player->nameLabel->setColor(leads ? eng::Color3B::GREEN : eng::Color3B::WHITE);
        player->nameLabel->setTextColor(leads ? eng::Color4B{0, 255, 0, 255} : eng::Color4B{255, 255, 255, 255});
    }
}
