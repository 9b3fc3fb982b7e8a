#pragma once
// What the host's callbacks do, callable from C++. The exported JNI functions
// (host/jni/ExportedCallbacks.cpp), the desktop host and the scripted host all
// deliver their events through these, on the main thread, so every host
// behaves the same way.
#include <functional>
#include <string>
#include <vector>

#include "host/Host.h"

namespace host {

void onLaunchMenuScreen(const std::string& text);      // posts "gotoMenuScreen"
void onInAppAdResponse(const std::string& reward);     // posts "assigninappads"
void onNetworkConnect(bool connected);                 // posts "networkconnection" "1"/"0"
void onRankUpdate(const std::string& rank);            // posts "rankupdate"
void onStartChallenge(const std::string& unused);      // saves the game data, posts "challengestart"
// On success stores uid, pwd and pid in the game data and saves it; posts
// "userloggedin" with "1", or with "0" (and nothing changed) on failure.
void onLoginResult(const std::string& userId, const std::string& password, const std::string& playerId,
                   bool success);
// Posts "httpresponse" with {"data": body, "command": command}; nothing for an empty body.
void onHTTPResponse(const std::string& command, const std::string& body);
std::string onBackup();  // the text handed back to the host: empty

// Calls the callback named as the host names it ("ApiLaunchMenuScreen", ...)
// with arguments in host order. False, with a reason in `error`, for an
// unknown name or arguments of the wrong number or kind.
bool deliverCallback(const std::string& name, const Arguments& arguments, std::string* error);
// The same checks without the call, for scripts read before they are played.
bool checkCallback(const std::string& name, const Arguments& arguments, std::string* error);

// Thread-safe: runs `event` on the engine's main thread at the next frame.
// Hosts whose events arrive on another thread hand them over with this.
void deliverOnMainThread(std::function<void()> event);

}  // namespace host
