/*
 * Ties each command to its name and its URL path in one table, which is searched in both
 * directions: from a path to the command, and from a command to its name or path.
 */
#include "server/api/Command.h"

#include <iterator>

namespace svc {
namespace {

struct Route {
    Command command;
    const char* name;
    const char* path;
};

// A new Command needs a row here. Without one its path is not recognised, and routeOf() answers
// with the first row, login.
constexpr Route kRoutes[] = {
    {Command::login, "login", "/users.svc/Rest/valid1"},
    {Command::pwdreset, "pwdreset", "/users.svc/Rest/password1"},
    {Command::account, "account", "/users.svc/Rest/account1"},
    {Command::profile, "profile", "/users.svc/Rest/profile1"},
    {Command::updateprofile, "updateprofile", "/users.svc/Rest/updateprofile1"},
    {Command::reset, "reset", "/users.svc/Rest/reset1"},
    {Command::devkey, "devkey", "/Score.svc/Rest/devid"},
    {Command::myrank, "myrank", "/Score.svc/Rest/myrank"},
    {Command::topscores, "topscores", "/Score.svc/Rest/topscores"},
    {Command::postscore, "postscore", "/Score.svc/Rest/score"},
    {Command::backup, "backup", "/Score.svc/Rest/backup"},
    {Command::restore, "restore", "/Score.svc/Rest/restore"},
    {Command::activate, "activate", "/Score.svc/Rest/activate"},
};

const Route& routeOf(Command command) {
    for (const Route& route : kRoutes)
        if (route.command == command) return route;
    return kRoutes[0];
}

}  // namespace

// The match is exact, including case: "/Score.svc/Rest/score/" with its trailing slash finds
// nothing.
std::optional<Command> commandOfPath(std::string_view path) {
    for (const Route& route : kRoutes)
        if (path == route.path) return route.command;
    return std::nullopt;
}

const char* commandName(Command command) { return routeOf(command).name; }

const char* pathOf(Command command) { return routeOf(command).path; }

}  // namespace svc
