#pragma once
// A runner script: JSON Lines, one step per line. Points are in top-left
// design coordinates, as a person sees the screen.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "host/Host.h"

namespace runner {

struct Step {
    enum class Kind {
        TAP, DRAG, TOUCH_BEGAN, TOUCH_MOVED, TOUCH_ENDED, KEY_BACK, KEY_HINT, KEY_WINNABLE, WAIT, RANDOM, DUMP, SCREENSHOT,
        HOST_ANSWERS, CALLBACK, TYPE, CHECK_LABELS
    };
    Kind kind = Kind::WAIT;
    int line = 0;
    eng::Vec2 at;        // tap, touch, start of a drag
    eng::Vec2 to;        // end of a drag
    bool hasPoint = false;  // an "ended" touch may leave its point out
    int moves = 0;       // drag
    double seconds = 0;  // wait
    std::vector<uint32_t> values;  // random
    std::string path;    // dump, screenshot
    std::string json;    // hostAnswers: the answers object, checked
    std::string callback;         // callback: its host name ("ApiLaunchMenuScreen")
    host::Arguments arguments;    // callback: "args", checked against the callback
    std::string text;             // type: what is typed
    std::string into;             // type: the name of the edit box; empty = the one being edited
    std::map<std::string, std::string> widest;  // checkLabels: shown text -> the widest text it can become
};

struct ScriptError {
    int line = 0;
    std::string reason;
};

// Every step of the script, or the first bad line. Blank lines are skipped.
// Touches are checked as a whole: a move or an end needs a touch that began.
struct ParsedScript {
    std::vector<Step> steps;
    std::optional<ScriptError> error;
};
ParsedScript parseScript(const std::string& text);

// Drags without "steps" move this many times.
constexpr int DEFAULT_DRAG_MOVES = 10;

}  // namespace runner
