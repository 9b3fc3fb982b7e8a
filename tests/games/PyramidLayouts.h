#pragma once
// Deals the Pyramid tests share.
#include "tests/games/PyramidFixture.h"

namespace pyramidtest {

// The bottom rows hold pairs, Kings and covered cards to touch; the stock's
// first draws are the Ace of Clubs, the Six of Diamonds and the Seven of Hearts.
inline const Layout TOUCH_LAYOUT = {
    {{{},
      {},
      {},
      {"QD", "9D", "TD", "JD"},
      {"KH", "KC", "2H", "3H", "4C"},
      {"9S", "4H", "KD", "2D", "8D", "4D"},
      {"7S", "6H", "QS", "AH", "KS", "5D", "8C"}}},
    {"AC", "6D", "7H"},
};

}  // namespace pyramidtest
