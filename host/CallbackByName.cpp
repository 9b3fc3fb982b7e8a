// The host's callbacks by the names the host calls them, for scripts and
// hosts that name an event rather than call it.
#include <functional>
#include <map>

#include "host/HostCallbacks.h"

namespace host {
namespace {

// A host string argument: text, or null (which reads as empty text, as from Java).
bool readText(const Value& argument, std::string& text) {
    // Null clears the target instead of leaving it alone, so an older value in the caller's string
    // cannot pass for the argument.
    if (std::holds_alternative<std::monostate>(argument)) {
        text.clear();
        return true;
    }
    if (const std::string* value = std::get_if<std::string>(&argument)) {
        text = *value;
        return true;
    }
    // A boolean or an int is refused here and not turned into text, which is stricter than toText
    // in Host.cpp.
    return false;
}

// Accepts the boolean kind alone: the int 1 and the text "1" are refused, although toBool in
// Host.cpp would read both as true.
bool readFlag(const Value& argument, bool& flag) {
    if (const bool* value = std::get_if<bool>(&argument)) {
        flag = *value;
        return true;
    }
    return false;
}

// The letters and the lambda must agree. Texts and flags are collected in separate lists, each
// numbered from 0, so in "sssz" the boolean is f[0] and not f[3].
struct Callback {
    std::string parameters;  // one letter per argument: s string, z boolean; "*" takes anything
    // The lambdas index their lists without a bounds check, so run may follow only a successful
    // readArguments for the same entry.
    std::function<void(const std::vector<std::string>& texts, const std::vector<bool>& flags)> run;
};

const std::map<std::string, Callback>& callbacks() {
    using Texts = std::vector<std::string>;
    using Flags = std::vector<bool>;
    // Built on the first call and constant afterwards. An empty letter string demands zero
    // arguments, while the "*" entries have empty bodies, so delivering them succeeds without any
    // effect.
    static const std::map<std::string, Callback> table = {
        {"ApiLaunchMenuScreen", {"s", [](const Texts& t, const Flags&) { onLaunchMenuScreen(t[0]); }}},
        {"ApiInAppAdResponse", {"s", [](const Texts& t, const Flags&) { onInAppAdResponse(t[0]); }}},
        {"ApiNetworkConnect", {"z", [](const Texts&, const Flags& f) { onNetworkConnect(f[0]); }}},
        {"ApiRankUpdate", {"s", [](const Texts& t, const Flags&) { onRankUpdate(t[0]); }}},
        {"ApiStartChallenge", {"s", [](const Texts& t, const Flags&) { onStartChallenge(t[0]); }}},
        {"ApiLoginResult",
         {"sssz", [](const Texts& t, const Flags& f) { onLoginResult(t[0], t[1], t[2], f[0]); }}},
        {"ApiHTTPResponse", {"ss", [](const Texts& t, const Flags&) { onHTTPResponse(t[0], t[1]); }}},
        {"ApiOnBackup", {"", [](const Texts&, const Flags&) { onBackup(); }}},
        {"ApiScoreRestore", {"*", [](const Texts&, const Flags&) {}}},
        {"ApiScoreUpdate", {"*", [](const Texts&, const Flags&) {}}},
        {"ApiCoinUpdate", {"*", [](const Texts&, const Flags&) {}}},
        {"ApiMiniGameDisabled", {"*", [](const Texts&, const Flags&) {}}},
    };
    return table;
}

// Returns false so that a caller can store the reason and leave in one statement; a null error
// pointer just drops the reason.
bool fail(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

// The callback's arguments, read as texts and flags in order; false with the reason otherwise.
bool readArguments(const std::string& name, const Callback& callback, const Arguments& arguments,
                   std::vector<std::string>& texts, std::vector<bool>& flags, std::string* error) {
    // This has to come before the size check, which would otherwise read "*" as one argument. Both
    // lists stay empty, so a "*" entry must not index them.
    if (callback.parameters == "*") return true;
    if (arguments.size() != callback.parameters.size())
        return fail(error, name + " takes " + std::to_string(callback.parameters.size()) + " arguments, not " +
                               std::to_string(arguments.size()));
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Positions count from 1 across both kinds: a text given as the last argument of
        // ApiLoginResult is reported as argument 4.
        const std::string position = name + ": argument " + std::to_string(i + 1);
        if (callback.parameters[i] == 's') {
            std::string text;
            if (!readText(arguments[i], text)) return fail(error, position + " must be a string");
            texts.push_back(text);
        } else {
            // Any letter other than s ends up here, so a new kind of argument needs its own
            // branch.
            bool flag = false;
            if (!readFlag(arguments[i], flag)) return fail(error, position + " must be a boolean");
            flags.push_back(flag);
        }
    }
    return true;
}

const Callback* findCallback(const std::string& name, std::string* error) {
    const auto found = callbacks().find(name);
    // The pointer stays valid because the table is static and never changes.
    if (found != callbacks().end()) return &found->second;
    fail(error, "unknown host callback \"" + name + "\"");
    return nullptr;
}

}  // namespace

bool checkCallback(const std::string& name, const Arguments& arguments, std::string* error) {
    const Callback* callback = findCallback(name, error);
    std::vector<std::string> texts;
    std::vector<bool> flags;
    // The lists are filled only to run the same checks and are then dropped. When the name is
    // unknown, && stops here and keeps the reason findCallback stored.
    return callback && readArguments(name, *callback, arguments, texts, flags, error);
}

bool deliverCallback(const std::string& name, const Arguments& arguments, std::string* error) {
    const Callback* callback = findCallback(name, error);
    std::vector<std::string> texts;
    std::vector<bool> flags;
    // Everything is read before anything runs, so a bad last argument leaves the game untouched.
    if (!callback || !readArguments(name, *callback, arguments, texts, flags, error)) return false;
    callback->run(texts, flags);
    return true;
}

}  // namespace host
