/*
 * Turns script text into a list of steps, or into the first error with its line. parseScript
 * checks the shape of the whole text, then goes line by line: a line that is not blank becomes its
 * own JSON document, LineParser turns that into one Step, and the loop holds the step against the
 * touch state left by earlier lines. LineParser sees a single line, so rules that span lines
 * belong in parseScript. Reasons travel back as strings, and parseScript adds the line number.
 */
#include "tools/runner/Script.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <set>
#include <sstream>

#include "engine/base/JsonShape.h"
#include "host/HostCallbacks.h"
#include "host/scripted/ScriptedHostJson.h"

namespace runner {
namespace {

using rapidjson::Value;

// Far enough off screen for any test, near enough that arithmetic stays exact.
constexpr double LARGEST_COORDINATE = 100000;
constexpr double LONGEST_WAIT = 24 * 3600;
constexpr int MOST_DRAG_MOVES = 100000;

// Reads one step from one JSON object. It keeps a reference and no copy, so the document must
// outlive the parser; in parseScript the parser is a temporary that is gone before its document.
class LineParser {
public:
    explicit LineParser(const Value& object) : object_(object) {}

    std::optional<Step> parse(std::string& error) {
        static const char* const KINDS[] = {"tap",    "drag",       "touch",       "key",      "wait",
                                            "random", "dump",       "screenshot",  "hostAnswers", "callback",
                                            "type",   "checkLabels"};
        const char* kind = nullptr;
        // Finds the member that names the step. The loop runs on after a match, so a line such as
        // {"tap": [1, 2], "wait": 1} is an error instead of running whichever kind stands first in
        // KINDS.
        for (const char* candidate : KINDS) {
            if (!object_.HasMember(candidate)) continue;
            if (kind) return fail(error, std::string("one step per line, not both \"") + kind + "\" and \"" + candidate + "\"");
            kind = candidate;
        }
        if (!kind)
            return fail(error,
                        "no step (tap, drag, touch, key, wait, random, dump, screenshot, hostAnswers, callback, type or "
                        "checkLabels)");
        const std::string name = kind;
        // Comes before the value is looked at, so an unknown member is reported ahead of a bad
        // value.
        if (!onlyMembers(name, error)) return std::nullopt;
        const Value& value = object_[kind];

        Step step;
        if (name == "tap") {
            step.kind = Step::Kind::TAP;
            if (!point(value, "tap", step.at, error)) return std::nullopt;
        } else if (name == "drag") {
            step.kind = Step::Kind::DRAG;
            if (!value.IsArray() || value.Size() != 2) return fail(error, "\"drag\" needs [[x1, y1], [x2, y2]]");
            // Each end of the drag must itself be a point; the first bad one stops the check and
            // supplies the reason.
            if (!point(value[0], "drag", step.at, error) || !point(value[1], "drag", step.to, error)) return std::nullopt;
            step.moves = DEFAULT_DRAG_MOVES;
            if (object_.HasMember("steps")) {
                const Value& moves = object_["steps"];
                // The type test must come first, because RapidJSON's GetInt asserts on anything
                // that is not an int. 0 is accepted; 2.5 and -1 are refused.
                if (!moves.IsInt() || moves.GetInt() < 0 || moves.GetInt() > MOST_DRAG_MOVES)
                    return fail(error, "\"steps\" must be a whole number from 0 to " + std::to_string(MOST_DRAG_MOVES));
                step.moves = moves.GetInt();
            }
        } else if (name == "touch") {
            if (!value.IsString()) return fail(error, "\"touch\" is \"began\", \"moved\" or \"ended\"");
            const std::string phase = value.GetString();
            if (phase == "began") step.kind = Step::Kind::TOUCH_BEGAN;
            else if (phase == "moved") step.kind = Step::Kind::TOUCH_MOVED;
            else if (phase == "ended") step.kind = Step::Kind::TOUCH_ENDED;
            else return fail(error, "\"touch\" is \"began\", \"moved\" or \"ended\", not \"" + phase + "\"");
            // Only "ended" may leave its point out. hasPoint is set for touches alone: a tap or
            // drag has a valid `at` with hasPoint still false.
            if (object_.HasMember("at")) {
                if (!point(object_["at"], "at", step.at, error)) return std::nullopt;
                step.hasPoint = true;
            } else if (step.kind != Step::Kind::TOUCH_ENDED) {
                return fail(error, "a \"" + phase + "\" touch needs \"at\": [x, y]");
            }
        } else if (name == "key") {
            // A value that is not a string becomes "", which matches no key and so reaches the
            // same error.
            const std::string key = value.IsString() ? value.GetString() : "";
            if (key == "back") step.kind = Step::Kind::KEY_BACK;
            else if (key == "h") step.kind = Step::Kind::KEY_HINT;
            else if (key == "w") step.kind = Step::Kind::KEY_WINNABLE;
            else return fail(error, "the keys are \"back\", \"h\" (hint) and \"w\" (winnable deals only)");
        } else if (name == "wait") {
            step.kind = Step::Kind::WAIT;
            // The negated comparison refuses NaN as well as negative numbers, since NaN compares
            // false with everything. The upper limit is inclusive: 86400 passes, 86400.5 does not.
            if (!value.IsNumber() || !(value.GetDouble() >= 0) || value.GetDouble() > LONGEST_WAIT)
                return fail(error, "\"wait\" needs a number of seconds from 0 to " + std::to_string(int(LONGEST_WAIT)));
            step.seconds = value.GetDouble();
        } else if (name == "random") {
            step.kind = Step::Kind::RANDOM;
            if (!value.IsArray()) return fail(error, "\"random\" needs a list of unsigned 32-bit numbers");
            for (const Value& number : value.GetArray()) {
                // IsUint takes whole numbers from 0 to 4294967295, so -1, 1.5 and 4294967296 are
                // refused. An empty list is accepted and leaves `values` empty.
                if (!number.IsUint()) return fail(error, "\"random\" needs a list of unsigned 32-bit numbers");
                step.values.push_back(number.GetUint());
            }
        } else if (name == "hostAnswers") {
            step.kind = Step::Kind::HOST_ANSWERS;
            host::ScriptedHost scratch;  // checks the answers the way the step will apply them
            if (!host::setAnswersFromJson(scratch, value, &error)) return std::nullopt;
            // The answers are kept as compact JSON text because `value` belongs to the line's
            // document, which is destroyed before the step is used.
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            value.Accept(writer);
            step.json.assign(buffer.GetString(), buffer.GetSize());
        } else if (name == "callback") {
            step.kind = Step::Kind::CALLBACK;
            if (!value.IsString()) return fail(error, "\"callback\" needs the callback's name, such as \"ApiLaunchMenuScreen\"");
            step.callback = value.GetString();
            // Without "args" the list stays empty, and it is still checked against the callback
            // below.
            if (object_.HasMember("args") && !host::argumentsFromJson(object_["args"], step.arguments, &error))
                return std::nullopt;
            if (!host::checkCallback(step.callback, step.arguments, &error)) return std::nullopt;
        } else if (name == "type") {
            step.kind = Step::Kind::TYPE;
            if (!value.IsString()) return fail(error, "\"type\" needs the text to type");
            step.text.assign(value.GetString(), value.GetStringLength());
            if (object_.HasMember("into")) {
                const Value& into = object_["into"];
                if (!into.IsString() || into.GetStringLength() == 0)
                    return fail(error, "\"into\" needs the name of an edit box");
                step.into = into.GetString();
            }
        } else if (name == "checkLabels") {
            step.kind = Step::Kind::CHECK_LABELS;
            const char* shape = "\"checkLabels\" needs an object of texts: {\"Score: 0\": \"Score: 999999\"}";
            if (!value.IsObject()) return fail(error, shape);
            // If a text is listed twice, the later entry overwrites the earlier one. An empty
            // object gives an empty map and is no error.
            for (const auto& member : value.GetObject()) {
                if (!member.value.IsString()) return fail(error, shape);
                step.widest[member.name.GetString()] = member.value.GetString();
            }
        } else {
            // Only "dump" and "screenshot" are left here. A kind added to KINDS without its own
            // branch above would also land here and be taken for a screenshot.
            step.kind = name == "dump" ? Step::Kind::DUMP : Step::Kind::SCREENSHOT;
            if (!value.IsString() || value.GetStringLength() == 0)
                return fail(error, "\"" + name + "\" needs a file name");
            step.path = value.GetString();
        }
        return step;
    }

private:
    // Returning nullopt_t lets parse() set the reason and leave in a single return statement.
    static std::nullopt_t fail(std::string& error, const std::string& reason) {
        error = reason;
        return std::nullopt;
    }

    // A misspelt member would otherwise be ignored without a word.
    bool onlyMembers(const std::string& kind, std::string& error) const {
        // The step's own name is allowed, plus the one optional companion that some kinds have. A
        // new optional member must be added here too, or lines that use it are refused.
        std::set<std::string> allowed{kind};
        if (kind == "drag") allowed.insert("steps");
        if (kind == "touch") allowed.insert("at");
        if (kind == "callback") allowed.insert("args");
        if (kind == "type") allowed.insert("into");
        for (const auto& member : object_.GetObject()) {
            const std::string name = member.name.GetString();
            if (!allowed.count(name)) {
                error = "unexpected \"" + name + "\" in a \"" + kind + "\" step";
                return false;
            }
        }
        return true;
    }

    // Reads [x, y] into `out`, which stays untouched on failure. The tests run from left to right,
    // so the elements are not read until the value is known to be an array of two. The range is
    // checked on the doubles, before they are narrowed to float; a point out of range gets the
    // same message as a malformed one.
    static bool point(const Value& value, const char* what, eng::Vec2& out, std::string& error) {
        const bool valid = value.IsArray() && value.Size() == 2 && value[0].IsNumber() && value[1].IsNumber() &&
                           std::fabs(value[0].GetDouble()) <= LARGEST_COORDINATE &&
                           std::fabs(value[1].GetDouble()) <= LARGEST_COORDINATE;
        if (!valid) {
            error = std::string("\"") + what + "\" needs a point [x, y] of two numbers";
            return false;
        }
        out = eng::Vec2(static_cast<float>(value[0].GetDouble()), static_cast<float>(value[1].GetDouble()));
        return true;
    }

    const Value& object_;
};

// '\r' counts as blank because getline removes just the '\n', which leaves a '\r' on the empty
// lines of a file with Windows line ends.
bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

ParsedScript parseScript(const std::string& text) {
    ParsedScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // True from a "began" step until its "ended" step, carried across lines.
    bool touchDown = false;
    // Captures by reference, so the error carries the line being read at the time of the call. The
    // steps are cleared, so a caller gets an error or a script, never half a script.
    auto fail = [&](const std::string& reason) {
        script.error = ScriptError{number, reason};
        script.steps.clear();
        return script;
    };
    // Before any line is parsed: a NUL byte or a nesting no script needs is refused
    // with its line, never read as a shorter line or parsed into a stack overflow.
    if (const eng::JsonShapeProblem problem = eng::checkJsonShape(text)) {
        number = static_cast<int>(problem.line);
        return fail(problem.what);
    }
    while (std::getline(lines, line)) {
        // Counted before blank lines are skipped, so the numbers match what an editor shows,
        // starting at 1.
        ++number;
        if (isBlank(line)) continue;
        rapidjson::Document document;
        document.Parse(line.c_str(), line.size());
        if (document.HasParseError())
            return fail(std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()));
        if (!document.IsObject()) return fail("a step is a JSON object");
        std::string error;
        std::optional<Step> step = LineParser(document).parse(error);
        if (!step) return fail(error);
        step->line = number;

        // Follows the finger through the script. For began, moved, ended the flag goes true, true,
        // false; another "ended" after that fails, as does a second "began" before it. Keys,
        // waits, dumps and the other kinds take the default branch and may stand between a "began"
        // and its "ended".
        switch (step->kind) {
            case Step::Kind::TOUCH_BEGAN:
                if (touchDown) return fail("a touch began while the last one is still down");
                touchDown = true;
                break;
            case Step::Kind::TOUCH_MOVED:
            case Step::Kind::TOUCH_ENDED:
                if (!touchDown) return fail("no touch is down (a \"began\" touch must come first)");
                // A move leaves the touch down, an end lifts it.
                touchDown = step->kind == Step::Kind::TOUCH_MOVED;
                break;
            case Step::Kind::TAP:
            case Step::Kind::DRAG:
                if (touchDown) return fail("a tap or drag while a touch is down (end it first)");
                break;
            default:
                break;
        }
        script.steps.push_back(std::move(*step));
    }
    return script;
}

}  // namespace runner
