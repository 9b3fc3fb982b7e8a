/*
 * Checks that the notification center delivers posts by name and copes with observers that come
 * and go while a post is running. Callbacks append to a shared list, so one comparison shows who
 * was called, how often and in which order. Observers are told apart by address alone.
 */
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

class NotificationCenterTest : public EngineTest {
protected:
    NotificationCenter& center = *NotificationCenter::getInstance();
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;  // observer identities
};

TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostIsNotCalledAfterwards) {
    center.addObserver(&a, [&](Object*) {
        calls.push_back("a");
        // b is removed before its turn and must be skipped, while c, registered behind both
        // removed entries, must still be reached.
        center.removeObserver(&b, "score");
        center.removeObserver(&a, "score");  // and itself
    }, "score");
    center.addObserver(&b, [&](Object*) { calls.push_back("b"); }, "score");
    center.addObserver(&c, [&](Object*) { calls.push_back("c"); }, "score");
    center.postNotification("score");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    calls.clear();
    center.postNotification("score");
    EXPECT_EQ(calls, std::vector<std::string>{"c"});
    EXPECT_EQ(center.observerCount("score"), 1u);
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostHearsFromTheNextPostOn) {
    center.addObserver(&a, [&](Object*) {
        calls.push_back("a");
        // The second post registers b once more while b is already waiting, which replaces the
        // entry: b is still called once, neither lost nor doubled.
        center.addObserver(&b, [&](Object*) { calls.push_back("b"); }, "score");
    }, "score");
    center.postNotification("score");
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    center.postNotification("score");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(NotificationCenterTest, DeliversTheObjectToObserversOfThatNameOnly) {
    RefPtr<String> text = String::create("reply");
    center.addObserver(&a, [&](Object* object) { calls.push_back(static_cast<String*>(object)->str()); }, "httpresponse");
    // A second registration of the same observer and name replaces the first.
    center.addObserver(&a, [&](Object* object) { calls.push_back("again:" + static_cast<String*>(object)->str()); },
                       "httpresponse");
    center.addObserver(&a, [&](Object*) { calls.push_back("other"); }, "other");
    center.addObserver(&b, [&](Object*) { calls.push_back("b"); }, "other");
    center.postNotification("httpresponse", text);
    EXPECT_EQ(calls, std::vector<std::string>{"again:reply"});
    // Two and not three, because the second "httpresponse" registration took the place of the
    // first; "other" is the second one.
    EXPECT_EQ(center.removeAllObservers(&a), 2);
    EXPECT_FALSE(center.isObserving(&a, "other"));
    EXPECT_TRUE(center.isObserving(&b, "other"));
}

}  // namespace
