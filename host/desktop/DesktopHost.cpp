/*
 * Answers the game's host calls on a desktop. The call method compares the method name with those
 * it knows and does the work through web pages, the clipboard, the consent setting, the analytics
 * log or the online backend. An empty Value means the call was handled without a result, while
 * nullopt is kept for unknown names. Opening, copying and showing messages go through replaceable
 * members that the constructor sets to the standard functions.
 */
#include "host/desktop/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "host/HostCallbacks.h"
#include "host/desktop/AnalyticsLog.h"
#include "host/desktop/Clipboard.h"
#include "host/desktop/ConsentSetting.h"
#include "host/desktop/ProcessLauncher.h"

namespace host {
namespace {

constexpr const char* logTag = "DesktopHost";

bool openWithXdgOpen(const std::string& address) { return launchProgram({"xdg-open", address}); }

// A missing argument or one of another kind reads as empty text, so call needs no checks of its
// own. The reference points into the arguments or to the static string, so it must not outlive the
// arguments.
const std::string& textAt(const Arguments& arguments, std::size_t index) {
    static const std::string empty;
    if (index >= arguments.size()) return empty;
    const std::string* text = std::get_if<std::string>(&arguments[index]);
    return text ? *text : empty;
}

int intAt(const Arguments& arguments, std::size_t index) {
    return index < arguments.size() ? toInt(arguments[index], 0) : 0;
}

}  // namespace

DesktopHost::DesktopHost(DesktopSettings settings, std::unique_ptr<OnlineBackend> backend)
    : settings_(std::move(settings)),
      opener_(openWithXdgOpen),
      clipboard_(copyWithClipboardTool),
      presenter_(showMessageOverRunningScene) {
    // Goes through the setter so that a null backend is replaced here as well.
    setOnlineBackend(std::move(backend));
}

void DesktopHost::setOnlineBackend(std::unique_ptr<OnlineBackend> backend) {
    // Null selects the plain OnlineBackend, so backend_ is never null and call can use it
    // unchecked.
    backend_ = backend ? std::move(backend) : std::make_unique<OnlineBackend>();
}

std::optional<Value> DesktopHost::call(const std::string& method, const std::string&, const Arguments& arguments) {
    // No advertisements on the desktop: nothing is ever ready, the ad calls do nothing.
    if (method == "isAppOpenAdEnabled" || method == "isAppOpenAd") return Value{0};
    if (method == "isVideoAd") return Value{false};
    // These succeed with an empty result; nullopt would tell the wrappers that the call could not
    // be made.
    if (method == "showFSAds" || method == "showAds" || method == "showPauseAds" || method == "showVideoAd" ||
        method == "startStopBannerAds")
        return Value{};

    if (method == "QueryConsent")
        return Value{std::string(ConsentSetting(eng::FileUtils::userDataDirectory()).allowed() ? "1" : "0")};
    if (method == "ShowConsent") {
        toggleConsent();
        return Value{};
    }
    if (method == "logFirebaseEvent") {
        logEvent(textAt(arguments, 0), textAt(arguments, 1));
        return Value{};
    }
    if (method == "getFileDir") return Value{filesDirectory()};

    if (method == "showAppDownload") {
        // The placeholders are filled one after the other, the second call working on the result
        // of the first.
        std::string address = fillAddress(settings_.storePage, "package", textAt(arguments, 0));
        openPage(fillAddress(address, "market", std::to_string(intAt(arguments, 1))), "store page");
        return Value{};
    }
    if (method == "showPrivacy") {
        openPage(settings_.privacyPage, "privacy page");
        return Value{};
    }
    if (method == "showCrossAd") {
        std::string address = fillAddress(settings_.crossPromotionPage, "index", std::to_string(intAt(arguments, 0)));
        openPage(fillAddress(address, "market", std::to_string(intAt(arguments, 1))), "cross-promotion page");
        return Value{};
    }
    if (method == "showAppSharing") {
        share(textAt(arguments, 0), textAt(arguments, 1), intAt(arguments, 2));
        return Value{};
    }

    // Host order: path, body, command.
    if (method == "ExecuteRequest") {
        // Reorders the host's path, body, command into the command, path, body that the backend
        // takes, hence the indices 2, 0, 1.
        backend_->executeRequest(textAt(arguments, 2), textAt(arguments, 0), textAt(arguments, 1));
        return Value{};
    }
    if (method == "Encrypt") return Value{backend_->encrypt(textAt(arguments, 0), textAt(arguments, 1), textAt(arguments, 2))};
    if (method == "Decrypt") return Value{backend_->decrypt(textAt(arguments, 0), textAt(arguments, 1), textAt(arguments, 2))};

    if (method == "getNetworkStatus") {
        // The desktop cannot tell; the service may well be on this machine, so it answers connected.
        deliverOnMainThread([] { onNetworkConnect(true); });
        return Value{};
    }
    if (method == "getDBData") return Value{std::string()};

    // The remaining host methods (social pages, notifications, bonus games, ratings) have no desktop counterpart.
    static const char* const withoutCounterpart[] = {
        "showFB", "showLearboard", "showLogin", "bingoCommand", "scheduledNotification", "scheduledNotification1",
        "setBonusNotification", "updateDownloadCount", "showBonusGames", "addChallengeScore", "showGames",
        "setScreenOrientation", "showRatingPage", "showAppRating", "updateTopScore"};
    for (const char* name : withoutCounterpart) {
        // Listed names count as handled, which keeps them out of the log line below and leaves
        // that line for names unknown to this host.
        if (method == name) return Value{};
    }
    eng::log(logTag, "No desktop counterpart of the host method %s", method.c_str());
    return std::nullopt;
}

std::string DesktopHost::filesDirectory() const {
    const std::string directory = eng::FileUtils::userDataDirectory() + "/files";
    if (!eng::FileUtils::createDirectories(directory)) {
        eng::log(logTag, "Could not create the files directory %s", directory.c_str());
        // Empty text tells the game that it has no files directory; the wrapper returns the same
        // when there is no host.
        return {};
    }
    return directory;
}

void DesktopHost::openPage(const std::string& address, const char* what) {
    // An empty setting gets its own message, so the log tells a page that is not configured from
    // one that is malformed.
    if (address.empty()) {
        eng::log(logTag, "No %s is configured", what);
        return;
    }
    // Tested on the finished address, after the placeholders are filled in, because that is the
    // text handed to the opener.
    if (!isWebAddress(address)) {
        eng::log(logTag, "The %s is not an http(s) address; not opened", what);
        return;
    }
    if (!opener_(address)) eng::log(logTag, "Could not open the %s in the browser", what);
}

void DesktopHost::share(const std::string& title, const std::string& packageId, int market) {
    const std::string address =
        fillAddress(fillAddress(settings_.storePage, "package", packageId), "market", std::to_string(market));
    // A title "Play" gives "Play", a space and the address; without a title there is no leading
    // space.
    const std::string text = title.empty() ? address : title + " " + address;
    if (clipboard_(text)) {
        presenter_(sharedMessage);
    } else {
        // Without a clipboard the player can still read the address.
        presenter_(text);
    }
}

void DesktopHost::toggleConsent() {
    ConsentSetting consent(eng::FileUtils::userDataDirectory());
    // There is no separate question: each call flips the stored answer. With nothing stored yet
    // allowed() is false, so the first call allows analytics.
    const bool allowed = !consent.allowed();
    // The message appears only after the answer is stored, so the player is never told of a choice
    // that was not kept.
    if (!consent.setAllowed(allowed)) {
        eng::log(logTag, "Could not store the consent setting");
        return;
    }
    presenter_(allowed ? consentAllowedMessage : consentRefusedMessage);
}

void DesktopHost::logEvent(const std::string& name, const std::string& value) {
    const std::string directory = eng::FileUtils::userDataDirectory();
    // The setting is read again for every event, so a refusal takes effect from the next one. A
    // refused event is dropped, not kept for later.
    if (!ConsentSetting(directory).allowed()) return;
    if (!appendAnalyticsEvent(directory, name, value)) eng::log(logTag, "Could not write the analytics log");
}

DesktopHost& installDesktopHost(std::unique_ptr<OnlineBackend> backend) {
    auto desktop = std::make_unique<DesktopHost>(DesktopSettings::load(DesktopSettings::defaultPath()), std::move(backend));
    // Taken before the move because desktop is null afterwards. The object itself stays where it
    // is, so the reference holds until this host is replaced and destroyed.
    DesktopHost& installed = *desktop;
    // The returned previous host is not kept, so it is destroyed here, and references to it end
    // with this line.
    installHost(std::move(desktop));
    return installed;
}

}  // namespace host
