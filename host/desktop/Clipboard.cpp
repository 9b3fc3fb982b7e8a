/*
 * Picks a clipboard tool that suits the session and hands it the text.
 */
#include "host/desktop/Clipboard.h"

#include <cstdlib>
#include <vector>

#include "host/desktop/ProcessLauncher.h"

namespace host {

bool copyWithClipboardTool(const std::string& text) {
    std::vector<std::vector<std::string>> tools;
    if (std::getenv("WAYLAND_DISPLAY")) tools.push_back({"wl-copy"});
    if (std::getenv("DISPLAY")) {
        tools.push_back({"xclip", "-selection", "clipboard"});
        tools.push_back({"xsel", "--clipboard", "--input"});
    }
    for (const auto& tool : tools) {
        // The first tool found decides the result; if its launch fails, the later ones are not
        // tried.
        if (isProgramOnPath(tool[0])) return launchProgram(tool, text);
    }
    return false;
}

}  // namespace host
