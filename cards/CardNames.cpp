/*
 * Picture names count cards one above the card value, and suit colour is decided by an exact match
 * on the suit's English name.
 */
#include "cards/CardNames.h"

#include <cstdio>

#include "engine/base/String.h"

namespace cards {

std::string faceImageName(int suitPosition, int value) {
    char name[32];
    // Suit position 3 with value 13 gives "c314.png".
    std::snprintf(name, sizeof name, "c%d%d.png", suitPosition, value + 1);
    return name;
}

std::string cardBackName(int selectedCard) {
    char name[32];
    std::snprintf(name, sizeof name, "cardback%d.png", selectedCard + 1);
    return name;
}

bool isBlackSuit(const std::string& suitName) { return suitName == "Clubs" || suitName == "Spades"; }

// A null name counts as red.
bool isBlackSuit(const eng::String* suitName) { return suitName && isBlackSuit(suitName->str()); }

}  // namespace cards
