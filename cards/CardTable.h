#pragma once
// The deck and the working lists of one game scene: master deck, deal deck,
// move stack, undo list, the top z counter, the name lists and the back picture.
// Each game scene holds one and its deck members are thin calls into it with the
// scene's own positions, counts and scales. Every shuffle and draw takes its
// numbers from eng::arc4random().
//
// A scene's member is then one line, for example
//     void addCardGraphics(eng::Array* pile, float x, float y, int) {
//         table.addCardGraphics(*cardLayer, pile, x, y, 1.75f, false);
//     }
#include <cstdint>
#include <string>
#include <utility>

#include "cards/CardNames.h"
#include "cards/CardRecords.h"
#include "cards/PicturePlacer.h"
#include "engine/base/Array.h"

namespace eng {
class Node;
}

class CardTable {
public:
    CardTable();
    CardTable(const CardTable&) = delete;
    CardTable& operator=(const CardTable&) = delete;

    // Builds the 52-card master deck, suit-major in `suits` order, Deuce first and
    // Ace last in each suit.
    void initDeck(const cards::SuitList& suits);
    // The picture of a face-down card from now on ("cardback%d.png"); cards already
    // on the table keep theirs until they are turned.
    void setBackPicture(std::string picture) { backImage = std::move(picture); }
    // Builds `runs` x 13 cards all of the first suit and its pictures (Spider: 8 runs).
    void initOneSuitDeck(const cards::SuitList& suits, int runs);

    // Refills the deal deck with the master deck in order, then moves each card
    // i = 2 .. N-1 to position arc4random() % i.
    void shuffleFirstPass();
    // For i = 0 .. passes-1 moves the card at i to position arc4random() % modulus.
    void suffleCards1(int passes, uint32_t modulus = cards::deckSize);
    // The full shuffle of a new deal: shuffleFirstPass() then suffleCards1().
    void suffelCards(int passes, uint32_t modulus = cards::deckSize);
    // For i = 0 .. passes-1 exchanges the cards at i and at arc4random() % modulus
    // (a draw of i itself leaves both in place): the second pass of Hearts.
    void exchangePass(int passes, uint32_t modulus = cards::deckSize);

    // Takes the card at arc4random() % (deal deck count) out of the deal deck;
    // null when the deal deck is empty.
    card* drawCard();

    // Deals a drawn card onto the top of `pile`: its picture (face or back) placed
    // at (x, y) by layer.addGraphics, then scaled by `scale`. Null when nothing is left.
    cardDetails* addCardGraphics(cards::PicturePlacer& layer, eng::Array* pile, float x, float y, float scale, bool faceUp,
                                 eng::Node* parent = nullptr);
    // Appends a base record showing `imageName` at (x, y), scaled by `scale`.
    cardDetails* addCardSpace(cards::PicturePlacer& layer, eng::Array* pile, float x, float y, const char* imageName,
                              float scale, eng::Node* parent = nullptr);
    // Appends to `group` a new empty pile whose base record shows "cardplace.png".
    eng::Array* addCardSpace1(cards::PicturePlacer& layer, eng::Array* group, float x, float y, float scale,
                              eng::Node* parent = nullptr);
    // Klondike's name for addCardSpace1.
    eng::Array* addCardSpace2(cards::PicturePlacer& layer, eng::Array* group, float x, float y, float scale,
                              eng::Node* parent = nullptr) {
        return addCardSpace1(layer, group, x, y, scale, parent);
    }

    // Shows the card's face and marks it face up; a base record is left alone.
    void setCardImage(cardDetails* details) const;
    // Shows the back picture and marks the card face down; a base record is left alone.
    void setBackImage(cardDetails* details) const;

    // Replaces the undo list with one record per card of `stack`, in order: the
    // picture's position in whole points, faceUp and pile, as they are now.
    void setUndoData(eng::Array* stack);
    // Takes every card off `pile` from the top down and off the table, keeping the base record.
    static void EmptyList(eng::Array* pile);
    void emptymoveStack() { moveStack->removeAllObjects(); }
    void emptyundoList() { undoList->removeAllObjects(); }

    // The next draw order for a card brought to the front.
    int nextTopZ() { return static_cast<int>(topZ++); }
    // The master-deck card of `deckIndex`, or null.
    card* cardAt(int deckIndex) const;

    eng::RefPtr<eng::Array> masterDeck;  // card, in deck order
    eng::RefPtr<eng::Array> dealDeck;    // card, not yet dealt
    eng::RefPtr<eng::Array> moveStack;   // cardDetails of the move under way
    eng::RefPtr<eng::Array> undoList;    // undoData of the last move
    eng::RefPtr<eng::Array> rankList;    // eng::String, by value - 1
    eng::RefPtr<eng::Array> suitList;    // eng::String, by suit position - 1
    eng::RefPtr<eng::Array> imageList;   // eng::String face pictures, by deck index
    std::string backImage = cards::cardBackName(0);  // "cardback%d.png"
    int64_t topZ = 0;

private:
    void makeNameLists(const cards::SuitList& suits);
    void resetDeck();
};
