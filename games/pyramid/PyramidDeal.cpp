// A new Pyramid game: the shuffle, the pyramid dealt card by card from the
// stock's place, the stock, and clearing the table for the next game.
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "games/pyramid/PyramidRules.h"
#include "games/pyramid/PyramidScene.h"
#include "host/javaInvoke.h"
#include "record/gameData.h"
#include "record/gameSound.h"

using namespace pyramid::layout;

void PyramidScene::setgamecard() {
    dealCards();
    solverPlay.newDeal();
}

void PyramidScene::dealCards() {
    for (eng::Label* result : {cardScoreLabel, timeBonusLabel, bestScoreLabel, improvedLabel}) {
        if (result) result->setVisible(false);
    }
    resultShown = false;
    flipsLeft = pyramid::TURNS;
    timeLeft = pyramid::COUNTDOWN;
    score = 0;
    bPopup = true;  // no input during the deal
    dealing = true;
    showCounts();

    suffelCards();
    drawcard();
    for (int n = 0; n < STOCK_CARDS; ++n) addCardGraphics(stockPile, STOCK_X, PILE_Y);

    dealIndex = 0;
    scheduleOnce([this](float dt) { Drawcard1(dt); }, DEAL_DELAY, FIRST_DEAL_KEY);
}

// The pyramid's cards fly from the stock's place one after the other.
void PyramidScene::Drawcard1(float) {
    dealChain.start(
        *this, DealChain::toLayoutPlaces(*dealList, static_cast<float>(screenHeight), eng::Vec2(CENTRE_DX, CENTRE_DY)),
        [this](cardDetails* details, int index) {
            dealIndex = index;
            moves.bringToFront(details);
            gameSound::playEffect(gameSound::Effect::CardDealt);
        },
        [this]() { Swapdone1(nullptr); });
}

// The last card of the pyramid is in place: the countdown starts.
void PyramidScene::Swapdone1(eng::Node*) {
    dealIndex = static_cast<int>(dealList->count());
    dealList->removeAllObjects();
    clock.start(*this, [this](int) { startTimer(COUNTDOWN_INTERVAL); });
    dealing = false;
    bPopup = false;
    javaInvoke::showAd(1);
}

void PyramidScene::resetallList() {
    solverPlay.cancel();
    clearTable();
}

void PyramidScene::clearTable() {
    dealChain.stop(*this);
    unschedule(FIRST_DEAL_KEY);
    clock.stop(*this);
    removelayer();
    for (eng::Object* object : *rows) {
        auto* row = static_cast<eng::Array*>(object);
        for (eng::Object* element : *row) {
            if (eng::Sprite* sprite = static_cast<cardDetails*>(element)->sprite) sprite->removeFromParent();
        }
        row->removeAllObjects();
    }
    CardTable::EmptyList(stockPile);
    CardTable::EmptyList(wastePile);
    CardTable::EmptyList(discardPile);
    dealList->removeAllObjects();
    emptyundoList();
    emptymoveStack();
    // Cards in flight left the table with their pictures.
    flights.reset();
    inputEnabled = true;
    touchActive = false;
    dropTarget = nullptr;
}

// --- deck ---

void PyramidScene::initDeck() {
    cardTable.initDeck(cards::pyramidSuits);
    cardTable.setBackPicture(cards::cardBackName(gameData::getData()->selectedcard));
}

void PyramidScene::suffelCards() {
    cardTable.shuffleFirstPass();
    suffleCards1();
}

void PyramidScene::suffleCards1() {
    cardTable.suffleCards1(static_cast<int>(cardTable.dealDeck->count() / 2), cards::deckSize);
}

// Row by row from the apex, left to right: face up at the stock's place, each
// knowing its place in the layout and its value.
void PyramidScene::drawcard() {
    for (int row = 0; row < ROWS; ++row) {
        const int left = rowLeft(screenWidth, row);
        for (int k = 0; k <= row; ++k) {
            cardDetails* details = cardTable.addCardGraphics(*this, rowAt(row), STOCK_X, PILE_Y, cardScale, true);
            if (!details) return;
            details->value = valueOf(details);
            details->layoutX = left + ROW_STEP_X * k;
            details->layoutY = FIRST_ROW_Y + ROW_STEP_Y * row;
            dealList->addObject(details);
        }
    }
}

cardDetails* PyramidScene::addCardGraphics(eng::Array* pile, float x, float y) {
    return cardTable.addCardGraphics(*this, pile, x, y, cardScale, false);
}

void PyramidScene::addCardSpace(eng::Array* pile, float x, float y, const char* imageName) {
    cardTable.addCardSpace(*this, pile, x, y, imageName, cardScale);
}
