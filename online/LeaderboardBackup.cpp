// The score backup: the record of the game data, its sending, its activation
// for the logged-in player, and the restore that applies a record.
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/scene/Label.h"
#include "host/Notifications.h"
#include "online/BackupRecord.h"
#include "online/LeaderboardScene.h"
#include "online/OnlineControls.h"
#include "online/ServiceRequests.h"
#include "record/gameData.h"

std::string LeaderboardScene::getBackupData() {
    const gameData* data = gameData::getData();
    return online::writeBackupRecord(data->score, data->games);
}

bool LeaderboardScene::restoreData(std::string text) {
    const online::BackupRecord record = online::readBackupRecord(text);
    // A record that does not read changes nothing: a restore must never wipe the score.
    if (!record.readable) return false;
    gameData* data = gameData::getData();
    // Tests whether the record has the field, not whether it is zero: a recorded score of 0
    // replaces the present one, while a missing score or game count leaves the present one alone.
    if (record.score) data->score = *record.score;
    if (record.gamecount) data->games = *record.gamecount;
    // Only the field: the audio keeps its switch, and save() does not write it.
    data->sound = record.sound;
    data->save();
    // Posted after the save and taken from the game data, so listeners get the score now in force
    // even when the record held none.
    online::postText(notifications::updateinventory, std::to_string(data->score));
    return true;
}

void LeaderboardScene::backupdata(const std::string& game, const std::string& deviceKey, const std::string& name,
                                  const std::string& city, const std::string& country, float score,
                                  const std::string& record) {
    online::sendBackup(game, deviceKey, name, city, country, score, record);
}

// The answer comes back to restoreReply, which hands the decoded record to restoreData.
void LeaderboardScene::restoreScore(const std::string& game, const std::string& pid) {
    online::sendRestore(game, pid);
}

void LeaderboardScene::activateBackup(const std::string& game, const std::string& deviceKey, const std::string& pid) {
    online::sendActivate(game, deviceKey, pid);
}

// Name, city, country and device key are read from the game data at this moment, so a caller must
// store any edits first. The score is passed apart from the record, which may be empty, as
// deviceKeyReply sends it.
void LeaderboardScene::sendProfileBackup(float score, const std::string& record) {
    const gameData* data = gameData::getData();
    backupdata(gameData::gameName, data->devid, data->name, data->city, data->country, score, record);
}

// --- buttons ---

void LeaderboardScene::submitCallback(eng::Object*) {
    if (bPopup) return;
    gameData* data = gameData::getData();
    if (nameBox) data->name = nameBox->getText();
    if (cityBox) data->city = cityBox->getText();
    if (countryBox) data->country = countryBox->getText();
    data->save();
    // strtod gives 0 for text without a leading number but accepts "inf" and "nan", hence the
    // finite check. This score comes from scoreText; the record beside it carries the stored
    // score.
    const double points = std::strtod(scoreText.c_str(), nullptr);
    sendProfileBackup(std::isfinite(points) ? static_cast<float>(points) : 0.0f, getBackupData());
}

void LeaderboardScene::backupCallback(eng::Object*) {
    if (bPopup) return;
    if (submitMessage) submitMessage->setString("");
    if (isLoggedIn()) {
        sendProfileBackup(static_cast<float>(gameData::getData()->score), getBackupData());
        return;
    }
    // Action 3 makes userloggedin send this same backup after the login.
    loginFirst(3);
}

void LeaderboardScene::restoreCallback(eng::Object*) {
    if (bPopup) return;
    if (submitMessage) submitMessage->setString("");
    if (isLoggedIn()) {
        // A restore is asked for by player id, not by device key, so it needs a login first.
        restoreScore(gameData::gameName, gameData::getData()->pid);
        return;
    }
    loginFirst(2);
}
