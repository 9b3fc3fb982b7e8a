// The runner's dump of a table: piles without their base record, card lists
// that are not piles, and nested lists of objects.
#include "cards/table/TableStateWriter.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "tests/support/EngineTest.h"

namespace {

// The picture name is the same for each card, so rank and suit in the dump come from the deck
// index.
cardDetails* cardOf(int deckIndex, bool faceUp) {
    cardDetails* details = cardDetails::create();
    details->deckIndex = deckIndex;
    details->faceUp = faceUp;
    details->imageName = eng::String::create("c.png");
    return details;
}

TEST(TableStateWriterTest, WritesHandsTricksAndNestedSeats) {
    CardTable deck;
    // Thirteen cards to a suit, so index / 13 gives the suit and index % 13 the rank from Deuce up
    // to Ace: 10 is the Queen of Spades, 26 the Deuce of Clubs, 51 = 3 * 13 + 12 the Ace of
    // Diamonds.
    deck.initDeck(cards::pyramidSuits);
    eng::RefPtr<eng::Array> pile = eng::Array::create(), hand = eng::Array::create();
    pile->addObject(cardDetails::create());  // the base record
    pile->addObject(cardOf(26, true));
    hand->addObject(cardOf(10, false));
    hand->addObject(cardOf(51, true));

    TableStateWriter writer(deck);
    // pile() leaves out the first entry, while cards() writes the whole array, so a hand sent
    // through pile() would lose a card. Each begin call needs its end call, inner ones first,
    // before finish().
    writer.pile("pile", pile).beginArray("seats");
    writer.beginObject().field("name", "You").cards("hand", hand).endObject();
    writer.beginObject().field("name", "Ana").cardField("card", hand->at<cardDetails>(1)).cardField("none", nullptr);
    writer.endObject().endArray().beginArray("marks").element(4).element(7).endArray();
    const std::string json = writer.finish();

    rapidjson::Document dump;
    dump.Parse(json.c_str());
    ASSERT_FALSE(dump.HasParseError()) << json;
    ASSERT_EQ(dump["pile"].Size(), 1u) << "without the base record";
    EXPECT_STREQ(dump["pile"][0]["rank"].GetString(), "Deuce");
    EXPECT_STREQ(dump["pile"][0]["suit"].GetString(), "Clubs");
    const rapidjson::Value& seats = dump["seats"];
    ASSERT_EQ(seats.Size(), 2u);
    EXPECT_STREQ(seats[0]["name"].GetString(), "You");
    ASSERT_EQ(seats[0]["hand"].Size(), 2u) << "every card of a hand";
    EXPECT_STREQ(seats[0]["hand"][0]["rank"].GetString(), "Queen");
    EXPECT_STREQ(seats[0]["hand"][0]["suit"].GetString(), "Spades");
    EXPECT_FALSE(seats[0]["hand"][0]["faceUp"].GetBool());
    EXPECT_STREQ(seats[1]["card"]["rank"].GetString(), "Ace");
    EXPECT_STREQ(seats[1]["card"]["suit"].GetString(), "Diamonds");
    // A null card still gets its key, with a JSON null as the value.
    EXPECT_TRUE(seats[1]["none"].IsNull());
    ASSERT_EQ(dump["marks"].Size(), 2u);
    EXPECT_EQ(dump["marks"][1].GetInt(), 7);
}

}  // namespace
