#pragma once
// The start-up of the desktop's online side, one call from the desktop program:
//
//   host::DesktopHost& desktop = host::installDesktopHost();
//   online::installDesktopOnline(desktop);
//
// It reads the online settings file (making one with fresh random secrets
// when there is none). When the settings name no service address, the game
// service is started inside the app on a free loopback port, its database in
// the user data directory, so the leaderboard works with nothing to set up.
// Only its port is bound before the call returns; the database and the
// leaderboards are opened on a thread of their own, and requests made before
// then are held and sent once the service is up. The request layer then gets
// the settings, and the desktop host a backend that sends requests to the service.
#include <memory>
#include <string>

#include "host/online/DesktopOnlineBackend.h"

namespace host {
class DesktopHost;
}

namespace online {

struct DesktopOnlinePaths {
    std::string settingsFile;   // default: onlineSettingsPath()
    std::string dataDirectory;  // default: the user data directory
};

// The backend for the settings found (or made) at `paths`. When the settings
// cannot be read or the service cannot start, the reason is logged (never a
// secret) and the backend has no address: every request then ends with an
// empty reply, as without a connection.
std::unique_ptr<DesktopOnlineBackend> makeDesktopOnlineBackend(const DesktopOnlinePaths& paths = {});

// makeDesktopOnlineBackend, then publishes its settings to the request layer
// and hands the backend to `desktop`. False when online play is off.
bool installDesktopOnline(host::DesktopHost& desktop, const DesktopOnlinePaths& paths = {});

}  // namespace online
