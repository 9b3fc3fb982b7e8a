#pragma once
// Klondike's rules over the card model: the same answers the table gives, for
// any position, without a scene. Piles: columns 0..6, foundations 0..3, the
// stock and the waste. Drawing is a move from the stock to the waste (a count
// of n is n draws one after the other; the table draws one at a time); turning
// the waste over (Standard scoring only, once the stock is empty) is a move of
// the whole waste back to the stock.
#include "cards/model/Rules.h"
#include "games/klondike/KlondikeRules.h"

namespace klondike {

class ModelRules : public model::Rules {
public:
    explicit ModelRules(Scoring scoring) : scoring_(scoring) {}

    int pickUp(const model::Table& table, model::PileId pile, int cardIndex) const override;
    bool canMove(const model::Table& table, const model::Move& move) const override;
    model::MoveScore scoreOf(const model::Table& table, const model::Move& move) const override;
    void apply(model::Table& table, const model::Move& move) const override;
    std::vector<model::Move> legalMoves(const model::Table& table) const override;
    bool offersAutoComplete(const model::Table& table) const override;
    bool isWon(const model::Table& table) const override;

    // What undoing a move must restore: the move, what it earned, the moved
    // cards' marks before it and whether it turned a card up. An undo takes back
    // exactly what the move earned, so no sequence of moves and undos changes
    // the score or the move count.
    struct UndoRecord {
        model::Move move;
        model::MoveScore earned;
        std::vector<bool> scoredBefore;  // the moved cards, bottom to top
        bool turnedUp = false;           // the move turned its source's new top card face up
        bool valid = false;
    };
    // Asked before the legal move is made.
    UndoRecord record(const model::Table& table, const model::Move& move) const;
    // Puts the cards back as they were; `earned` is what the score gives back.
    void undo(model::Table& table, const UndoRecord& record) const;

    static PileKind kindOf(model::PileRole role);
    static CardValue valueOf(const model::Card& card);

private:
    bool isDraw(const model::Table& table, const model::Move& move) const;
    bool isTurnOver(const model::Table& table, const model::Move& move) const;
    Scoring scoring_;
};

}  // namespace klondike
