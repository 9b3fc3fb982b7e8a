/*
 * Turns host events into game data changes and named notifications. Each handler works at once on
 * the calling thread; a host on another thread wraps the handler call in deliverOnMainThread.
 * Where game data is involved it is saved before the notification goes out, so observers find the
 * new state in place.
 */
#include "host/HostCallbacks.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "record/gameData.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "host/Notifications.h"
#include "host/Utf16.h"
#include "host/javaInvoke.h"

namespace host {
namespace {

void post(const char* name, const std::string& text) {
    eng::NotificationCenter::getInstance()->postNotification(name, eng::String::create(text));
}

// The reply envelope: "data" first, then "command", compact.
std::string replyEnvelope(const std::string& command, const std::string& body) {
    // Replies from a desktop transport may hold any bytes; the envelope is always valid UTF-8.
    const std::string data = repairUtf8(body);
    const std::string commandText = repairUtf8(command);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("data");
    // The explicit length keeps a null byte inside the body from cutting the text short; the same
    // holds for the command and for the returned string.
    writer.String(data.data(), static_cast<rapidjson::SizeType>(data.size()));
    writer.Key("command");
    writer.String(commandText.data(), static_cast<rapidjson::SizeType>(commandText.size()));
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

void onLaunchMenuScreen(const std::string& text) { post(notifications::gotoMenuScreen, text); }

void onInAppAdResponse(const std::string& reward) { post(notifications::assigninappads, reward); }

void onNetworkConnect(bool connected) { post(notifications::networkconnection, connected ? "1" : "0"); }

void onRankUpdate(const std::string& rank) { post(notifications::rankupdate, rank); }

void onStartChallenge(const std::string&) {
    // Saved first, so that whatever observers do on challengestart begins with the progress
    // already stored.
    gameData::getData()->save();
    eng::NotificationCenter::getInstance()->postNotification(notifications::challengestart);
}

void onLoginResult(const std::string& userId, const std::string& password, const std::string& playerId,
                   bool success) {
    // A failed login skips this block and keeps the earlier account, but observers are still told
    // through "0".
    if (success) {
        gameData* data = gameData::getData();
        data->uid = userId;
        data->pwd = password;
        data->pid = playerId;
        data->save();
    }
    post(notifications::userloggedin, success ? "1" : "0");
}

void onHTTPResponse(const std::string& command, const std::string& body) {
    // Replies carry account and device data: the log names the command and the size, never the content.
    eng::log(javaInvoke::logTag, "CPP call success: %s (%zu bytes)", command.c_str(), body.size());
    // The log line above still records an empty reply as 0 bytes, but no notification follows, so
    // an observer cannot count on one answer per request.
    if (body.empty()) return;
    const std::string envelope = replyEnvelope(command, body);
    eng::log(javaInvoke::logTag, "httpresponse: %s (%zu bytes)", command.c_str(), envelope.size());
    post(notifications::httpresponse, envelope);
}

std::string onBackup() { return {}; }

void deliverOnMainThread(std::function<void()> event) {
    // The event runs after this call has returned, so it must own what it captures and not refer
    // to the caller's locals.
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(event));
}

}  // namespace host
