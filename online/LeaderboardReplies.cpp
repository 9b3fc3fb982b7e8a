// The leaderboard's handling of the service replies, by command.
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "host/Notifications.h"
#include "host/javaInvoke.h"
#include "online/LeaderboardScene.h"
#include "online/LeaderboardScore.h"
#include "online/OnlineControls.h"
#include "online/ReplyChecks.h"
#include "online/ServiceReply.h"
#include "online/ServiceRequests.h"
#include "record/gameData.h"

namespace {

using online::kGreen;
using online::kRed;

constexpr const char* kLogTag = "LeaderboardScene";

// What the service says when it no longer knows a device key.
constexpr const char* kUnknownDeviceKey = "unknown device key";

// The longest names and places the service keeps, and a sane bound on ids.
constexpr int kNameLength = 20, kPlaceLength = 20, kPidLength = 64;

// Brings a score from a reply into float range before the cast, because converting a double that
// float cannot hold is undefined. NaN and the infinities become 0, and 1e300 becomes the largest
// float, about 3.4e38.
float finiteScore(double value) {
    if (!std::isfinite(value)) return 0;
    const double limit = std::numeric_limits<float>::max();
    return static_cast<float>(value > limit ? limit : value < -limit ? -limit : value);
}

}  // namespace

// Entry point for the service's answers: unpacks the envelope, deals with a reply without data
// here, and passes the others on by command name. Failed replies are passed on too, so each
// handler checks succeeded() itself. A command that matches no branch is only logged.
void LeaderboardScene::requestResponse(eng::Object* envelope) {
    eng::RefPtr<LeaderboardScene> keepAlive(this);  // a reply may end the scene's observing
    const online::ServiceReply reply = online::readServiceReply(envelope);
    // Replies carry player data: the log names the command and the outcome only.
    eng::log(kLogTag, "response: %s %s", reply.command.c_str(), reply.succeeded() ? "success" : "failure");
    if (!reply.hasData()) {
        if (!bQuiet) online::showMessage(listMessage ? listMessage : submitMessage, unableToConnectText, kRed);
        return;
    }
    namespace cmd = online::commands;
    if (reply.is(cmd::devkey)) deviceKeyReply(reply);
    else if (reply.is(cmd::myrank)) rankReply(reply);
    else if (reply.is(cmd::topscores) || reply.is("richest")) listReply(reply);
    else if (reply.is(cmd::postscore)) {
        if (bQuiet) return;
        online::showMessage(submitMessage, reply.succeeded() ? "Score restored Successfully!" : "Error!",
                            reply.succeeded() ? kGreen : kRed);
        // The message is set first; a refusal because of an unknown key then also starts fetching
        // a new one.
        if (!reply.succeeded()) renewRefusedDeviceKey(reply);
    } else if (reply.is(cmd::profile)) profileReply(reply);
    else if (reply.is("coins")) coinsReply(reply);
    else if (reply.is("coinsupdate")) coinsUpdateReply(reply);
    else if (reply.is(cmd::backup)) backupReply(reply);
    else if (reply.is(cmd::activate)) activateReply(reply);
    else if (reply.is(cmd::restore)) restoreReply(reply);
}

// Stores a new device key, then either gives the buttons back or, for a quiet object, registers
// the score at once. A reply that reports success but holds a malformed key takes the failure
// path, and the stored key stays as it was.
void LeaderboardScene::deviceKeyReply(const online::ServiceReply& reply) {
    const std::string devid = reply.text("devid");
    if (reply.succeeded() && online::isDeviceKey(devid)) {
        gameData* data = gameData::getData();
        data->devid = devid;
        eng::log(kLogTag, "devkey: stored");  // the key itself lets this device post: not logged
        data->save();
        if (!bQuiet) {
            enablePosting(true);
            return;
        }
        // Observing ends before the backup goes out, since this object has no use for the answer
        // to it. The empty record means that only the profile and the score are sent.
        stopObservingReplies();
        sendProfileBackup(static_cast<float>(data->score), "");
        return;
    }
    if (!bQuiet) {
        online::showMessage(listMessage ? listMessage : submitMessage, "Error in registering app", kRed);
        return;
    }
    stopObservingReplies();
}

// Besides passing the rank on, a valid rank triggers a backup of the current score and record. A
// rank text that fails the check is dropped, yet a quiet object still stops listening, because its
// answer has come.
void LeaderboardScene::rankReply(const online::ServiceReply& reply) {
    if (!reply.succeeded()) return;  // a quiet object goes on listening
    const std::string rank = reply.text("rank");
    if (online::isRankText(rank)) {
        online::postText(notifications::rankupdate, rank);
        sendProfileBackup(static_cast<float>(gameData::getData()->score), getBackupData());
    }
    if (bQuiet) stopObservingReplies();
}

void LeaderboardScene::listReply(const online::ServiceReply& reply) {
    if (bQuiet) return;
    if (!reply.succeeded()) {
        online::showMessage(listMessage, "Error! while retrieving list", kRed);
        return;
    }
    if (!scoreList) return;
    // A second reply to the same list replaces its rows rather than adding to them.
    scoreList->removeAllObjects();
    for (const online::ReplyObject& entry : reply.body().list("list")) {
        // The reply decides how many entries arrive, so the cap holds here whatever number was
        // asked for: with listRowLimit at 100, a reply of 5000 entries yields 100 rows.
        if (scoreList->count() >= static_cast<std::size_t>(listRowLimit)) break;
        score* row = score::create();
        row->name = online::clipToLength(entry.text("name"), kNameLength);
        row->pid = online::clipToLength(entry.text("pid"), kPidLength);
        row->city = online::clipToLength(entry.text("city"), kPlaceLength);
        row->country = online::clipToLength(entry.text("cont"), kPlaceLength);
        row->scr = finiteScore(entry.number("scr"));
        scoreList->addObject(row);
    }
    // The table has to be told after the rows change; until then it would go on showing cells for
    // the rows just removed.
    if (scoreTable) scoreTable->reloadData();
    const std::string rank = reply.text("rank");
    if (rankLabel && online::isRankText(rank)) rankLabel->setString("MY RANK: " + rank);
    if (listMessage) listMessage->setString("");
}

void LeaderboardScene::profileReply(const online::ServiceReply& reply) {
    if (bQuiet) return;
    if (!reply.succeeded()) {
        online::showMessage(submitMessage, "Error! while retrieving profile", kRed);
        return;
    }
    gameData* data = gameData::getData();
    data->city = online::clipToLength(reply.text("city"), kPlaceLength);
    data->country = online::clipToLength(reply.text("cont"), kPlaceLength);
    // A name that does not decrypt comes back empty: the name kept here stays then.
    const std::string name = javaInvoke::Decrypt(reply.text("name"), modulus(), delement());
    if (!name.empty()) data->name = online::clipToLength(name, kNameLength);
    data->save();
    // The boxes must follow the game data, because submitCallback copies them back into it: a box
    // left with its old text would undo the fetched profile on the next submit.
    if (nameBox) nameBox->setText(data->name);
    if (cityBox) cityBox->setText(data->city);
    if (countryBox) countryBox->setText(data->country);
    online::showMessage(submitMessage, "Successfully fetched profile data!", kGreen);
}

void LeaderboardScene::coinsReply(const online::ServiceReply& reply) {
    if (reply.succeeded()) {
        if (!submitMessage) return;
        // A successful reply without a "crd" text still counts as a failed fetch.
        const bool fetched = !reply.text("crd").empty();
        online::showMessage(submitMessage, fetched ? "Successfully fetched coins!" : "Error! while retrieving coins",
                            fetched ? kGreen : kRed);
    } else if (!bQuiet) {
        online::showMessage(submitMessage, "Error! while retrieving coins", kRed);
    }
}

void LeaderboardScene::coinsUpdateReply(const online::ServiceReply& reply) {
    if (!submitMessage) return;
    if (!reply.succeeded()) {
        online::showMessage(submitMessage, "Error! while updating coins", kRed);
        return;
    }
    if (loginAction == 2) submitMessage->setString("Coins cashedin successfully!");
    if (loginAction == 1) submitMessage->setString("Coins chashedout successfully!");
    submitMessage->setTextColor(kGreen);
}

// First half of an on-screen backup. Success here means the service took the score and record; for
// a logged-in player the activation that follows ties them to the player id, and activateReply
// then replaces this message with its own.
void LeaderboardScene::backupReply(const online::ServiceReply& reply) {
    if (bQuiet) return;
    if (!reply.succeeded()) {
        online::showMessage(submitMessage, "Error!", kRed);
        renewRefusedDeviceKey(reply);
        return;
    }
    online::showMessage(submitMessage, "Score updated Successfully!", kGreen);
    // Only a logged-in player has a backup to bind it to.
    if (isLoggedIn()) activateBackup(gameData::gameName, gameData::getData()->devid, gameData::getData()->pid);
}

void LeaderboardScene::activateReply(const online::ServiceReply& reply) {
    if (bQuiet) return;
    if (!reply.succeeded()) {
        online::showMessage(submitMessage, "Error!", kRed);
        renewRefusedDeviceKey(reply);
        return;
    }
    online::showMessage(submitMessage, "Score backedup Successfully!", kGreen);
}

void LeaderboardScene::restoreReply(const online::ServiceReply& reply) {
    if (bQuiet) return;
    // The order matters: restoreData runs only when the reply succeeded, and it changes the game
    // data as part of this test. A record that cannot be read ends in the same red message as a
    // refused request.
    if (!reply.succeeded() || !restoreData(online::decodedBackup(reply.text("backup")))) {
        online::showMessage(submitMessage, "Error!", kRed);
        return;
    }
    // Read back from the game data rather than the record, which may hold no score.
    showScoreText(std::to_string(gameData::getData()->score));
    online::showMessage(submitMessage, "Score restored Successfully!", kGreen);
}

// Acts only on the one error that a new key can cure; for any other it returns false and keeps the
// key. The refused request is not sent again: the player has to repeat it.
bool LeaderboardScene::renewRefusedDeviceKey(const online::ServiceReply& reply) {
    if (reply.error != kUnknownDeviceKey) return false;
    gameData* data = gameData::getData();
    eng::log(kLogTag, "the service does not know this device's key: a new one is asked for");
    // Cleared before asking, because getUniqueKey returns at once while a key is stored. Saving
    // now keeps the refused key from coming back at the next start.
    data->devid.clear();
    data->save();
    // With screens up, posting stays disabled until deviceKeyReply enables it. getUniqueKey would
    // not do here: it makes the object quiet, and the screens would stop showing replies.
    if (screens && !bQuiet) {
        enablePosting(false);
        askForDeviceKeyOnScreen();
    } else {
        getUniqueKey();
    }
    return true;
}
