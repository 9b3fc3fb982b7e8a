/*
 * Turns the program's arguments into a CommandLine and supplies the usage text. parseCommandLine
 * walks argv once, splitting each option from its value and storing it, and checks which options
 * go together only after the loop, so their order on the command line is free. The first problem
 * ends the parse with a message in error, and by then the options before it have already been
 * stored.
 */
#include "app/desktop/CommandLine.h"

#include <cerrno>
#include <cstdlib>

#include "app/SceneCatalog.h"

namespace {

bool parseSeed(const std::string& text, uint64_t& seed) {
    // strtoull accepts a sign and would wrap "-1" to 18446744073709551615, so a leading sign is
    // refused beforehand.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for a new one.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // Digits must reach the end of the text: "12x" stops at the x and fails. The caller's seed is
    // left as it was on failure.
    if (errno != 0 || *end != '\0') return false;
    seed = value;
    return true;
}

}  // namespace

std::string usageText() {
    std::string scenes;
    // The list comes from the scene catalog, so a scene added there shows up in the help without a
    // change here.
    for (const std::string& name : sceneNames()) scenes += (scenes.empty() ? "" : ", ") + name;
    return "usage: solitaire [--data-dir DIR] [--scene NAME]\n"
           "       solitaire --headless [--data-dir DIR] [--seed N] [--random FILE]\n"
           "                 [--set KEY:TYPE=VALUE]... [--scene NAME] [--host-answers FILE] --script FILE\n"
           "\n"
           "  --headless            no window: play the script and exit\n"
           "  --data-dir DIR        keep settings (settings.db) in DIR instead of the user data directory\n"
           "  --seed N              a seeded random source, the same deals on every run\n"
           "  --random FILE         whitespace-separated unsigned 32-bit numbers the random source gives first\n"
           "  --set KEY:TYPE=VALUE  store a value before start-up (TYPE: bool, int, float, double, string)\n"
           "  --scene NAME          start in that scene: " + scenes + "\n"
           "  --script FILE         the JSON Lines script to play\n"
           "  --host-answers FILE   a JSON object of host answers by host method name, {\"isAppOpenAd\": 1}\n"
           "  --help                this text\n";
}

bool parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine, std::string& error) {
    runner::RunOptions& run = commandLine.run;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        std::string value;
        bool hasValue = false;
        // "--name=value" as well as "--name value"
        if (const std::size_t equals = option.find('='); option.rfind("--", 0) == 0 && equals != std::string::npos) {
            // Only the first equals sign splits, so "--set=KEY:int=5" gives the option "--set" and
            // the value "KEY:int=5".
            value = option.substr(equals + 1);
            option.erase(equals);
            hasValue = true;
        }
        // Yields the part after the equals sign, or else consumes the next argument by advancing
        // i, which keeps the loop from reading it as an option. That argument is taken as it
        // stands, even if it begins with "--".
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };

        if (option == "--headless" || option == "--help") {
            if (hasValue) {
                error = option + " takes no value";
                return false;
            }
            (option == "--headless" ? commandLine.headless : commandLine.help) = true;
        } else if (option == "--data-dir" || option == "--random" || option == "--scene" || option == "--script" ||
                   option == "--host-answers") {
            if (!takeValue()) return false;
            // Catches "--scene=" and an empty next argument. An empty string in these fields means
            // the option was not given, so it must not be stored as a value.
            if (value.empty()) {
                error = option + " needs a value";
                return false;
            }
            if (option == "--data-dir") run.dataDirectory = value;
            else if (option == "--random") run.randomFile = value;
            else if (option == "--scene") run.sceneName = value;
            else if (option == "--host-answers") run.hostAnswersFile = value;
            else run.scriptFile = value;
        } else if (option == "--seed") {
            if (!takeValue()) return false;
            uint64_t seed = 0;
            if (!parseSeed(value, seed)) {
                error = "--seed needs an unsigned number, not \"" + value + "\"";
                return false;
            }
            run.seed = seed;
        } else if (option == "--set") {
            if (!takeValue()) return false;
            std::string reason;
            std::optional<runner::StoreSetting> setting = runner::parseStoreSetting(value, reason);
            if (!setting) {
                error = "--set: " + reason;
                return false;
            }
            // Settings add up in the order given, whereas repeating one of the other value options
            // replaces the earlier value.
            run.settings.push_back(*setting);
        } else {
            // Quotes the argument as typed, since option has already lost anything from the equals
            // sign on.
            error = "unknown option \"" + std::string(argv[i]) + "\"";
            return false;
        }
    }
    // Help skips the checks on combinations, so "--headless --help" works without a script. A bad
    // option anywhere still fails, as the loop has read them all.
    if (commandLine.help) return true;
    if (commandLine.headless && run.scriptFile.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    // A window plays no script and asks no scripted host: say so rather than ignore them.
    if (!commandLine.headless && (!run.scriptFile.empty() || !run.hostAnswersFile.empty())) {
        // If both options were given without --headless, the message names --script.
        error = std::string(run.scriptFile.empty() ? "--host-answers" : "--script") + " needs --headless";
        return false;
    }
    return true;
}
