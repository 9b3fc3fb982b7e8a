/*
 * Exercises the text box from the player's side: taps move a single shared focus between two
 * boxes, typed text goes into the focused one, and the delegate hears about it. The fixture puts
 * both boxes on one layer in a running scene, and a recording delegate turns each callback into a
 * string, so the tests can compare the exact order of events. Focus and keyboard hooks are static
 * to the box class and not tied to one box, so teardown has to clear the hooks.
 */
#include "engine/widgets/EditBox.h"

#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace {

// Records what the boxes tell their delegate.
class RecordingDelegate : public eng::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(eng::EditBox* box) override { events.push_back("begin " + box->getName()); }
    void editBoxEditingDidEnd(eng::EditBox* box) override { events.push_back("end " + box->getName()); }
    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override {
        events.push_back("changed " + box->getName() + " " + text);
    }
    void editBoxReturn(eng::EditBox* box) override { events.push_back("return " + box->getName()); }
    std::vector<std::string> events;
};

class EditBoxTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = eng::Layer::create();
        first = addBox("first", eng::Vec2(300, 600));
        second = addBox("second", eng::Vec2(300, 400));
        runScene(layer);
    }
    void TearDown() override {
        // The hooks of a test may capture its local counters by reference. They are cleared before
        // the base teardown, so that a box losing the focus there cannot call into variables that
        // are gone.
        eng::EditBox::setKeyboardHooks({});
        EngineTest::TearDown();
    }

    // With these centres and a size of 400 x 60 the boxes do not overlap: y 570 to 630 for the
    // first and 370 to 430 for the second.
    eng::EditBox* addBox(const std::string& name, const eng::Vec2& centre) {
        eng::EditBox* box = eng::EditBox::create(eng::Size(400, 60), "");
        box->setName(name);
        box->setPosition(centre);
        box->setDelegate(&delegate);
        layer->addChild(box);
        return box;
    }
    // Taps the middle of a box (engine coordinates to the tap's top-left ones).
    void tapBox(const eng::EditBox* box) { tapAt(box->getPositionX(), 800 - box->getPositionY()); }

    // Both boxes are given the address of this member, which as part of the fixture outlives
    // TearDown.
    RecordingDelegate delegate;
    eng::Layer* layer = nullptr;
    eng::EditBox* first = nullptr;
    eng::EditBox* second = nullptr;
};

TEST_F(EditBoxTest, ATapGivesTheFocusAndATapElsewhereTakesItAway) {
    int shown = 0, hidden = 0;
    eng::EditBox::setKeyboardHooks({[&shown](eng::EditBox*) { ++shown; }, [&hidden] { ++hidden; }});

    tapBox(first);
    EXPECT_EQ(eng::EditBox::focused(), first);
    tapBox(second);  // the focus moves: one box at a time
    EXPECT_EQ(eng::EditBox::focused(), second);
    EXPECT_FALSE(first->isEditing());
    tapAt(1000, 100);  // beside every box
    EXPECT_EQ(eng::EditBox::focused(), nullptr);
    // When the focus moves, the old box ends before the new one begins, so there is no moment with
    // two boxes editing.
    EXPECT_EQ(delegate.events,
              (std::vector<std::string>{"begin first", "end first", "begin second", "end second"}));
    // Moving from one box to the other hides and shows the keyboard again, hence two of each:
    // first shown, hidden, second shown, hidden.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(hidden, 2);

    // A hidden or disabled box takes no tap.
    second->setVisible(false);
    tapBox(second);
    first->setEnabled(false);
    tapBox(first);
    EXPECT_EQ(eng::EditBox::focused(), nullptr);
}

TEST_F(EditBoxTest, TypingKeepsToTheMaximumLengthInCharactersAndDropsControlCharacters) {
    struct Case {
        int maxLength;
        std::vector<std::string> typed;
        int deletes;
        std::string expected;
    };
    // A maximum of 0 means no limit. With a limit of 3, "ab" leaves room for one more character,
    // so "cd" adds its c and loses its d; the excess is cut and the insert is not refused as a
    // whole.
    const Case cases[] = {
        {0, {"ann"}, 0, "ann"},
        {3, {"ab", "cd"}, 0, "abc"},
        {10, {"line\none\ttab\r"}, 0, "lineonetab"},
        {2, {"\xc3\xa9t\xc3\xa9"}, 0, "\xc3\xa9t"},  // two characters, three bytes
        {0, {"n\xc3\xa9"}, 1, "n"},                   // Backspace takes the whole character
        {0, {"a"}, 3, ""},                            // and nothing once the text is empty
    };
    for (const Case& c : cases) {
        // The box is reused, so the text left by the case before is emptied first.
        first->setText("");
        first->setMaxLength(c.maxLength);
        first->openKeyboard();
        for (const std::string& text : c.typed) first->insertText(text);
        for (int i = 0; i < c.deletes; ++i) first->deleteBackward();
        // The first typed piece names the failing case, so a new case needs at least one piece.
        EXPECT_EQ(first->getText(), c.expected) << c.typed.front();
    }
}

TEST_F(EditBoxTest, OnlyThePlayersChangesReachTheDelegate) {
    first->setText("set by code");
    EXPECT_TRUE(delegate.events.empty());
    first->openKeyboard();
    first->insertText("!");
    first->deleteBackward();
    first->pressReturn();
    // The delegate gets the whole new text after each edit, not the key pressed. Return first ends
    // the editing, giving up the focus, and then reports itself. The setText call leaves no entry.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"begin first", "changed first set by code!",
                                                         "changed first set by code", "end first", "return first"}));
    EXPECT_EQ(eng::EditBox::focused(), nullptr);
}

TEST_F(EditBoxTest, APasswordIsDrawnMaskedAndThePlaceholderOnlyWhileEmptyAndIdle) {
    first->setPlaceHolder("Enter Password");
    first->setInputFlag(eng::EditBox::InputFlag::PASSWORD);
    EXPECT_TRUE(first->getPlaceholderLabel()->isVisible());
    EXPECT_FALSE(first->getTextLabel()->isVisible());

    first->openKeyboard();
    EXPECT_FALSE(first->getPlaceholderLabel()->isVisible());
    // The literal is split because a hex escape takes in as many hex digits as follow, and the c
    // of "cret" is one.
    first->insertText("s\xc3\xa9" "cret");
    EXPECT_EQ(first->getText(), "s\xc3\xa9" "cret");
    // Six characters give six stars although the text has seven bytes: the mask counts characters,
    // so its length does not give away an accent.
    EXPECT_EQ(first->getTextLabel()->getString(), "******");
    EXPECT_EQ(first->displayedText(), "******");
}

TEST_F(EditBoxTest, ABoxThatIsHiddenOrLeavesTheScreenCannotBeTypedInto) {
    first->openKeyboard();
    EXPECT_EQ(eng::EditBox::typingTarget(), first);
    layer->setVisible(false);  // its screen is hidden: the focus goes with the next key
    EXPECT_EQ(eng::EditBox::typingTarget(), nullptr);
    EXPECT_EQ(eng::EditBox::focused(), nullptr);

    layer->setVisible(true);
    second->openKeyboard();
    // The pointer is not used after this, as the layer may have held the last reference to the
    // box.
    second->removeFromParent();
    // Removal takes the focus at once; unlike with the hidden layer, no typingTarget call is
    // needed in between.
    EXPECT_EQ(eng::EditBox::focused(), nullptr);
}

}  // namespace
