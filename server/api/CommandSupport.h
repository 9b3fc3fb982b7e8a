#pragma once
// Member readers shared by the command files: each checks kind, length and characters,
// and says what is wrong in `error`.
#include <cstddef>
#include <optional>
#include <string>

#include "server/api/JsonBody.h"
#include "server/crypto/KeyPartCipher.h"
#include "server/http/HttpResponse.h"
#include "server/store/Store.h"

namespace svc {

constexpr std::size_t kMaxGameBytes = 64;
constexpr std::size_t kMaxUserNameBytes = 64;
constexpr std::size_t kMaxPasswordBytes = 128;
// The longest profile box of the game takes 20 characters of up to four bytes each.
constexpr std::size_t kMaxProfileTextBytes = 20 * 4;
constexpr std::size_t kMaxEmailBytes = 254;
constexpr std::size_t kMaxIdBytes = 64;
constexpr double kMaxScore = 1e12;

enum class Characters { clean, any };

// A text member: at most maxBytes, and with Characters::clean valid UTF-8 without controls.
bool readText(const JsonBody& body, const char* name, std::size_t maxBytes, Characters characters,
              std::string& out, std::string& error);
// A member encrypted with the key parts; the rules apply to the decrypted text.
bool readSecret(const JsonBody& body, const keycrypt::KeyPartCipher& cipher, const char* name,
                std::size_t maxBytes, Characters characters, std::string& out, std::string& error);
// "game": 1 to 64 clean bytes.
bool readGame(const JsonBody& body, std::string& game, std::string& error);
// A finite score within +-1e12.
bool readScore(const JsonBody& body, const char* name, double& score, std::string& error);

// A failure reply unless the device key is one the service handed out.
std::optional<HttpResponse> refuseUnknownDevice(Store& store, const std::string& devid);

// The id a leaderboard shows for a player: derived from the player id and not usable in
// its place, since the player id alone opens the profile.
std::string publicPlayerId(const std::string& pid);

}  // namespace svc
