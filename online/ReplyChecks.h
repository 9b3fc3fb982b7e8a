#pragma once
// Checks of the values a service reply hands over before the game keeps or
// shows them: a reply is outside input.
#include <string>
#include <string_view>

namespace online {

// A device key as the service issues them: 1 to 64 letters, digits, '-' or '_'.
bool isDeviceKey(std::string_view text);
// A place in a leaderboard: a whole number of 1 to 9 digits.
bool isRankText(std::string_view text);
// The backup record of a restore reply's base64 "backup" member.
std::string decodedBackup(std::string_view base64Text);

}  // namespace online
