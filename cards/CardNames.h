#pragma once
// Names of ranks, suits and card pictures, and the colour of a suit.
#include <array>
#include <string>

namespace eng {
class String;
}

namespace cards {

using SuitList = std::array<const char*, 4>;

// Index = card value - 1: the Deuce is the lowest card and the Ace the highest.
inline constexpr std::array<const char*, 13> rankNames = {
    "Deuce", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten", "Jack", "Queen", "King", "Ace"};

// Suit order of Klondike, FreeCell and Spider.
inline constexpr SuitList klondikeSuits = {"Clubs", "Hearts", "Spades", "Diamonds"};
// Suit order of Pyramid, TriPeaks and Hearts.
inline constexpr SuitList pyramidSuits = {"Spades", "Hearts", "Clubs", "Diamonds"};

inline constexpr int ranksPerSuit = 13;
inline constexpr int suitsPerDeck = 4;
inline constexpr int deckSize = ranksPerSuit * suitsPerDeck;

inline constexpr const char* cardPlaceImage = "cardplace.png";

// Face picture "c%d%d.png" of suit position 1..4 and card value 1..13 (rank number value + 1).
std::string faceImageName(int suitPosition, int value);
// Back picture "cardback%d.png" for a "selectedcard" value 0..4.
std::string cardBackName(int selectedCard);

// Black suits are Clubs and Spades; every other suit name is red.
bool isBlackSuit(const std::string& suitName);
bool isBlackSuit(const eng::String* suitName);

}  // namespace cards
