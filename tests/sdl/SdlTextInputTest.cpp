// The window's keys while an edit box has the focus.
#include "engine/platform/sdl/SdlTextInput.h"

#include <cstring>

#include "engine/widgets/EditBox.h"
#include "tests/support/EngineTest.h"

namespace {

SDL_KeyboardEvent key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_KeyboardEvent event{};
    event.type = type;
    event.repeat = repeat ? 1 : 0;
    event.keysym.sym = code;
    return event;
}

class SdlTextInputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Layer* layer = eng::Layer::create();
        box = eng::EditBox::create(eng::Size(300, 50), "");
        layer->addChild(box);
        runScene(layer);
    }
    eng::EditBox* box = nullptr;
};

TEST_F(SdlTextInputTest, BackspaceEditsTheFocusedBoxAndNeverReachesTheSceneAsTheBackKey) {
    box->setText("ann");
    box->openKeyboard();
    EXPECT_TRUE(eng::routeKeyToEditBox(key(SDL_KEYDOWN, SDLK_BACKSPACE)));
    EXPECT_TRUE(eng::routeKeyToEditBox(key(SDL_KEYDOWN, SDLK_BACKSPACE, true)));  // held: it repeats
    EXPECT_TRUE(eng::routeKeyToEditBox(key(SDL_KEYUP, SDLK_BACKSPACE)));
    EXPECT_EQ(box->getText(), "a");
    // Letters come as text input; their key events are the box's too.
    SDL_TextInputEvent typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text, "b");
    EXPECT_TRUE(eng::routeKeyToEditBox(key(SDL_KEYDOWN, SDLK_b)));
    eng::routeTextInput(typed);
    EXPECT_TRUE(eng::routeKeyToEditBox(key(SDL_KEYUP, SDLK_b)));
    EXPECT_EQ(box->getText(), "ab");

    // Return ends the editing; its release still belongs to the box.
    EXPECT_TRUE(eng::routeKeyToEditBox(key(SDL_KEYDOWN, SDLK_RETURN)));
    EXPECT_EQ(eng::EditBox::focused(), nullptr);
    EXPECT_TRUE(eng::routeKeyToEditBox(key(SDL_KEYUP, SDLK_RETURN)));

    // Without a focused box the keys are the scene's: Backspace is the back key again.
    EXPECT_FALSE(eng::routeKeyToEditBox(key(SDL_KEYDOWN, SDLK_BACKSPACE)));
    EXPECT_FALSE(eng::routeKeyToEditBox(key(SDL_KEYUP, SDLK_BACKSPACE)));
    eng::routeTextInput(typed);
    EXPECT_EQ(box->getText(), "ab");
}

TEST_F(SdlTextInputTest, EscapeOnlyEndsTheEditing) {
    box->openKeyboard();
    EXPECT_TRUE(eng::routeKeyToEditBox(key(SDL_KEYDOWN, SDLK_ESCAPE)));
    EXPECT_EQ(eng::EditBox::focused(), nullptr);
    EXPECT_TRUE(eng::routeKeyToEditBox(key(SDL_KEYUP, SDLK_ESCAPE)));  // not a back key for the scene
    EXPECT_FALSE(eng::routeKeyToEditBox(key(SDL_KEYUP, SDLK_ESCAPE)));
}

}  // namespace
