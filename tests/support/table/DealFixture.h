#pragma once
// Deals a test chooses. Every game shuffles its deal deck in two passes and
// then draws its cards one by one, each with one random value; a deal
// described by the order in which the scene draws its cards becomes the queued
// random values that make the scene deal exactly that (for any deck and shuffle).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CardTable;

namespace dealtest {

// The random values that make a scene holding a deck like `deck` (built with
// initDeck or initOneSuitDeck, not yet shuffled) deal `drawOrder`: the deck
// indices in the order the scene draws them. `secondPassDraws` and `modulus`
// are the scene's second shuffle pass. Cards the order leaves out are drawn
// after it in deck order.
std::vector<uint32_t> randomValuesForDeal(CardTable& deck, int secondPassDraws, uint32_t modulus,
                                          const std::vector<int>& drawOrder);

// The same for a scene with a shuffle of its own (Hearts): `shuffle` runs the
// scene's passes on `deck`, taking `shuffleDraws` random values.
using Shuffle = std::function<void(CardTable& deck)>;
std::vector<uint32_t> randomValuesForDeal(CardTable& deck, const Shuffle& shuffle, std::size_t shuffleDraws,
                                          const std::vector<int>& drawOrder);

}  // namespace dealtest
