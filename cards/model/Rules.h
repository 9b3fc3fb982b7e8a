#pragma once
// What a game's rules object answers about a position, with no scene: what a
// touch picks up, whether a move is legal, what a move does to the score and
// the move counter, whether the game is decided or won, and the legal moves.
// Play, hints, the solver and the tests all ask the same object.
#include <vector>

#include "cards/model/Table.h"

namespace model {

// What a move earns; an undo takes back exactly this.
struct MoveScore {
    int points = 0;
    int moves = 0;  // change of the move counter
};

class Rules {
public:
    virtual ~Rules() = default;

    // How many cards a touch on card `cardIndex` of `pile` picks up (it and
    // the cards above it); 0 when the touch picks up nothing.
    virtual int pickUp(const Table& table, PileId pile, int cardIndex) const = 0;
    // Whether the move is legal in this position.
    virtual bool canMove(const Table& table, const Move& move) const = 0;
    // What the legal move earns, asked before it is made.
    virtual MoveScore scoreOf(const Table& table, const Move& move) const = 0;
    // Makes the legal move: the cards go over, and whatever the game turns or
    // clears afterwards is done.
    virtual void apply(Table& table, const Move& move) const;
    // Every legal move of the position, the game's preferred first.
    virtual std::vector<Move> legalMoves(const Table& table) const = 0;
    // Every card is open and nothing is left to decide: the rest can finish itself.
    virtual bool offersAutoComplete(const Table&) const { return false; }
    virtual bool isWon(const Table& table) const = 0;
};

// Moves the `count` top cards of one pile onto another, in order; false when
// either pile is missing or holds too few cards.
bool moveCards(Table& table, const Move& move);

}  // namespace model
