#pragma once
// Every call from the game into the host application goes through these static
// functions. Each one names a static method of the host class
// "com/zentu/nw/FSAds" by name and JNI signature and hands it to the current
// host (host/Host.h): the JVM in a mobile host app, the desktop services, a
// scripted host under test, or no host at all. When the call cannot be made the
// wrapper returns its default: 0, false or an empty text.
#include <string>

#include "host/JniTypes.h"

// Filled by javaInvoke::getStaticMethodInfo for callers that make a JNI call
// themselves; the caller deletes the class reference when done.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class javaInvoke {
public:
    static constexpr const char* hostClassPath = "com/zentu/nw/FSAds";
    static constexpr const char* logTag = "JavaInvoke";

    // The calling thread's JNI environment (attached on first use), or null.
    static JNIEnv* getJNIEnv();
    // The host class from `env`, or null after one log line.
    static jclass getClassID(JNIEnv* env);
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* methodName, const char* signature);

    // Calls the rest of the game relies on.
    static int isAppOpenAdEnabled();
    static std::string QueryConsent();
    static std::string getFileDir();
    static int isAppOpenAd();
    static void showAd(int kind);  // 2: app-open ad (splash), 1: full-screen ad (games)
    static void showAds(int value);
    static void showExitAd();
    static bool isVideoAdAvailable();
    static void showVideoAd(int value);
    static void logFirebaseEvent(const std::string& name, const std::string& value);
    static void showAppDownload(const std::string& packageId, int market);
    static void showAppSharing(const std::string& title, const std::string& packageId, int market);
    static void showPrivacy();
    static void ShowConsent();
    static std::string Encrypt(const std::string& text, const std::string& modulus, const std::string& exponent);
    static std::string Decrypt(const std::string& text, const std::string& modulus, const std::string& exponent);
    // Sends a service request; the reply comes back as the "httpresponse" notification.
    static void executeHTTPRequest(const std::string& command, const std::string& path, const std::string& body);

    // The wire form of a service request and reply, for a transport that speaks
    // HTTP itself. Defined with the service requests (online/).
    static std::string getHTTPRequestData(const std::string& path, const std::string& body);
    static std::string parseHTTPData(const std::string& responseText);

    // Further host methods the bridge offers.
    static void showCrossAd(int index, int market);
    static void showFB();
    static void showLeaderBoard(const std::string& scoreText, int kind);
    static void showLogin();
    static void bingoCommand(int command, const std::string& text);
    static void startStopBannerAds(bool start);
    static void scheduleNotification(int value);
    static void scheduledNotification1(int first, int second);
    static void updateNotification(int value);
    static void upadteDownloadCount(const std::string& first, const std::string& second, int value);
    static void showBonusGames(const std::string& text, bool flag);
    static void addChallengeScore(int first, int second);
    static void showGames(int value);
    static std::string getDBData();
    static void setScreenOrientation(int orientation);
    static void showRatingPage(const std::string& first, const std::string& second, int value);
    static void showAppRating(const std::string& first, const std::string& second, int value);
    // Passes the game name, the device key of the game data, scoreText and value.
    static void updateTopScore(const std::string& scoreText, int value);
    // True when the host was asked; it answers through the network-connect callback.
    static bool getNetworkStatus();

    // Replaces every `from` in `text` by `to`, left to right, in place; the
    // search resumes after each replacement. `from` must not be empty.
    static void replaceAll(std::string& text, const std::string& from, const std::string& to);
};
