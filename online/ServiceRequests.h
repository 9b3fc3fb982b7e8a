#pragma once
// Every request of the game service. Each builds its JSON body (members in
// the order the service reads them), encrypts the account values with the
// configured key parts through the host, and hands command, path and body to
// the host. Nothing is awaited: the reply, if any, comes back later as the
// "httpresponse" notification carrying the same command.
#include <string>

namespace online {

namespace commands {
inline constexpr const char* login = "login";
inline constexpr const char* pwdreset = "pwdreset";
inline constexpr const char* account = "account";
inline constexpr const char* profile = "profile";
inline constexpr const char* updateprofile = "updateprofile";
inline constexpr const char* devkey = "devkey";
inline constexpr const char* myrank = "myrank";
inline constexpr const char* topscores = "topscores";
inline constexpr const char* postscore = "postscore";
inline constexpr const char* backup = "backup";
inline constexpr const char* restore = "restore";
inline constexpr const char* activate = "activate";
}  // namespace commands

// Account requests: user names, passwords, e-mail addresses and display
// names travel encrypted.
void sendLogin(const std::string& userName, const std::string& password);
void sendPasswordReset(const std::string& email);
void sendCreateAccount(const std::string& displayName, const std::string& userName, const std::string& email,
                       const std::string& password, int type);
void sendGetProfile(const std::string& pid);
void sendUpdateProfile(const std::string& pid, const std::string& displayName, const std::string& email,
                       const std::string& password, const std::string& city, const std::string& country);

// Score requests: `game` is the game's name, `deviceKey` the key the service
// gave this install, `pid` the logged-in player's id.
void sendGetDeviceKey(const std::string& game);
void sendGetMyRank(const std::string& game, const std::string& deviceKey, const std::string& report, int asc);
void sendGetTopScores(const std::string& game, int count, int asc, const std::string& report,
                      const std::string& deviceKey, int cat);
void sendPostScore(const std::string& game, const std::string& deviceKey, float score, int ahead);
// `record` is the backup record text; it travels base64-coded.
void sendBackup(const std::string& game, const std::string& deviceKey, const std::string& name,
                const std::string& city, const std::string& country, float score, const std::string& record);
void sendRestore(const std::string& game, const std::string& pid);
void sendActivate(const std::string& game, const std::string& deviceKey, const std::string& pid);

}  // namespace online
