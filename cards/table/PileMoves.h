#pragma once
// The pile mechanics of the tables whose cards lie on places and single piles
// (Pyramid, TriPeaks): a card flies onto a pile, the cards of a move go onto a
// pile, and an undo record puts its card back. Cards in flight lock input
// through the table's CardFlights.
#include <functional>

#include "cards/CardTable.h"
#include "cards/table/CardFlights.h"

class PileMoves {
public:
    using Fly = std::function<void(cardDetails* card)>;
    using Landed = std::function<void()>;

    PileMoves(CardTable& deck, CardFlights& flights, float seconds)
        : deck_(deck), flights_(flights), seconds_(seconds) {}

    // The card comes to the front and flies to where the pile's base record
    // lies (`toTop`: its top element, the same place for a pile that stacks its
    // cards on the base). Its pile does not change. `landed` runs on arrival.
    void moveCardAnimation(cardDetails* card, eng::Array* pile, bool toTop, Landed landed);
    // Every card of `from`, in order, goes onto the top of `to`: it flies there
    // (`fly`, when `animate`) or jumps there in whole points, leaves the pile it
    // is in, comes to the front and joins `to`. Nothing when either is empty.
    void moveOnStack(eng::Array* from, eng::Array* to, bool animate, const Fly& fly);
    // Puts the record's card back: its flight ends, it comes to the front and
    // takes the recorded pile, face and position. A card recorded on `stock`
    // (a draw taken back) is put back onto it face down and taken off the top
    // of `waste`: the answer is then true.
    bool restore(const undoData& record, eng::Array* stock, eng::Array* waste);
    void bringToFront(cardDetails* card);

private:
    CardTable& deck_;
    CardFlights& flights_;
    float seconds_;
};
