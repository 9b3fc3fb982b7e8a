// A new TriPeaks game: the shuffle, the peaks dealt card by card from the
// stock's place with their cover links, the stock, the first waste card, and
// clearing the table for the next game.
#include "cards/table/HeadUpDisplay.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "games/tripeaks/TriPeaksRules.h"
#include "games/tripeaks/TripeakScene.h"
#include "host/javaInvoke.h"
#include "record/gameData.h"
#include "record/gameSound.h"

using namespace tripeaks::layout;

void TripeakScene::setgamecard() {
    dealCards();
    solverPlay.newDeal();
}

void TripeakScene::dealCards() {
    elapsed = score = 0;
    cardBonus = tripeaks::FIRST_CARD_BONUS;
    timerStarted = false;
    bPopup = true;  // no input during the deal
    dealing = true;
    for (eng::Label* result : {gameScoreLabel, timeBonusLabel, bestScoreLabel, improvedLabel}) {
        if (result) result->setVisible(false);
    }
    HeadUpDisplay::show(stockCountLabel, "%d", cards::deckSize);
    // Asked as the table always has; the answer counts only when nothing fits.
    if (gameData::bAdSupported) javaInvoke::isVideoAdAvailable();
    showCounts();
    emptymoveStack();

    suffelCards();
    drawcard();
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    for (int n = 0; n < STOCK_CARDS; ++n) addCardGraphics(stockPile, W / 2 - 150, H - 270);

    dealIndex = 0;
    scheduleOnce([this](float dt) { Drawcard1(dt); }, DEAL_DELAY, FIRST_DEAL_KEY);
}

void TripeakScene::Drawcard1(float) {
    dealChain.start(
        *this, DealChain::toLayoutPlaces(*dealList, static_cast<float>(screenHeight), eng::Vec2(CENTRE_DX, CENTRE_DY)),
        [this](cardDetails* details, int index) {
            dealIndex = index;
            moves.bringToFront(details);
            HeadUpDisplay::show(stockCountLabel, "%d", cards::deckSize - (index + 1));
            gameSound::playEffect(gameSound::Effect::CardDealt);
        },
        [this]() { Swapdone1(nullptr); });
}

// The peaks are in place: the stock's top card starts the waste.
void TripeakScene::Swapdone1(eng::Node*) {
    dealIndex = static_cast<int>(dealList->count());
    dealList->removeAllObjects();
    if (stockCount() > 0) {
        cardDetails* first = stockPile->last<cardDetails>();
        cardTable.moveStack->addObject(first);
        moves.bringToFront(first);
        setCardImage(first);
        moveOnStack(cardTable.moveStack, wastePile, true);
        emptymoveStack();
    }
    dealing = false;
    bPopup = false;
    cardBonus = tripeaks::FIRST_CARD_BONUS;
    showStockCount();
    javaInvoke::showAd(1);
}

void TripeakScene::resetallList() {
    solverPlay.cancel();
    clearTable();
}

void TripeakScene::clearTable() {
    dealChain.stop(*this);
    unschedule(FIRST_DEAL_KEY);
    unschedule(BONUS_KEY);
    clock.stop(*this);
    for (eng::Object* object : *rows) {
        auto* row = static_cast<eng::Array*>(object);
        for (eng::Object* element : *row) {
            if (eng::Sprite* sprite = static_cast<cardDetails*>(element)->sprite) sprite->removeFromParent();
        }
        row->removeAllObjects();
    }
    CardTable::EmptyList(stockPile);
    CardTable::EmptyList(wastePile);
    for (eng::Object* element : *bonusCards) {
        if (eng::Sprite* sprite = static_cast<cardDetails*>(element)->sprite) sprite->removeFromParent();
    }
    bonusCards->removeAllObjects();
    dealList->removeAllObjects();
    emptyundoList();
    emptymoveStack();
    // Cards in flight left the table with their pictures.
    flights.reset();
    inputEnabled = true;
    touchActive = false;
    // The offer of an extra card was for the game that got stuck.
    unschedule(VIDEO_KEY);
    if (addCardButton) addCardButton->setVisible(false);
}

// --- the deal ---

// Rows from the peaks down, each left to right; the lowest row face up. Each
// row is linked to the one above as it is dealt.
void TripeakScene::drawcard() {
    for (int row = 0; row < ROWS; ++row) {
        for (int k = 0; k < ROW_SIZES[static_cast<std::size_t>(row)]; ++k) {
            const float x = static_cast<float>(static_cast<int>(cardX(screenWidth, row + 1, k)));
            showCard(x, static_cast<float>(rowY(row + 1)), rowAt(row), row + 1 < ROWS);
        }
        if (row > 0) linkRow(row - 1);
    }
}

cardDetails* TripeakScene::showCard(float x, float y, eng::Array* row, bool faceDown) {
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    cardDetails* details = cardTable.addCardGraphics(*this, row, W / 2 - 150, H - 270, cardScale, !faceDown);
    if (!details) return nullptr;
    if (const card* c = cardTable.cardAt(details->deckIndex)) details->value = c->value;
    details->layoutX = static_cast<int>(x);
    details->layoutY = static_cast<int>(y);
    moves.bringToFront(details);
    dealList->addObject(details);
    return details;
}

// The cards of `row` learn which two of the next row lie on them, and those learn it back.
void TripeakScene::linkRow(int row) {
    eng::Array* upper = rowAt(row);
    eng::Array* lower = rowAt(row + 1);
    for (std::size_t k = 0; k < upper->count(); ++k) {
        cardDetails* covered = upper->at<cardDetails>(k);
        const std::array<int, 2> over = tripeaks::coveredBy(row, static_cast<int>(k));
        cardDetails* left = lower->at<cardDetails>(static_cast<std::size_t>(over[0]));
        cardDetails* right = lower->at<cardDetails>(static_cast<std::size_t>(over[1]));
        covered->coveredByLeft = left;
        covered->coveredByRight = right;
        left->coversRight = covered;
        right->coversLeft = covered;
    }
}

// --- deck ---

void TripeakScene::initDeck() {
    cardTable.initDeck(cards::pyramidSuits);
    cardTable.setBackPicture(cards::cardBackName(gameData::getData()->selectedcard));
}

void TripeakScene::suffelCards() {
    cardTable.shuffleFirstPass();
    suffleCards1();
}

void TripeakScene::suffleCards1() {
    cardTable.suffleCards1(static_cast<int>(cardTable.dealDeck->count() / 2), cards::deckSize);
}

// Face down with its value, on the stock's place.
cardDetails* TripeakScene::addCardGraphics(eng::Array* pile, float x, float y) {
    cardDetails* details = cardTable.addCardGraphics(*this, pile, x, y, cardScale, false);
    if (details) {
        if (const card* c = cardTable.cardAt(details->deckIndex)) details->value = c->value;
    }
    return details;
}

void TripeakScene::addCardSpace(eng::Array* pile, float x, float y, const char* imageName) {
    cardTable.addCardSpace(*this, pile, x, y, imageName, cardScale);
}
