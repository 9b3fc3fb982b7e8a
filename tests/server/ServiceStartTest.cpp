// The start split in two: the port bound at once, the database and threads later.
#include <gtest/gtest.h>

#include "tests/server/ServiceFixture.h"

namespace svctest {
namespace {

// Brings the fixture up, stops its service again and keeps one ready-made request, so that each
// test can call listen() and serve() itself, with a client connecting in between.
class ServiceStart : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before going on.
        if (IsSkipped()) return;
        stopService();
        devidRequest_ = request("/Score.svc/Rest/devid", jsonOf({{"game", jsonText("Solitaire")}}));
    }

    std::string devidRequest_;
};

TEST_F(ServiceStart, ClientsThatConnectBeforeServeAreAnsweredOnceItServes) {
    std::string error;
    service_ = svc::Service::listen(config_, &error);
    ASSERT_TRUE(service_) << error;
    HttpClient early(service_->port());
    ASSERT_TRUE(early.connected());
    ASSERT_TRUE(early.send(devidRequest_));
    // The short time-out keeps this check quick; the request stays sent, and the read after
    // serve() collects its reply on the same connection.
    EXPECT_EQ(early.read(100).status, 0) << "answered before serve()";

    ASSERT_TRUE(service_->serve(&error)) << error;
    const HttpReply reply = early.read();
    EXPECT_EQ(reply.status, 200);
    EXPECT_FALSE(reply.text("devid").empty()) << reply.body;
    EXPECT_FALSE(service_->serve(&error));
}

TEST_F(ServiceStart, FailedServeClosesWaitingConnectionsAndTheListeningPort) {
    config_.database = folder_;  // a folder: the database cannot open
    config_.ranks.clear();
    std::string error;
    service_ = svc::Service::listen(config_, &error);
    ASSERT_TRUE(service_) << error;
    // Kept in a local because the last check connects to the same port again after serve() has
    // failed.
    const uint16_t port = service_->port();
    HttpClient early(port);
    ASSERT_TRUE(early.connected());
    ASSERT_TRUE(early.send(devidRequest_));

    EXPECT_FALSE(service_->serve(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(early.closedByPeer());
    EXPECT_FALSE(HttpClient(port).connected());
}

}  // namespace
}  // namespace svctest
