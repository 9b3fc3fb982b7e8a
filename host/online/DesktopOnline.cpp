#include "host/online/DesktopOnline.h"

#include <cerrno>

#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "host/desktop/DesktopHost.h"
#include "host/online/OnlineSettingsFile.h"
#include "server/Service.h"

namespace online {
namespace {

constexpr const char* kLogTag = "Online";

// The settings at `path`, made with fresh secrets when there are none. False
// after a log line when the file is damaged.
bool settingsAt(const std::string& path, ServiceSettings& settings) {
    SettingsFileResult found = loadOnlineSettings(path);
    if (found.state == SettingsFileResult::State::Missing) {
        ServiceSettings fresh = makeRandomOnlineSettings();
        std::string problem;
        if (writeNewOnlineSettings(path, fresh, &problem)) {
            eng::log(kLogTag, "Made the online settings %s", path.c_str());
            settings = fresh;
            return true;
        }
        // Another instance may have written it first; otherwise the fresh
        // secrets still serve this session.
        found = loadOnlineSettings(path);
        if (found.state == SettingsFileResult::State::Missing) {
            eng::log(kLogTag, "The online settings %s could not be written (%s); they last for this session",
                     path.c_str(), problem.c_str());
            settings = fresh;
            return true;
        }
    }
    if (found.state == SettingsFileResult::State::Invalid) {
        eng::log(kLogTag, "The online settings %s %s: online play is off", path.c_str(), found.problem.c_str());
        return false;
    }
    if (!found.warning.empty()) eng::log(kLogTag, "The online settings %s %s", path.c_str(), found.warning.c_str());
    settings = found.settings;
    return true;
}

// The game service inside the app, in an owner-only folder of the data
// directory: its port is bound here, the rest of its start is left to serve().
std::shared_ptr<svc::Service> listenLocalService(const ServiceSettings& settings, const std::string& dataDirectory) {
    const std::string folder = dataDirectory + "/service";
    if (!eng::FileUtils::createDirectories(dataDirectory) || (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)) {
        eng::log(kLogTag, "The folder %s could not be made: online play is off", folder.c_str());
        return nullptr;
    }
    svc::ServiceConfig config;
    config.listen = "127.0.0.1:0";
    config.database = folder + "/service.db";
    config.outbox = folder + "/outbox";
    config.credential = settings.credential;
    config.modulus = settings.modulus;
    config.delement = settings.delement;
    // One player's requests: one network thread and one hashing worker are plenty.
    config.workers = 1;
    config.log = [](const std::string& line) { eng::log("Service", "%s", line.c_str()); };
    std::string error;
    std::shared_ptr<svc::Service> service = svc::Service::listen(config, &error);
    if (!service) eng::log(kLogTag, "The game service could not start (%s): online play is off", error.c_str());
    return service;
}

// The slow half of the start (database, leaderboards, threads), run while the
// game draws its first frames.
bool serveLocalService(svc::Service& service) {
    std::string error;
    if (service.serve(&error)) return true;
    eng::log(kLogTag, "The game service could not start (%s): online play is off", error.c_str());
    service.stop();
    return false;
}

}  // namespace

std::unique_ptr<DesktopOnlineBackend> makeDesktopOnlineBackend(const DesktopOnlinePaths& paths) {
    const std::string settingsFile = paths.settingsFile.empty() ? onlineSettingsPath() : paths.settingsFile;
    const std::string dataDirectory =
        paths.dataDirectory.empty() ? eng::FileUtils::userDataDirectory() : paths.dataDirectory;

    ServiceSettings settings;
    if (!settingsAt(settingsFile, settings)) return std::make_unique<DesktopOnlineBackend>(ServiceSettings{});
    if (!settings.address.empty()) return std::make_unique<DesktopOnlineBackend>(settings);

    std::shared_ptr<svc::Service> service = listenLocalService(settings, dataDirectory);
    if (!service) return std::make_unique<DesktopOnlineBackend>(ServiceSettings{});
    settings.address = "http://127.0.0.1:" + std::to_string(service->port());
    eng::log(kLogTag, "The game service starts inside the app at %s", settings.address.c_str());
    svc::Service* starting = service.get();
    auto backend = std::make_unique<DesktopOnlineBackend>(settings, std::move(service));
    backend->startServiceInBackground([starting] { return serveLocalService(*starting); });
    return backend;
}

bool installDesktopOnline(host::DesktopHost& desktop, const DesktopOnlinePaths& paths) {
    std::unique_ptr<DesktopOnlineBackend> backend = makeDesktopOnlineBackend(paths);
    const bool online = !backend->settings().address.empty();
    setServiceSettings(backend->settings());
    desktop.setOnlineBackend(std::move(backend));
    return online;
}

}  // namespace online
