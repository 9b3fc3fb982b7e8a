/*
 * Turns each call into one JSON request for the online service. The send functions fill a body
 * with the member names the service uses and pass it to send, which hands it to the Java side with
 * a command and a path. Nothing is returned here: the answer arrives later as a notification, and
 * its command tells the receiver which request it belongs to. The account functions encrypt
 * personal members first.
 */
#include "online/ServiceRequests.h"

#include "host/javaInvoke.h"
#include "online/Base64.h"
#include "online/JSONX.h"
#include "online/ServiceSettings.h"

namespace online {
namespace {

// "myrank" always asks with this "ahead"; the reply's "rank" is the device's own place.
constexpr int kRankAhead = 2;

// Uses the key values from the service settings, read anew on each call.
std::string encrypted(const std::string& text) {
    const ServiceSettings& settings = serviceSettings();
    return javaInvoke::Encrypt(text, settings.modulus, settings.delement);
}

// The command is not part of the body. It comes back in the reply's envelope, where
// LoginDialog::requestResponse compares it with the same constants, so a request must be sent
// under the command its handler expects.
void send(const char* command, const char* path, const JSONX& body) {
    javaInvoke::executeHTTPRequest(command, path, body.getJSON());
}

}  // namespace

void sendLogin(const std::string& userName, const std::string& password) {
    JSONX body;
    body.add("uid", encrypted(userName));
    body.add("pass", encrypted(password));
    send(commands::login, "/users.svc/Rest/valid1", body);
}

void sendPasswordReset(const std::string& email) {
    JSONX body;
    body.add("email", encrypted(email));
    send(commands::pwdreset, "/users.svc/Rest/password1", body);
}

// The four texts are encrypted, while type goes as a plain number.
void sendCreateAccount(const std::string& displayName, const std::string& userName, const std::string& email,
                       const std::string& password, int type) {
    JSONX body;
    body.add("name", encrypted(displayName));
    body.add("email", encrypted(email));
    body.add("uid", encrypted(userName));
    body.add("pass", encrypted(password));
    body.addInt("type", type);
    send(commands::account, "/users.svc/Rest/account1", body);
}

// The player id goes unencrypted, so it must be passed as the login reply gave it.
void sendGetProfile(const std::string& pid) {
    JSONX body;
    body.add("pid", pid);
    send(commands::profile, "/users.svc/Rest/profile1", body);
}

// Name, email and password are encrypted; the id, city and country are not.
// LoginDialog::profileReply reads the profile by the same split, so a change here needs one there.
void sendUpdateProfile(const std::string& pid, const std::string& displayName, const std::string& email,
                       const std::string& password, const std::string& city, const std::string& country) {
    JSONX body;
    body.add("name", encrypted(displayName));
    body.add("email", encrypted(email));
    body.add("pid", pid);
    body.add("pass", encrypted(password));
    body.add("city", city);
    body.add("cont", country);
    send(commands::updateprofile, "/users.svc/Rest/updateprofile1", body);
}

void sendGetDeviceKey(const std::string& game) {
    JSONX body;
    body.add("game", game);
    send(commands::devkey, "/Score.svc/Rest/devid", body);
}

// The device key is named "devID" in this request but "did" in the others that carry it.
void sendGetMyRank(const std::string& game, const std::string& deviceKey, const std::string& report, int asc) {
    JSONX body;
    body.add("game", game);
    body.add("devID", deviceKey);
    body.addInt("asc", asc);
    body.addInt("ahead", kRankAhead);
    body.add("report", report);
    send(commands::myrank, "/Score.svc/Rest/myrank", body);
}

void sendGetTopScores(const std::string& game, int count, int asc, const std::string& report,
                      const std::string& deviceKey, int cat) {
    JSONX body;
    body.add("game", game);
    body.add("report", report);
    body.add("did", deviceKey);
    body.addInt("count", count);
    body.addInt("asc", asc);
    body.addInt("cat", cat);
    send(commands::topscores, "/Score.svc/Rest/topscores", body);
}

// Here the caller chooses "ahead", unlike sendGetMyRank with its fixed value.
void sendPostScore(const std::string& game, const std::string& deviceKey, float score, int ahead) {
    JSONX body;
    body.add("game", game);
    body.add("did", deviceKey);
    body.addfloat("scr", score);
    body.addInt("ahead", ahead);
    send(commands::postscore, "/Score.svc/Rest/score", body);
}

// The record is base64 text inside the JSON, so bytes that a JSON string could not hold as they
// are survive the trip. decodedBackup reverses this for a restore reply.
void sendBackup(const std::string& game, const std::string& deviceKey, const std::string& name,
                const std::string& city, const std::string& country, float score, const std::string& record) {
    JSONX body;
    body.add("game", game);
    body.add("did", deviceKey);
    body.add("name", name);
    body.add("city", city);
    body.add("cont", country);
    body.add("data", base64::base64_encode(record));
    body.addfloat("scr", score);
    send(commands::backup, "/Score.svc/Rest/backup", body);
}

// Asks by player id and not by device key, so the request does not depend on which device made the
// backup.
void sendRestore(const std::string& game, const std::string& pid) {
    JSONX body;
    body.add("game", game);
    body.add("pid", pid);
    send(commands::restore, "/Score.svc/Rest/restore", body);
}

// The one request here that carries both the device key and the player id.
void sendActivate(const std::string& game, const std::string& deviceKey, const std::string& pid) {
    JSONX body;
    body.add("game", game);
    body.add("did", deviceKey);
    body.add("pid", pid);
    send(commands::activate, "/Score.svc/Rest/activate", body);
}

}  // namespace online
