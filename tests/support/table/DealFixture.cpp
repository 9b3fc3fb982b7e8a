/*
 * Works out the random values that make a scene deal chosen cards. It runs the shuffle on the
 * given deck with zeros queued, reads the resulting deal deck, and then finds the position of each
 * wanted card in it. The result holds the shuffle's zeros first and the draw positions after them,
 * so it must be queued before the scene shuffles.
 */
#include "tests/support/table/DealFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "cards/CardTable.h"
#include "engine/base/Random.h"

namespace dealtest {

std::vector<uint32_t> randomValuesForDeal(CardTable& deck, int secondPassDraws, uint32_t modulus,
                                          const std::vector<int>& drawOrder) {
    const std::size_t size = deck.masterDeck->count();
    // 52 cards take 50 values; the test keeps the unsigned subtraction from wrapping for tiny
    // decks.
    const std::size_t firstPassDraws = size > 2 ? size - 2 : 0;
    return randomValuesForDeal(
        deck, [secondPassDraws, modulus](CardTable& shuffled) { shuffled.suffelCards(secondPassDraws, modulus); },
        firstPassDraws + static_cast<std::size_t>(secondPassDraws), drawOrder);
}

std::vector<uint32_t> randomValuesForDeal(CardTable& deck, const Shuffle& shuffle, std::size_t shuffleDraws,
                                          const std::vector<int>& drawOrder) {
    const std::size_t size = deck.masterDeck->count();
    std::vector<uint32_t> values(shuffleDraws, 0);
    // The deal deck those shuffle values leave.
    eng::random::queue(values);
    shuffle(deck);
    std::vector<int> dealDeck;
    for (eng::Object* c : *deck.dealDeck) dealDeck.push_back(static_cast<card*>(c)->deckIndex);
    // Zeros the shuffle did not use must not reach later draws.
    eng::random::clearQueue();

    std::vector<int> order = drawOrder;
    const std::set<int> named(drawOrder.begin(), drawOrder.end());
    EXPECT_EQ(named.size(), drawOrder.size()) << "the deal names a card twice";
    for (std::size_t i = 0; i < size; ++i) {
        if (!named.count(static_cast<int>(i))) order.push_back(static_cast<int>(i));
    }
    for (int wanted : order) {
        const auto at = std::find(dealDeck.begin(), dealDeck.end(), wanted);
        if (at == dealDeck.end()) {
            ADD_FAILURE() << "card " << wanted << " is not in the deck";
            continue;
        }
        // A position counts only the cards still left: from 7, 3, 9, drawing 9 and then 3 gives 2
        // and 1.
        values.push_back(static_cast<uint32_t>(at - dealDeck.begin()));
        dealDeck.erase(at);
    }
    return values;
}

}  // namespace dealtest
