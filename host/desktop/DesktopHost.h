#pragma once
// The host services of the desktop build, done natively: no advertisements,
// consent and analytics kept in the user data directory, store, privacy and
// cross-promotion pages opened in the browser, sharing through the clipboard,
// and the service requests and encryption handed to an OnlineBackend.
#include <functional>
#include <memory>
#include <string>

#include "host/Host.h"
#include "host/desktop/DesktopSettings.h"
#include "host/desktop/OnlineBackend.h"

namespace host {

class DesktopHost : public Host {
public:
    using Opener = std::function<bool(const std::string& address)>;
    using ClipboardWriter = std::function<bool(const std::string& text)>;
    using MessagePresenter = std::function<void(const std::string& message)>;

    explicit DesktopHost(DesktopSettings settings = DesktopSettings::load(DesktopSettings::defaultPath()),
                         std::unique_ptr<OnlineBackend> backend = nullptr);

    std::optional<Value> call(const std::string& method, const std::string& signature,
                              const Arguments& arguments) override;

    void setOnlineBackend(std::unique_ptr<OnlineBackend> backend);
    // Defaults: xdg-open, the clipboard tools, a short text over the running scene.
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    void setClipboardWriter(ClipboardWriter writer) { clipboard_ = std::move(writer); }
    void setMessagePresenter(MessagePresenter presenter) { presenter_ = std::move(presenter); }
    const DesktopSettings& settings() const { return settings_; }

    // The messages the desktop host shows.
    static constexpr const char* sharedMessage = "Link copied to the clipboard";
    static constexpr const char* consentAllowedMessage = "Anonymous usage statistics: on";
    static constexpr const char* consentRefusedMessage = "Anonymous usage statistics: off";

private:
    std::string filesDirectory() const;
    void openPage(const std::string& address, const char* what);
    void share(const std::string& title, const std::string& packageId, int market);
    void toggleConsent();
    void logEvent(const std::string& name, const std::string& value);

    DesktopSettings settings_;
    std::unique_ptr<OnlineBackend> backend_;
    Opener opener_;
    ClipboardWriter clipboard_;
    MessagePresenter presenter_;
};

// Makes a desktop host (settings from the user's configuration directory) the
// current host and returns it; `backend` null = requests and encryption give their defaults.
DesktopHost& installDesktopHost(std::unique_ptr<OnlineBackend> backend = nullptr);

// The default message presenter: a line of text near the bottom of the running scene for a few seconds.
void showMessageOverRunningScene(const std::string& message);

}  // namespace host
