// solitaire-service --config FILE: the game service as a program.
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "server/Service.h"
#include "server/ServiceConfigFile.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: solitaire-service --config FILE\n"
                 "FILE is a JSON object: {\"listen\": \"127.0.0.1:8080\", \"database\": \"PATH\",\n"
                 "  \"credential\": \"16 base64 characters\", \"modulus\": \"88 base64 characters\",\n"
                 "  \"delement\": \"88 base64 characters\"} and optionally \"outbox\", \"resetlink\",\n"
                 "  \"ratelimit\", \"burst\" and \"workers\".\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string configPath;
    for (int i = 1; i < argc; ++i) {
        // A trailing --config without a value fails the i + 1 < argc test and ends in usage(), as
        // does any other word; when the option is repeated, the last path wins.
        if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) configPath = argv[++i];
        else return usage();
    }
    if (configPath.empty()) return usage();

    svc::ServiceConfig config;
    std::string error;
    // Exit status 2 means the command line or the configuration was unusable, as in usage(); 1
    // further down means the service could not start.
    if (!svc::loadServiceConfig(configPath, config, &error)) {
        std::fprintf(stderr, "solitaire-service: %s\n", error.c_str());
        return 2;
    }
    struct stat info{};
    // 077 selects the group and other permission bits: mode 0640 leaves 040 and warns, 0600 leaves
    // 0. A match only warns; startup goes on.
    if (::stat(configPath.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
        std::fprintf(stderr, "solitaire-service: warning: %s holds secrets but others may read it (chmod 600)\n",
                     configPath.c_str());

    // The signals are taken by this thread alone: block them before any thread starts.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so those made from here on keep
    // both signals blocked, and one that arrives before sigwait() stays pending instead of ending
    // the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    auto service = svc::Service::start(config, &error);
    if (!service) {
        std::fprintf(stderr, "solitaire-service: cannot start: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "solitaire-service: listening on port %u\n", static_cast<unsigned>(service->port()));
    int received = 0;
    sigwait(&stopSignals, &received);
    std::fprintf(stderr, "solitaire-service: stopping\n");
    service->stop();
    return 0;
}
