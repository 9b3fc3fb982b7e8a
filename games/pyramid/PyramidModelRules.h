#pragma once
// Pyramid's rules over the card model: the answers the table gives, for any
// position, without a scene.
//
// Piles: the 28 places of the pyramid (role Row, index 0 at the apex, then row
// by row left to right), each holding its card until it is removed; the stock,
// the waste and the discard pile. Removed cards lie on the discard pile, face
// up and in deck order (their order there means nothing to the game). The
// table's turnsLeft counts the turns of the waste still allowed.
//
// Moves: a pair is a move of a free place's card or of the waste's top onto a
// free place's card (both go to the discard pile); a King goes alone from a free
// place or from the stock's top to the discard pile; a draw goes from the stock
// to the waste (one card, or several drawn one after the other, none a King:
// the solver's lines draw so); a turn takes the whole waste back onto the stock, face down,
// the first card drawn on top.
#include "cards/model/CoverLayout.h"
#include "cards/model/Rules.h"

namespace pyramid {

class ModelRules : public model::Rules {
public:
    static const model::CoverLayout& places();
    // An empty position: the places, the stock, the waste and the discard pile.
    static model::Table emptyTable();

    int pickUp(const model::Table& table, model::PileId pile, int cardIndex) const override;
    bool canMove(const model::Table& table, const model::Move& move) const override;
    model::MoveScore scoreOf(const model::Table& table, const model::Move& move) const override;
    void apply(model::Table& table, const model::Move& move) const override;
    std::vector<model::Move> legalMoves(const model::Table& table) const override;
    bool isWon(const model::Table& table) const override;

private:
    // The free card a move takes: the card of a free place or the waste's top.
    const model::Card* freeCard(const model::Table& table, model::PileId pile) const;
    bool isPairMove(const model::Table& table, const model::Move& move) const;
    bool isKingMove(const model::Table& table, const model::Move& move) const;
};

}  // namespace pyramid
