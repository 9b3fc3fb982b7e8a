#pragma once
// The window's keyboard while an edit box has the focus: SDL's text input is
// on only then, typed text goes into the box, and Backspace, Return, Escape and
// paste (Ctrl+V, Shift+Insert) edit it instead of reaching the scene.
#include <SDL_events.h>

namespace eng {

// Sets the edit boxes' keyboard hooks to SDL's text input (and stops the text
// input SDL starts on its own); uninstall clears them again.
void installSdlTextInput();
void uninstallSdlTextInput();

// Text typed into the window: goes to the focused box, if any.
void routeTextInput(const SDL_TextInputEvent& event);
// True when the key belongs to the focused box (or is the release of a key
// that did): the scene must not hear of it.
bool routeKeyToEditBox(const SDL_KeyboardEvent& event);

}  // namespace eng
