#pragma once
// The requests the service answers: a command name for each path.
#include <optional>
#include <string_view>

namespace svc {

enum class Command {
    login,
    pwdreset,
    account,
    profile,
    updateprofile,
    reset,  // sets a new password with the token of a reset link
    devkey,
    myrank,
    topscores,
    postscore,
    backup,
    restore,
    activate,
};

std::optional<Command> commandOfPath(std::string_view path);
const char* commandName(Command command);
const char* pathOf(Command command);

}  // namespace svc
