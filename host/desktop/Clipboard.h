#pragma once
// Writing text to the desktop clipboard through the usual command-line tools,
// for a desktop host that has no window library of its own at hand.
#include <string>

namespace host {

// wl-copy on Wayland, xclip or xsel on X11; false when none is available.
bool copyWithClipboardTool(const std::string& text);

}  // namespace host
