/*
 * Builds the table that ties a C++ wrapper call to the Java method it must reach, the arguments
 * recorded there and the text expected back. A row holds a closure that runs the wrapper and turns
 * its result into a string, so tests can walk wrappers of different signatures in one loop. The
 * small helpers spell arguments the way the Java side records them, which lets a row's expected
 * call be put together from the same values the wrapper receives. Answers and recorded strings
 * travel as hex, while results are compared as plain text.
 */
#include "WrapperCases.h"

#include "TestJvm.h"
#include "host/javaInvoke.h"

// The four-byte character, U+1F0A1, becomes the two UTF-16 units D83C DCA1 in Java, so a
// conversion that handles one unit per character fails on this text. The constant is visible to
// other files through the extern declaration in the header; a namespace-scope const would
// otherwise stay private to this one.
const std::string exoticText = "Solit\xC3\xA4r \xE2\x99\xA0 \xF0\x9F\x82\xA1 \xE6\x97\xA5";

namespace {

// The leading space lets pieces be appended straight to a method name: "showAppRating" + s("e")
// starts "showAppRating s:65". Hex keeps spaces and line breaks inside a text from disturbing the
// record, which has one call per line.
std::string s(const std::string& text) { return " s:" + testjvm::hex(text); }
// Numbers stay decimal with their sign, so i(-12) gives " i:-12".
std::string i(int number) { return " i:" + std::to_string(number); }
std::string flag(bool value) { return value ? "true" : "false"; }

// Adapts a wrapper without a result to the common signature by returning "". The callable is
// captured by value, so the closure can outlive the temporary lambda it was made from.
template <class F>
std::function<std::string()> returnsNothing(F wrapper) {
    return [wrapper] {
        wrapper();
        return std::string();
    };
}

}  // namespace

// Builds a new vector on each call and reads `exoticText`, so call it once static initialisation
// is over; during that of another source file the string may not be constructed yet.
std::vector<WrapperCase> wrapperCases() {
    using J = javaInvoke;
    // Rows are filled by position, so keep the order of the struct's fields. Wrapper and host
    // names can differ: showAd must arrive as showFSAds. Arguments differ within a row so that
    // swapped ones show, as in showCrossAd(4, 1), recorded as " i:4 i:1". In the
    // executeHTTPRequest row both line feeds vanish from the body but the carriage return stays.
    // getNetworkStatus sets no answer and still expects "true", which is therefore what the Java
    // host must give unasked.
    return {
        {"isAppOpenAdEnabled", "isAppOpenAdEnabled", [] { return std::to_string(J::isAppOpenAdEnabled()); }, "7",
         "isAppOpenAdEnabled", "7", "0"},
        {"QueryConsent", "QueryConsent", [] { return J::QueryConsent(); }, testjvm::hex("0"), "QueryConsent", "0", ""},
        {"getFileDir", "getFileDir", [] { return J::getFileDir(); }, testjvm::hex("/data/" + exoticText),
         "getFileDir", "/data/" + exoticText, ""},
        {"isAppOpenAd", "isAppOpenAd", [] { return std::to_string(J::isAppOpenAd()); }, "2", "isAppOpenAd", "2", "0"},
        {"showAd", "showFSAds", returnsNothing([] { J::showAd(2); }), "", "showFSAds" + i(2), "", ""},
        {"showAds", "showAds", returnsNothing([] { J::showAds(1); }), "", "showAds" + i(1), "", ""},
        {"showExitAd", "showPauseAds", returnsNothing([] { J::showExitAd(); }), "", "showPauseAds", "", ""},
        {"isVideoAdAvailable", "isVideoAd", [] { return flag(J::isVideoAdAvailable()); }, "true", "isVideoAd",
         "true", "false"},
        {"showVideoAd", "showVideoAd", returnsNothing([] { J::showVideoAd(1); }), "", "showVideoAd" + i(1), "", ""},
        {"logFirebaseEvent", "logFirebaseEvent", returnsNothing([] { J::logFirebaseEvent("type", exoticText); }), "",
         "logFirebaseEvent" + s("type") + s(exoticText), "", ""},
        {"showAppDownload", "showAppDownload", returnsNothing([] { J::showAppDownload("com.zentu.tripeaks", 3); }),
         "", "showAppDownload" + s("com.zentu.tripeaks") + i(3), "", ""},
        {"showAppSharing", "showAppSharing",
         returnsNothing([] { J::showAppSharing("Solitaire", "com.zentu.solitair", 1); }), "",
         "showAppSharing" + s("Solitaire") + s("com.zentu.solitair") + i(1), "", ""},
        {"showPrivacy", "showPrivacy", returnsNothing([] { J::showPrivacy(); }), "", "showPrivacy", "", ""},
        {"ShowConsent", "ShowConsent", returnsNothing([] { J::ShowConsent(); }), "", "ShowConsent", "", ""},
        {"Encrypt", "Encrypt", [] { return J::Encrypt(exoticText, "modulus==", "AQAB"); },
         testjvm::hex("c2VjcmV0"), "Encrypt" + s(exoticText) + s("modulus==") + s("AQAB"), "c2VjcmV0", ""},
        {"Decrypt", "Decrypt", [] { return J::Decrypt("c2VjcmV0", "modulus==", "AQAB"); },
         testjvm::hex(exoticText), "Decrypt" + s("c2VjcmV0") + s("modulus==") + s("AQAB"), exoticText, ""},
        // Host order: path, body without its line feeds, command.
        {"executeHTTPRequest", "ExecuteRequest",
         returnsNothing([] { J::executeHTTPRequest("login", "/users.svc/Rest/valid1", "{\"uid\":\r\n\"x\"}\n"); }),
         "", "ExecuteRequest" + s("/users.svc/Rest/valid1") + s("{\"uid\":\r\"x\"}") + s("login"), "", ""},
        {"showCrossAd", "showCrossAd", returnsNothing([] { J::showCrossAd(4, 1); }), "", "showCrossAd" + i(4) + i(1),
         "", ""},
        {"showFB", "showFB", returnsNothing([] { J::showFB(); }), "", "showFB", "", ""},
        {"showLeaderBoard", "showLearboard", returnsNothing([] { J::showLeaderBoard("1200", 2); }), "",
         "showLearboard" + s("1200") + i(2), "", ""},
        {"showLogin", "showLogin", returnsNothing([] { J::showLogin(); }), "", "showLogin", "", ""},
        {"bingoCommand", "bingoCommand", returnsNothing([] { J::bingoCommand(5, exoticText); }), "",
         "bingoCommand" + i(5) + s(exoticText), "", ""},
        {"startStopBannerAds", "startStopBannerAds", returnsNothing([] { J::startStopBannerAds(true); }), "",
         "startStopBannerAds z:true", "", ""},
        {"scheduleNotification", "scheduledNotification", returnsNothing([] { J::scheduleNotification(6); }), "",
         "scheduledNotification" + i(6), "", ""},
        {"scheduledNotification1", "scheduledNotification1", returnsNothing([] { J::scheduledNotification1(7, 8); }),
         "", "scheduledNotification1" + i(7) + i(8), "", ""},
        {"updateNotification", "setBonusNotification", returnsNothing([] { J::updateNotification(9); }), "",
         "setBonusNotification" + i(9), "", ""},
        {"upadteDownloadCount", "updateDownloadCount", returnsNothing([] { J::upadteDownloadCount("a", "b", 10); }),
         "", "updateDownloadCount" + s("a") + s("b") + i(10), "", ""},
        {"showBonusGames", "showBonusGames", returnsNothing([] { J::showBonusGames("bonus", false); }), "",
         "showBonusGames" + s("bonus") + " z:false", "", ""},
        {"addChallengeScore", "addChallengeScore", returnsNothing([] { J::addChallengeScore(11, -12); }), "",
         "addChallengeScore" + i(11) + i(-12), "", ""},
        {"showGames", "showGames", returnsNothing([] { J::showGames(13); }), "", "showGames" + i(13), "", ""},
        {"getDBData", "getDBData", [] { return J::getDBData(); }, testjvm::hex("{\"k\":1}"), "getDBData", "{\"k\":1}",
         ""},
        {"setScreenOrientation", "setScreenOrientation", returnsNothing([] { J::setScreenOrientation(1); }), "",
         "setScreenOrientation" + i(1), "", ""},
        {"showRatingPage", "showRatingPage", returnsNothing([] { J::showRatingPage("c", "d", 14); }), "",
         "showRatingPage" + s("c") + s("d") + i(14), "", ""},
        {"showAppRating", "showAppRating", returnsNothing([] { J::showAppRating("e", "f", 15); }), "",
         "showAppRating" + s("e") + s("f") + i(15), "", ""},
        // The game name and the device key of the game data come first (the test sets the key to "device-7").
        {"updateTopScore", "updateTopScore", returnsNothing([] { J::updateTopScore("500", 16); }), "",
         "updateTopScore" + s("Solitaire") + s("device-7") + s("500") + i(16), "", ""},
        {"getNetworkStatus", "getNetworkStatus", [] { return flag(J::getNetworkStatus()); }, "", "getNetworkStatus",
         "true", "false"},
    };
}
