#pragma once
// Cards named as a test writes them: rank and suit letter, "AC" (Ace of Clubs),
// "TD", "KS", "2H". The suit letters follow the game's suit order ("CHSD" for
// Clubs, Hearts, Spades, Diamonds), and a card's deck index is suit-major with
// the Deuce first and the Ace last, as every 52-card deck is built.
#include <string>

namespace cardtest {

// The deck index of `name` for the suit order `suits`; a failure (and 0) for a bad name.
int deckIndexOf(const std::string& name, const std::string& suits);
std::string nameOf(int deckIndex, const std::string& suits);

}  // namespace cardtest
