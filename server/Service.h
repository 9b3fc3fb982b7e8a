#pragma once
// The game service as a library: accounts, leaderboards and score backups over HTTP.
//
//   svc::ServiceConfig config;          // see ServiceConfig.h
//   config.listen = "127.0.0.1:0";      // any free loopback port
//   config.database = dataDir + "/service.db";
//   config.credential = ...; config.modulus = ...; config.delement = ...;
//   std::string error;
//   auto service = svc::Service::start(config, &error);   // null, with error, on failure
//   ... POST to http://127.0.0.1:<service->port()>/Score.svc/Rest/devid ...
//   service->stop();                    // or let it go out of scope
//
// start() opens (or creates) the database, rebuilds the leaderboards from it and serves
// on its own threads; it returns once the port is listening. No call blocks the caller
// beyond that, except stop(), which waits for requests being answered.
//
// A program that must not wait for the database can split the start in two:
// listen() checks the configuration and binds the port at once, and serve(), on any one
// thread, does the rest. Clients that connect in between wait in the listen queue and
// are answered once it serves; if serve() fails, stop() closes their connections.
#include <cstdint>
#include <memory>
#include <string>

#include "server/ServiceConfig.h"

namespace svc {

class Service {
public:
    static std::unique_ptr<Service> start(const ServiceConfig& config, std::string* error);
    // The first half of start(): null, with error, for a bad configuration or port.
    static std::unique_ptr<Service> listen(const ServiceConfig& config, std::string* error);
    // The second half; call once, not at the same time as stop(). False, with error,
    // when the database or the threads cannot start; nothing is served then.
    bool serve(std::string* error);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // The port it listens on (the one chosen when the configuration said 0).
    uint16_t port() const;
    void stop();
    // Waits until the password reset mails asked for so far are written (they are written
    // after the answer, on a thread of their own).
    void flushMail();

    struct Parts;

private:
    explicit Service(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace svc
