// Piles that hold cards only, with no base record (Spider's stock groups and
// completed runs), in the kit's links to the card model and in the runner's
// dump; and the hit box of a card.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "cards/CardTable.h"
#include "cards/table/HitBox.h"
#include "cards/table/TablePiles.h"
#include "cards/table/TableStateWriter.h"

namespace {

// Puts a new card on top of the pile and points it back at that pile. The picture name is the same
// for each card, so the ranks checked below can only come from the deck index.
cardDetails* cardOn(eng::Array* pile, int deckIndex, bool faceUp) {
    cardDetails* details = cardDetails::create();
    details->imageName = eng::String::create("c12.png");
    details->deckIndex = deckIndex;
    details->faceUp = faceUp;
    details->pile = pile;
    pile->addObject(details);
    return details;
}

// The first entry is a blank cardDetails with no picture or deck index set, which link() and
// group() leave out of the cards.
eng::Array* pileWithBase() {
    eng::Array* pile = eng::Array::create();
    cardDetails* base = cardDetails::create();
    base->pile = pile;
    pile->addObject(base);
    return pile;
}

TEST(PilesWithoutBaseTest, LinksAndDumpsTakeEveryCardOfAPileWithoutABaseRecord) {
    CardTable deck;
    // With one suit the index runs through thirteen ranks and starts again: 0 is a Deuce, 12 an
    // Ace, and 25 = 13 + 12 the next Ace.
    deck.initOneSuitDeck(cards::klondikeSuits, 8);
    const eng::RefPtr<eng::Array> column = pileWithBase();
    cardOn(column, 12, true);  // the Ace
    const eng::RefPtr<eng::Array> group = eng::Array::create();
    cardOn(group, 0, false);  // a Deuce first
    cardOn(group, 25, false);  // the second deck's Ace

    TablePiles piles;
    piles.link(column, {model::PileRole::Column, 0});
    piles.linkWithoutBase(group, {model::PileRole::StockGroup, 0});
    const model::Table table = piles.snapshot(deck);
    ASSERT_EQ(table.find({model::PileRole::Column, 0})->cards.size(), 1u);
    const std::vector<model::Card>& stock = table.find({model::PileRole::StockGroup, 0})->cards;
    ASSERT_EQ(stock.size(), 2u);
    EXPECT_EQ(stock[0].value, model::DEUCE);
    EXPECT_EQ(stock[1].value, model::ACE);
    EXPECT_EQ(stock[1].deckIndex, 25);
    // Linked again with a base record, its first card counts as the base.
    piles.link(group, {model::PileRole::StockGroup, 0});
    EXPECT_EQ(piles.snapshot(deck).find({model::PileRole::StockGroup, 0})->cards.size(), 1u);

    const eng::RefPtr<eng::Array> groups = eng::Array::create();
    groups->addObject(group);
    const eng::RefPtr<eng::Array> columns = eng::Array::create();
    columns->addObject(column);
    rapidjson::Document dump;
    // A group is an array of piles, so the first index below a name picks the pile and the second
    // the card. group() drops the first entry of a pile, groupWithoutBase() keeps it.
    dump.Parse(TableStateWriter(deck).group("tableau", columns).groupWithoutBase("stock", groups).finish().c_str());
    ASSERT_TRUE(dump.IsObject());
    ASSERT_EQ(dump["tableau"][0].Size(), 1u);
    EXPECT_STREQ(dump["tableau"][0][0]["rank"].GetString(), "Ace");
    ASSERT_EQ(dump["stock"][0].Size(), 2u);
    EXPECT_STREQ(dump["stock"][0][0]["rank"].GetString(), "Deuce");
    EXPECT_FALSE(dump["stock"][0][0]["faceUp"].GetBool());
}

TEST(PilesWithoutBaseTest, AHitFallsStrictlyInsideTheReachAroundTheCardsCentre) {
    const eng::RefPtr<cardDetails> card = cardDetails::create();
    EXPECT_FALSE(hitsCard(card, 0, 0, 1)) << "no picture, no hit";
    EXPECT_FALSE(hitsCard(nullptr, 0, 0, 1));
    card->sprite = eng::Sprite::create();
    card->sprite->setContentSize(eng::Size(70, 98));
    card->sprite->setPosition(100, 200);
    // The reach is a share of the full width and height, measured to either side of the centre. At
    // 0.825 that is 70 * 0.825 = 57.75 across, so 57 off hits and 58 misses, and 98 * 0.825 =
    // 80.85 up, so 80 hits and 81 misses. At 1.0 a distance of exactly 70 or 98 is a miss.
    const struct {
        int x, y;
        float reach;
        bool hit;
    } points[] = {{100, 200, 0.825f, true}, {157, 200, 0.825f, true},  {158, 200, 0.825f, false},
                  {100, 280, 0.825f, true}, {100, 281, 0.825f, false}, {169, 297, 1.0f, true},
                  {170, 200, 1.0f, false},  {31, 103, 1.0f, true},     {100, 102, 1.0f, false}};
    for (const auto& point : points) {
        EXPECT_EQ(hitsCard(card, point.x, point.y, point.reach), point.hit) << point.x << ", " << point.y;
    }
}

}  // namespace
