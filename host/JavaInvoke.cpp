/*
 * Turns typed C++ calls into generic calls on the current host. Each wrapper passes the host's
 * method name, a JNI signature and the arguments in the host's order through callHost, then
 * converts the result if it returns one. When the call cannot be made, the converters supply 0,
 * false or empty text, so callers get a usable value but no error.
 */
#include "host/javaInvoke.h"

#include "record/gameData.h"
#include "engine/base/Log.h"
#include "host/Host.h"

namespace {

// Asks for the current host on every call, so a newly installed host serves the very next one.
std::optional<host::Value> callHost(const char* method, const char* signature, host::Arguments arguments = {}) {
    return host::currentHost().call(method, signature, arguments);
}

constexpr const char* textsToText = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* twoTextsAndInt = "(Ljava/lang/String;Ljava/lang/String;I)V";

}  // namespace

int javaInvoke::isAppOpenAdEnabled() { return host::toInt(callHost("isAppOpenAdEnabled", "()I"), 0); }

std::string javaInvoke::QueryConsent() { return host::toText(callHost("QueryConsent", "()Ljava/lang/String;")); }

std::string javaInvoke::getFileDir() { return host::toText(callHost("getFileDir", "()Ljava/lang/String;")); }

int javaInvoke::isAppOpenAd() { return host::toInt(callHost("isAppOpenAd", "()I"), 0); }

// The host's name for a method can differ from the wrapper's, here showFSAds for showAd. Hosts
// match the string, so renaming a wrapper must leave it as it is.
void javaInvoke::showAd(int kind) { callHost("showFSAds", "(I)V", {kind}); }

void javaInvoke::showAds(int value) { callHost("showAds", "(I)V", {value}); }

void javaInvoke::showExitAd() { callHost("showPauseAds", "()V"); }

bool javaInvoke::isVideoAdAvailable() { return host::toBool(callHost("isVideoAd", "()Z"), false); }

void javaInvoke::showVideoAd(int value) { callHost("showVideoAd", "(I)V", {value}); }

void javaInvoke::logFirebaseEvent(const std::string& name, const std::string& value) {
    callHost("logFirebaseEvent", "(Ljava/lang/String;Ljava/lang/String;)V", {name, value});
}

void javaInvoke::showAppDownload(const std::string& packageId, int market) {
    callHost("showAppDownload", "(Ljava/lang/String;I)V", {packageId, market});
}

void javaInvoke::showAppSharing(const std::string& title, const std::string& packageId, int market) {
    callHost("showAppSharing", twoTextsAndInt, {title, packageId, market});
}

void javaInvoke::showPrivacy() { callHost("showPrivacy", "()V"); }

void javaInvoke::ShowConsent() { callHost("ShowConsent", "()V"); }

// Empty text can mean an empty result or a call that was not made; the caller cannot tell the two
// apart.
std::string javaInvoke::Encrypt(const std::string& text, const std::string& modulus, const std::string& exponent) {
    return host::toText(callHost("Encrypt", textsToText, {text, modulus, exponent}));
}

std::string javaInvoke::Decrypt(const std::string& text, const std::string& modulus, const std::string& exponent) {
    return host::toText(callHost("Decrypt", textsToText, {text, modulus, exponent}));
}

void javaInvoke::executeHTTPRequest(const std::string& command, const std::string& path, const std::string& body) {
    std::string oneLineBody = body;
    // Works on a copy because the caller's body is const. Only line feeds go, so "a\nb" becomes
    // "ab" while a carriage return stays.
    replaceAll(oneLineBody, "\n", "");
    eng::log(logTag, "executeHTTPRequest");
    // The host takes path, body, command, whereas this wrapper takes the command first.
    // DesktopHost::call reads them by these positions, so both must change together.
    callHost("ExecuteRequest", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             {path, oneLineBody, command});
}

void javaInvoke::showCrossAd(int index, int market) { callHost("showCrossAd", "(II)V", {index, market}); }

void javaInvoke::showFB() { callHost("showFB", "()V"); }

void javaInvoke::showLeaderBoard(const std::string& scoreText, int kind) {
    // The spelling showLearboard is the name DesktopHost compares with; correcting it on one side
    // alone would make the call unknown there.
    callHost("showLearboard", "(Ljava/lang/String;I)V", {scoreText, kind});
}

void javaInvoke::showLogin() { callHost("showLogin", "()V"); }

void javaInvoke::bingoCommand(int command, const std::string& text) {
    // Here the int comes before the text, in the signature as well as in the arguments.
    callHost("bingoCommand", "(ILjava/lang/String;)V", {command, text});
}

void javaInvoke::startStopBannerAds(bool start) { callHost("startStopBannerAds", "(Z)V", {start}); }

void javaInvoke::scheduleNotification(int value) { callHost("scheduledNotification", "(I)V", {value}); }

void javaInvoke::scheduledNotification1(int first, int second) {
    callHost("scheduledNotification1", "(II)V", {first, second});
}

// Reaches the host as setBonusNotification, a separate method from the two scheduling calls above.
void javaInvoke::updateNotification(int value) { callHost("setBonusNotification", "(I)V", {value}); }

void javaInvoke::upadteDownloadCount(const std::string& first, const std::string& second, int value) {
    callHost("updateDownloadCount", twoTextsAndInt, {first, second, value});
}

void javaInvoke::showBonusGames(const std::string& text, bool flag) {
    callHost("showBonusGames", "(Ljava/lang/String;Z)V", {text, flag});
}

void javaInvoke::addChallengeScore(int first, int second) {
    callHost("addChallengeScore", "(II)V", {first, second});
}

void javaInvoke::showGames(int value) { callHost("showGames", "(I)V", {value}); }

std::string javaInvoke::getDBData() { return host::toText(callHost("getDBData", "()Ljava/lang/String;")); }

void javaInvoke::setScreenOrientation(int orientation) {
    callHost("setScreenOrientation", "(I)V", {orientation});
}

void javaInvoke::showRatingPage(const std::string& first, const std::string& second, int value) {
    callHost("showRatingPage", twoTextsAndInt, {first, second, value});
}

void javaInvoke::showAppRating(const std::string& first, const std::string& second, int value) {
    callHost("showAppRating", twoTextsAndInt, {first, second, value});
}

void javaInvoke::updateTopScore(const std::string& scoreText, int value) {
    // The host expects four arguments: the game's name and the stored device id are added here in
    // front of the caller's two.
    callHost("updateTopScore", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
             {std::string(gameData::gameName), gameData::getData()->devid, scoreText, value});
}

// Tells whether the call could be made, not what it returned: even an empty result counts as true,
// while NoHost gives false. The desktop host reports the connection itself later, through
// onNetworkConnect.
bool javaInvoke::getNetworkStatus() { return callHost("getNetworkStatus", "()V").has_value(); }

void javaInvoke::replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern is found at every position, so the loop below could go on forever.
    if (from.empty()) return;
    // The search resumes behind the inserted text, so a replacement that contains the pattern ends
    // too: "a" to "aa" turns "ba" into "baa".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}
