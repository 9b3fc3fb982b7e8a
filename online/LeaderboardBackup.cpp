// The score backup: the record of the game data, its sending, its activation
// for the logged-in player, and the restore that applies a record.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <rapidjson/document.h>

#include "engine/scene/Label.h"
#include "host/Notifications.h"
#include "online/JSONX.h"
#include "online/LeaderboardScene.h"
#include "online/OnlineControls.h"
#include "online/ServiceReply.h"
#include "online/ServiceRequests.h"
#include "record/gameData.h"

namespace {

// A backup record as JSON, or null when the text is not a JSON object.
bool parseRecord(const std::string& text, rapidjson::Document& record) {
    if (text.empty()) return false;
    record.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !record.HasParseError() && record.IsObject();
}

// A record's number, or nothing when the member is missing or not a number.
bool recordNumber(const online::ReplyObject& record, const char* name, double& value) {
    if (!record.has(name)) return false;
    const double read = record.number(name, std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(read)) return false;
    value = read;
    return true;
}

int clampToInt(double value) {
    const double low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(value < low ? low : value > high ? high : value));
}

}  // namespace

std::string LeaderboardScene::getBackupData() {
    const gameData* data = gameData::getData();
    JSONX record;
    record.addfloat("score", static_cast<float>(data->score));
    record.addfloat("gamecount", static_cast<float>(data->games));
    record.add("sound", "1");
    return record.getJSON();
}

bool LeaderboardScene::restoreData(std::string text) {
    rapidjson::Document document;
    // A record that does not read changes nothing: a restore must never wipe the score.
    if (!parseRecord(text, document)) return false;
    const online::ReplyObject record(&document);
    gameData* data = gameData::getData();
    double value = 0;
    if (recordNumber(record, "score", value)) data->score = clampToInt(value);
    if (recordNumber(record, "gamecount", value) && value >= 0) data->games = value;
    // Only the field: the audio keeps its switch, and save() does not write it.
    data->sound = !record.has("sound") || record.text("sound") != "0";
    data->save();
    online::postText(notifications::updateinventory, std::to_string(data->score));
    return true;
}

void LeaderboardScene::backupdata(const std::string& game, const std::string& deviceKey, const std::string& name,
                                  const std::string& city, const std::string& country, float score,
                                  const std::string& record) {
    online::sendBackup(game, deviceKey, name, city, country, score, record);
}

void LeaderboardScene::restoreScore(const std::string& game, const std::string& pid) {
    online::sendRestore(game, pid);
}

void LeaderboardScene::activateBackup(const std::string& game, const std::string& deviceKey, const std::string& pid) {
    online::sendActivate(game, deviceKey, pid);
}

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
    loginFirst(3);
}

void LeaderboardScene::restoreCallback(eng::Object*) {
    if (bPopup) return;
    if (submitMessage) submitMessage->setString("");
    if (isLoggedIn()) {
        restoreScore(gameData::gameName, gameData::getData()->pid);
        return;
    }
    loginFirst(2);
}
