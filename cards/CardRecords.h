#pragma once
// The three card records shared by every game.
//
// card:        one card of a scene's master deck, built once with the scene.
// cardDetails: one card lying on the table, or the base record (element 0) of a pile.
// undoData:    where one card was, and how it lay, before the last move.
//
// A pile is an eng::Array whose element 0 is a base record (its picture is the
// empty spot, its imageName null) and whose elements 1..n are the cards from the
// bottom up, so the last element is the top card and a pile of one is empty.
#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "engine/base/String.h"
#include "engine/scene/Sprite.h"

class card : public eng::Object {
public:
    static card* create();
    bool init() { return true; }

    int value = 0;  // Deuce 1 ... King 12, Ace 13
    int deckIndex = 0;
    eng::RefPtr<eng::String> rankName;
    eng::RefPtr<eng::String> suitName;
    eng::RefPtr<eng::String> imageName;  // "c%d%d.png"
    eng::RefPtr<eng::Sprite> sprite;     // Hearts: the picture made when a hand is dealt
};

class cardDetails : public eng::Object {
public:
    static cardDetails* create();
    bool init() { return true; }
    // True for the base record of a pile (no face picture).
    bool isBase() const { return !imageName; }

    eng::RefPtr<eng::Sprite> sprite;  // the picture on the table
    eng::Array* pile = nullptr;       // the pile that holds this record now (which owns it)
    bool faceUp = false;
    bool scored = false;                  // Klondike: has earned its move points
    eng::RefPtr<eng::String> imageName;   // the card's face picture; null in a base record
    int value = -1;                       // copied from the card by the games that need it
    int deckIndex = 0;                    // index in the scene's master deck
    int pileIndex = 0;                    // TriPeaks: place in its pile when touched
    int layoutX = 0, layoutY = 0;         // Pyramid, TriPeaks: place in the layout
    bool selected = false;                // Hearts: marked by the player
    // TriPeaks: the two cards this one lies on, and the two lying on it. Not
    // owned: the piles own every record, and the links run both ways.
    cardDetails* coversLeft = nullptr;
    cardDetails* coversRight = nullptr;
    cardDetails* coveredByLeft = nullptr;
    cardDetails* coveredByRight = nullptr;
};

class undoData : public eng::Object {
public:
    static undoData* create();
    bool init() { return true; }

    int x = 0;  // picture position before the move, whole points
    int y = 0;
    bool faceUp = false;
    // Held, so that a record stays valid even after its card or pile has left the table.
    eng::RefPtr<cardDetails> card;
    eng::RefPtr<eng::Array> pile;
};
