// The raw request text of the wire helpers, sent as it is to our own service over a
// plain socket, and the service's raw reply read back with the reply helper.
#include <chrono>
#include <memory>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "host/online/OnlineSettingsFile.h"
#include "online/HttpWire.h"
#include "online/JSONX.h"
#include "server/Service.h"
#include "tests/support/TempDirectory.h"

namespace {

// Sends `request` to the loopback port and reads until one whole reply with a body has
// arrived, or the service stops answering.
std::string exchange(uint16_t port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The reply helper reads nothing until all the announced bytes are there.
        while (online::parseHTTPData(reply).empty() && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 200) <= 0) continue;
            char buffer[4096];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            reply.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return reply;
}

TEST(ServiceWire, TheServiceAnswersTheRawRequestTextAndItsReplyBodyIsRead) {
    TempDirectory folder;
    const online::ServiceSettings secrets = online::makeRandomOnlineSettings();
    svc::ServiceConfig config;
    config.listen = "127.0.0.1:0";
    config.database = folder.file("service.db");
    config.credential = secrets.credential;
    config.modulus = secrets.modulus;
    config.delement = secrets.delement;
    config.log = [](const std::string&) {};
    std::string error;
    const std::unique_ptr<svc::Service> service = svc::Service::start(config, &error);
    ASSERT_NE(service, nullptr) << error;
    const std::string host = "127.0.0.1:" + std::to_string(service->port());

    JSONX body;
    body.add("game", "Solitaire");
    const std::string reply =
        exchange(service->port(), online::getHTTPRequestData("/Score.svc/Rest/devid", body.getJSON(),
                                                             secrets.credential, host));
    ASSERT_EQ(reply.rfind("HTTP/1.1 200 ", 0), 0u) << reply;
    rapidjson::Document parsed;
    parsed.Parse(online::parseHTTPData(reply).c_str());
    ASSERT_TRUE(parsed.IsObject()) << reply;
    EXPECT_STREQ(parsed["status"].GetString(), "success");
    EXPECT_EQ(parsed["devid"].GetStringLength(), 32u);

    // Without the right credential the reply is a refusal the reply helper still reads.
    const std::string refused =
        exchange(service->port(), online::getHTTPRequestData("/Score.svc/Rest/devid", body.getJSON(),
                                                             "AAAAAAAAAAAAAAAA", host));
    ASSERT_EQ(refused.rfind("HTTP/1.1 401 ", 0), 0u) << refused;
    parsed.Parse(online::parseHTTPData(refused).c_str());
    ASSERT_TRUE(parsed.IsObject()) << refused;
    EXPECT_STREQ(parsed["status"].GetString(), "error");
}

}  // namespace
