#include "engine/platform/sdl/SdlTextInput.h"

#include <SDL.h>

#include <set>
#include <string>

#include "engine/widgets/EditBox.h"

namespace eng {
namespace {

// Keys pressed while a box had the focus: their release is the box's too, even
// if the focus has gone meanwhile (the back key acts on release).
std::set<SDL_Keycode>& keysTakenByBox() {
    static std::set<SDL_Keycode> keys;
    return keys;
}

bool isPaste(const SDL_Keysym& key) {
    const bool control = (key.mod & KMOD_CTRL) != 0, shift = (key.mod & KMOD_SHIFT) != 0;
    return (key.sym == SDLK_v && control) || (key.sym == SDLK_INSERT && shift);
}

void paste(EditBox& box) {
    if (!SDL_HasClipboardText()) return;
    char* text = SDL_GetClipboardText();
    if (!text) return;
    const std::string pasted(text);
    SDL_free(text);
    box.insertText(pasted);  // line breaks are dropped by the box
}

void editWithKey(EditBox& box, const SDL_Keysym& key) {
    if (isPaste(key)) {
        paste(box);
        return;
    }
    switch (key.sym) {
        case SDLK_BACKSPACE: box.deleteBackward(); return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: box.pressReturn(); return;
        case SDLK_ESCAPE: box.closeKeyboard(); return;  // as a phone's back key first hides its keyboard
        default: return;  // the characters come as text input
    }
}

}  // namespace

void installSdlTextInput() {
    SDL_StopTextInput();
    EditBox::setKeyboardHooks({[](EditBox*) { SDL_StartTextInput(); }, [] { SDL_StopTextInput(); }});
    if (EditBox::focused()) SDL_StartTextInput();
}

void uninstallSdlTextInput() { EditBox::setKeyboardHooks({}); }

void routeTextInput(const SDL_TextInputEvent& event) {
    if (EditBox* box = EditBox::typingTarget()) box->insertText(event.text);
}

bool routeKeyToEditBox(const SDL_KeyboardEvent& event) {
    std::set<SDL_Keycode>& taken = keysTakenByBox();
    if (event.type == SDL_KEYUP) return taken.erase(event.keysym.sym) > 0;
    EditBox* box = EditBox::typingTarget();
    if (!box) return false;
    taken.insert(event.keysym.sym);
    // Held Backspace repeats; the other keys act once.
    if (!event.repeat || event.keysym.sym == SDLK_BACKSPACE) editWithKey(*box, event.keysym);
    return true;
}

}  // namespace eng
