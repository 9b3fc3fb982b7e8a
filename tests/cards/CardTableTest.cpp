/*
 * Checks the table that builds a deck, shuffles it and deals from it onto a layer. The order of
 * calls matters: initDeck() or initOneSuitDeck() fills masterDeck, a shuffle fills dealDeck from
 * it, and addCardGraphics() takes a drawn card out of dealDeck and appends it to a pile. Random
 * numbers are queued beforehand, one for each step, so the tests can state exact orders. They name
 * a card by deckIndex, its place in the master deck. A pile begins with a base record that marks
 * the empty place and is no card.
 */
#include "cards/CardTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include "record/gameData.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ImageFixtures.h"
#include "ui/GraphicsBase.h"

namespace {

// A 1280 x 800 card panel on the running scene, with 70 x 98 card pictures.
class CardTableTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gameData::resetForTests();
        // One picture serves for all the faces, the backs and the empty place. Its size matters,
        // because the position check further down reckons with 70 x 98.
        const std::string card = fixtures::png(70, 98);
        for (int s = 1; s <= 4; ++s) {
            for (int value = 1; value <= 13; ++value) write(cards::faceImageName(s, value), card);
        }
        for (int back = 0; back < 5; ++back) write(cards::cardBackName(back), card);
        write("cardplace.png", card);
        eng::FileUtils::getInstance()->setSearchPaths({dataDirectory()});

        layer = GraphicsBase::create();
        ASSERT_TRUE(layer->initBase(1280, 800));
        runScene(layer);
    }
    void TearDown() override {
        EngineTest::TearDown();
        gameData::resetForTests();
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dataDirectory() + "/" + name, std::ios::binary) << bytes;
    }
    // Gives the deal deck as master deck places, which is how the expected orders below are
    // written.
    std::vector<int> dealOrder() const {
        std::vector<int> order;
        for (eng::Object* c : *table.dealDeck) order.push_back(static_cast<card*>(c)->deckIndex);
        return order;
    }
    static std::string textureOf(const cardDetails* details) { return details->sprite->getTextureName(); }

    GraphicsBase* layer = nullptr;
    CardTable table;
};

std::vector<int> range(int from, int to, int step = 1) {  // from .. to inclusive
    std::vector<int> values;
    // A negative step counts down, so range(25, 2, -1) gives 25 to 2. The step must not be 0, or
    // the loop could run without end.
    for (int v = from; step > 0 ? v <= to : v >= to; v += step) values.push_back(v);
    return values;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(CardTableTest, MasterDeckRunsDeuceToAceSuitBySuit) {
    struct Expected {
        int index, value;
        const char *rank, *suit, *image;
    };
    table.initDeck(cards::klondikeSuits);
    ASSERT_EQ(table.masterDeck->count(), 52u);
    // The index is 13 times the suit's place plus the value less 1. The picture name holds the
    // suit's number and then the value plus 1. Index 34 is 2 * 13 + 8, so it is value 9 in the
    // third suit: the Ten of Spades, c310.png.
    for (const Expected& e : {Expected{0, 1, "Deuce", "Clubs", "c12.png"}, Expected{11, 12, "King", "Clubs", "c113.png"},
                              Expected{12, 13, "Ace", "Clubs", "c114.png"}, Expected{13, 1, "Deuce", "Hearts", "c22.png"},
                              Expected{34, 9, "Ten", "Spades", "c310.png"},
                              Expected{51, 13, "Ace", "Diamonds", "c414.png"}}) {
        const card* c = table.cardAt(e.index);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->deckIndex, e.index);
        EXPECT_EQ(c->value, e.value) << e.index;
        EXPECT_EQ(c->rankName->str(), e.rank) << e.index;
        EXPECT_EQ(c->suitName->str(), e.suit) << e.index;
        EXPECT_EQ(c->imageName->str(), e.image) << e.index;
    }
    // A set drops duplicates, so a size of 52 proves that no two cards share a picture.
    std::set<std::string> names;
    for (eng::Object* c : *table.masterDeck) names.insert(static_cast<card*>(c)->imageName->str());
    EXPECT_EQ(names.size(), 52u);

    table.initDeck(cards::pyramidSuits);
    EXPECT_EQ(table.cardAt(0)->suitName->str(), "Spades");
    EXPECT_EQ(table.cardAt(26)->suitName->str(), "Clubs");
    EXPECT_EQ(table.masterDeck->count(), 52u) << "building again replaces the deck";
}

TEST_F(CardTableTest, BlackPicturesBelongToBlackSuitsInBothSuitOrders) {
    for (const cards::SuitList& suits : {cards::klondikeSuits, cards::pyramidSuits}) {
        table.initDeck(suits);
        for (eng::Object* object : *table.masterDeck) {
            const card* c = static_cast<card*>(object);
            // The suit is this one digit and the rest is the rank: in c113.png the suit is 1 and
            // the rank 13. Suits 1 and 3 are the black ones, though the two orders begin with
            // different suits.
            const char position = c->imageName->str()[1];  // "c<s>..."
            EXPECT_EQ(cards::isBlackSuit(c->suitName), position == '1' || position == '3') << c->imageName->str();
        }
    }
    // A missing suit name counts as not black and does not crash.
    EXPECT_FALSE(cards::isBlackSuit(static_cast<const eng::String*>(nullptr)));
}

TEST_F(CardTableTest, SpiderDeckIsEightRunsOfTheFirstSuit) {
    table.initOneSuitDeck(cards::klondikeSuits, 8);
    ASSERT_EQ(table.masterDeck->count(), 104u);
    for (eng::Object* object : *table.masterDeck) EXPECT_EQ(static_cast<card*>(object)->suitName->str(), "Clubs");
    // Index 13 is where the second run starts again with the Deuce, and 103 is 8 * 13 - 1, the
    // last card of the eighth run. The deckIndex goes on counting across the runs.
    EXPECT_EQ(table.cardAt(13)->imageName->str(), "c12.png");
    EXPECT_EQ(table.cardAt(13)->value, 1);
    EXPECT_EQ(table.cardAt(103)->imageName->str(), "c114.png");
    EXPECT_EQ(table.cardAt(103)->value, 13);
    EXPECT_EQ(table.cardAt(103)->deckIndex, 103);
}

TEST_F(CardTableTest, ShufflePassesFollowTheQueuedRandomNumbersExactly) {
    struct Case {
        const char* name;
        int runs;  // 0: the 52-card deck
        // Gives the raw number for position i. The table reduces it modulo i itself, which is why
        // the wrapped case may return more than i.
        std::function<uint32_t(uint32_t)> firstPass;  // value drawn for position i
        int passes;
        uint32_t secondValue;
        std::vector<int> expected;
    };
    // In the first pass card i is put into the i cards already laid, at the drawn place. With
    // zeros, 0, 1 becomes 2, 0, 1, then 3, 2, 0, 1, and at the end 51 down to 2, 0, 1. The second
    // pass takes the card at place 0, 1, 2 and so on and moves it to the drawn place.
    const std::vector<Case> cases = {
        // Every card to the front, then the first 26 reversed (52 mod 52 = 0).
        {"front", 0, [](uint32_t) { return 0u; }, 26, 52, join({range(26, 51), range(25, 2, -1), {0, 1}})},
        // 2i - 1 mod i = i - 1 walks card 1 to the back; then every other card is
        // taken out and put at the back (103 mod 52 = 51).
        {"wrapped", 0, [](uint32_t i) { return 2 * i - 1; }, 26, 103,
         join({range(2, 50, 2), {1, 0}, range(3, 51, 2)})},
        // Spider: 104 cards, and the second pass reaches only the first 52 places.
        {"spider", 8, [](uint32_t) { return 0u; }, 52, 52, join({range(52, 103), range(51, 2, -1), {0, 1}})},
    };
    for (const Case& c : cases) {
        if (c.runs) table.initOneSuitDeck(cards::klondikeSuits, c.runs);
        else table.initDeck(cards::klondikeSuits);
        const uint32_t n = static_cast<uint32_t>(table.masterDeck->count());
        std::vector<uint32_t> values;
        // The first two cards need no draw, so a deck of n cards uses n - 2 numbers: 50 for 52
        // cards and 102 for the spider deck.
        for (uint32_t i = 2; i < n; ++i) values.push_back(c.firstPass(i));
        values.insert(values.end(), static_cast<std::size_t>(c.passes), c.secondValue);
        eng::random::queue(values);

        // The second argument is the modulus of the second pass. For the spider deck, 52 mod 52 is
        // 0 and sends cards to the front, while the deck's own size of 104 would give 52 and
        // another order.
        table.suffelCards(c.passes, 52);
        EXPECT_EQ(dealOrder(), c.expected) << c.name;
        EXPECT_EQ(eng::random::queuedCount(), 0u) << c.name << ": one number per step";
        // Numbers left over by a failed case would otherwise upset the next one.
        eng::random::clearQueue();
    }
}

TEST_F(CardTableTest, ExchangePassSwapsEachLeadingCardWithTheDrawnOne) {
    table.initDeck(cards::pyramidSuits);
    const std::vector<uint32_t> firstPass(50, 0);
    struct Case {
        const char* name;
        std::vector<uint32_t> draws;  // one per exchange
        std::vector<int> front;       // the first cards afterwards
    };
    // The first pass with zeros leaves 51, 50, ..., 2, 0, 1.
    const std::vector<Case> cases = {
        // Position 0 drawn for i = 0 keeps the card; i = 1 and 2 swap with 0 in turn.
        {"with the front", {0, 0, 0}, {49, 51, 50, 48}},
        // 52 + 3 mod 52 = 3: card 0 and card 3 change places; a draw of 1 for i = 1 stays.
        {"wrapped", {55, 1}, {48, 50, 49, 51}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> values = firstPass;
        values.insert(values.end(), c.draws.begin(), c.draws.end());
        // Both passes draw from the same queue, so the 50 numbers of the first pass must stand
        // before those of the exchanges.
        eng::random::queue(values);
        table.shuffleFirstPass();
        // In the first case 51, 50, 49, 48 stays as it is for i = 0, becomes 50, 51, 49, 48 for i
        // = 1 and 49, 51, 50, 48 for i = 2. Unlike the moving pass above, an exchange leaves the
        // other cards where they are.
        table.exchangePass(static_cast<int>(c.draws.size()), 52);
        const std::vector<int> order = dealOrder();
        EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), c.front) << c.name;
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 52u) << c.name << ": every card once";
        EXPECT_EQ(eng::random::queuedCount(), 0u) << c.name;
        eng::random::clearQueue();
    }
}

TEST_F(CardTableTest, EachDealtCardIsAFreshDrawFromTheRemainder) {
    table.initDeck(cards::klondikeSuits);
    eng::random::queue(std::vector<uint32_t>(50, 0));
    table.shuffleFirstPass();  // 51, 50, ..., 2, 0, 1
    eng::Array* column = eng::Array::create();
    // Puts the base record into the column first, which is why the column holds three records
    // after two cards.
    table.addCardSpace(*layer, column, 105, 313, "cardplace.png", 1.92f);

    // 53 mod 52 is 1, and the deck 51, 50, 49 and so on has card 50 there. With that card gone, 50
    // mod 51 is 50, the last place, where card 1 lies.
    eng::random::queue({53, 50});  // position 1 of 52, then position 50 of 51 (the last)
    cardDetails* first = table.addCardGraphics(*layer, column, 105, 313, 1.75f, false);
    cardDetails* second = table.addCardGraphics(*layer, column, 105, 323, 1.75f, true);
    ASSERT_TRUE(first && second);

    EXPECT_EQ(first->deckIndex, 50);
    // Card 50 is 3 * 13 + 11, so it has value 12 in the fourth suit: the King of Diamonds. A
    // face-down record still knows its front picture, although its sprite shows the back.
    EXPECT_EQ(first->imageName->str(), "c413.png");
    EXPECT_FALSE(first->faceUp);
    EXPECT_EQ(textureOf(first), "cardback1.png");
    EXPECT_EQ(first->value, -1);
    EXPECT_EQ(first->pile, column);
    EXPECT_FLOAT_EQ(first->sprite->getScale(), 1.75f);
    // The sprite is placed by its middle and y counts from the bottom: 105 + 35 = 140 and 800 -
    // 313 - 49 = 438. The scale of 1.75 plays no part in this.
    EXPECT_EQ(first->sprite->getPosition(), eng::Vec2(140, 438)) << "placed as a 70 x 98 picture with top-left (105, 313)";
    EXPECT_EQ(first->sprite->getParent(), layer);

    EXPECT_EQ(second->deckIndex, 1);
    EXPECT_TRUE(second->faceUp);
    EXPECT_EQ(textureOf(second), "c13.png");

    ASSERT_EQ(column->count(), 3u);
    EXPECT_EQ(column->last<cardDetails>(), second);
    EXPECT_EQ(table.dealDeck->count(), 50u);
    for (eng::Object* c : *table.dealDeck) EXPECT_NE(static_cast<card*>(c)->deckIndex, 50);

    table.suffelCards(26);
    EXPECT_EQ(table.dealDeck->count(), 52u) << "a new shuffle starts from the whole deck";
    std::vector<int> order = dealOrder();
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 52u);

    CardTable empty;
    // Building a deck fills masterDeck alone. Without a shuffle the deal deck is empty, so the
    // call returns null and leaves the column as it was.
    empty.initDeck(cards::klondikeSuits);
    EXPECT_EQ(empty.addCardGraphics(*layer, column, 0, 0, 1, false), nullptr) << "nothing shuffled, nothing to deal";
    EXPECT_EQ(column->count(), 3u);
}

TEST_F(CardTableTest, BackPictureIsTheOneTheSceneChose) {
    EXPECT_EQ(table.backImage, "cardback1.png") << "the first card back until a scene chooses";
    struct Case {
        int selected;
        const char* back;
    };
    for (const Case& c : {Case{0, "cardback1.png"}, Case{4, "cardback5.png"}}) {
        // Chosen before the deck is built, to show that initDeck() does not put the first back in
        // again. Choice 4 gives cardback5.png because the file names count from 1.
        table.setBackPicture(cards::cardBackName(c.selected));
        table.initDeck(cards::klondikeSuits);
        EXPECT_EQ(table.backImage, c.back) << "building the deck keeps the chosen back";
    }
}

TEST_F(CardTableTest, TurningACardChangesItsPictureButLeavesABaseRecordAlone) {
    table.initDeck(cards::klondikeSuits);
    table.suffelCards(26);
    eng::Array* group = eng::Array::create();
    // Unlike addCardSpace(), which fills a pile it is given, this call makes the pile itself, adds
    // it to the group and returns it.
    eng::Array* pile = table.addCardSpace1(*layer, group, 70, 110, 1.8f);
    ASSERT_EQ(group->count(), 1u);
    EXPECT_EQ(group->at<eng::Array>(0), pile);
    cardDetails* base = pile->at<cardDetails>(0);
    EXPECT_TRUE(base->isBase());
    EXPECT_EQ(base->pile, pile);
    EXPECT_FALSE(base->faceUp);
    EXPECT_FLOAT_EQ(base->sprite->getScale(), 1.8f);

    table.setCardImage(base);
    EXPECT_FALSE(base->faceUp);
    EXPECT_EQ(textureOf(base), "cardplace.png");
    // Set by hand so that the next call has something to spoil: a setBackImage() that treated the
    // base record like a card would clear the flag and change the picture.
    base->faceUp = true;  // whatever it says, a base record keeps it
    table.setBackImage(base);
    EXPECT_TRUE(base->faceUp);
    EXPECT_EQ(textureOf(base), "cardplace.png");

    cardDetails* c = table.addCardGraphics(*layer, pile, 70, 110, 1.6f, false);
    table.setCardImage(c);
    EXPECT_TRUE(c->faceUp);
    EXPECT_EQ(textureOf(c), c->imageName->str());
    table.setBackImage(c);
    EXPECT_FALSE(c->faceUp);
    EXPECT_EQ(textureOf(c), "cardback1.png");
}

TEST_F(CardTableTest, UndoDataHoldsExactlyTheLastMove) {
    table.initDeck(cards::klondikeSuits);
    table.suffelCards(26);
    eng::Array* column = eng::Array::create();
    table.addCardSpace(*layer, column, 105, 313, "cardplace.png", 1.92f);
    for (int i = 0; i < 3; ++i) table.addCardGraphics(*layer, column, 105, 313 + 10.0f * i, 1.75f, i == 2);
    // Uneven fractions show that the undo record keeps whole numbers by cutting off, not by
    // rounding: 10.7 becomes 10 and 20.9 becomes 20.
    column->at<cardDetails>(1)->sprite->setPosition(10.7f, 20.9f);

    eng::Array* moveStack = table.moveStack;
    // Starts at 1 because place 0 holds the base record, which is not part of a move.
    for (std::size_t i = 1; i < column->count(); ++i) moveStack->addObject(column->objectAtIndex(i));
    table.setUndoData(moveStack);
    ASSERT_EQ(table.undoList->count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const undoData* record = table.undoList->at<undoData>(i);
        const cardDetails* moved = moveStack->at<cardDetails>(i);
        EXPECT_EQ(record->card.get(), moved) << "bottom card first";
        // The record remembers the pile the card lies in at this moment, so the undo data has to
        // be taken before the cards change piles.
        EXPECT_EQ(record->pile.get(), column);
        EXPECT_EQ(record->faceUp, moved->faceUp);
    }
    EXPECT_EQ(table.undoList->at<undoData>(0)->x, 10);
    EXPECT_EQ(table.undoList->at<undoData>(0)->y, 20);
    EXPECT_TRUE(table.undoList->at<undoData>(2)->faceUp);

    table.emptymoveStack();
    moveStack->addObject(column->lastObject());
    table.setUndoData(moveStack);
    // The second call replaces the three earlier records and does not add to them, so just the
    // latest move can be undone.
    ASSERT_EQ(table.undoList->count(), 1u);
    EXPECT_EQ(table.undoList->at<undoData>(0)->card.get(), column->last<cardDetails>());

    // Empties the column, but the undo record and the move stack still refer to the card and keep
    // it readable.
    CardTable::EmptyList(column);
    EXPECT_EQ(table.undoList->at<undoData>(0)->card->deckIndex, moveStack->at<cardDetails>(0)->deckIndex)
        << "a record stays readable after its card has left the table";
}

TEST_F(CardTableTest, EmptyListKeepsOnlyTheBaseRecord) {
    table.initDeck(cards::klondikeSuits);
    table.suffelCards(26);
    eng::Array* pile = eng::Array::create();
    cardDetails* base = table.addCardSpace(*layer, pile, 0, 0, "cardplace.png", 1.92f);

    // A pile with nothing but its base record is left as it is, and the base picture stays on the
    // layer.
    CardTable::EmptyList(pile);
    ASSERT_EQ(pile->count(), 1u);
    EXPECT_EQ(pile->at<cardDetails>(0), base);
    EXPECT_EQ(base->sprite->getParent(), layer);

    // These references keep the sprites alive after their records have gone, so that their parent
    // can still be read in the last check.
    std::vector<eng::RefPtr<eng::Sprite>> pictures;
    for (int i = 0; i < 3; ++i) pictures.push_back(table.addCardGraphics(*layer, pile, 0, 0, 1.75f, false)->sprite);
    CardTable::EmptyList(pile);
    ASSERT_EQ(pile->count(), 1u);
    EXPECT_EQ(pile->at<cardDetails>(0), base);
    EXPECT_EQ(base->sprite->getParent(), layer);
    // Having no parent means that the picture has left the screen too, not just the record its
    // pile.
    for (const auto& picture : pictures) EXPECT_EQ(picture->getParent(), nullptr);
}

}  // namespace
