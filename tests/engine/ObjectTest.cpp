/*
 * Checks reference counting across the containers, the node tree and the autorelease pool. Tracked
 * objects are made autoreleased, handed to a holder, and the pool is drained; the number still
 * alive then tells who really owns them.
 */
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

// Counts the live instances, to see exactly when the last reference goes.
class Tracked : public Object {
public:
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    bool init() { return true; }
};

class ObjectTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter is static and outlives a test, so each one starts it from zero.
        Tracked::alive = 0;
    }
    // Gives up the pool's own references; before this, a count would include them.
    static void drain() { AutoreleasePool::current().drain(); }
};

TEST_F(ObjectTest, ArrayKeepsWhatItHoldsAndDropsWhatItRemoves) {
    RefPtr<Array> pile = Array::create();
    auto* first = createAutoreleased<Tracked>();
    auto* second = createAutoreleased<Tracked>();
    pile->addObject(first);
    pile->addObject(second);
    pile->addObject(first);  // held twice: two references
    drain();
    EXPECT_EQ(Tracked::alive, 2);
    EXPECT_EQ(first->getReferenceCount(), 2u);

    pile->removeObject(first);  // the first occurrence only
    EXPECT_EQ(pile->count(), 2u);
    // Removing the entry at 0 leaves second, first.
    EXPECT_EQ(pile->indexOfObject(first), 1);
    pile->removeObjectAtIndex(5);  // out of range: nothing happens
    EXPECT_EQ(pile->objectAtIndex(5), nullptr);
    pile->insertObject(createAutoreleased<Tracked>(), 99);  // appended
    EXPECT_EQ(pile->count(), 3u);
    drain();
    EXPECT_EQ(Tracked::alive, 3);

    // The array is now second, first, new: this drops the new one, and index 0 below drops second.
    pile->removeLastObject();
    EXPECT_EQ(Tracked::alive, 2);
    pile->removeObjectAtIndex(0);
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(pile->last<Tracked>(), first);
    pile.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(ObjectTest, DictionaryReplacesValuesAndSurvivesSettingTheSameOneAgain) {
    RefPtr<Dictionary> record = Dictionary::create();
    auto* value = createAutoreleased<Tracked>();
    record->setObject(value, "card");
    drain();
    // Releasing the old value before retaining the new one would destroy the object here, since
    // both are the same.
    record->setObject(value, "card");  // its only holder sets it again
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(record->objectForKey("card"), value);
    record->setObject(createAutoreleased<Tracked>(), "card");
    drain();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(record->objectForKey("missing"), nullptr);
    record->removeAllObjects();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(ObjectTest, FrameEndReleasesWhatNothingKept) {
    createAutoreleased<Tracked>();
    Node* child = Node::create();
    RefPtr<Node> parent = Node::create();
    parent->addChild(child);
    RefPtr<Tracked> kept = createAutoreleased<Tracked>();
    // The end of this frame drains the pool: the first object dies, while kept is held by its
    // RefPtr.
    advance(1.0 / 60);
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(child->getReferenceCount(), 1u);  // only its parent holds it
    EXPECT_EQ(String::create("42")->intValue(), 42);
    // Text that is no number gives 0.
    EXPECT_EQ(String::create("cards")->intValue(), 0);
}

}  // namespace
