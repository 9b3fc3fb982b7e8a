/*
 * Drives the desktop's online play end to end, from the request functions through the desktop
 * host, its HTTP worker and a real game service on a loopback port. Replies come back as
 * "httpresponse" notifications, which the fixture collects while the tests run engine frames;
 * without frames no reply is seen. The tests cover first and later starts, refused credentials,
 * damaged settings, a configured address, and a service that starts late or not at all. The last
 * test uses the HTTP worker alone, without host or engine.
 */
#include "host/online/DesktopOnline.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "host/desktop/DesktopHost.h"
#include "host/javaInvoke.h"
#include "host/online/HttpPostWorker.h"
#include "host/online/OnlineSettingsFile.h"
#include "online/Base64.h"
#include "online/ServiceReply.h"
#include "online/ServiceRequests.h"
#include "online/ServiceSettings.h"
#include "server/Service.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kReplyDeadline = 60s;  // generous: the service hashes passwords with argon2id
const std::string kGame = "Solitaire";

// A loopback port that nothing listens on: bound once by us, then let go.
int closedLoopbackPort() {
    // The port in the zeroed address is 0, which makes the system choose a free one at bind;
    // getsockname then reads back which it was.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A file that cannot be opened gives "", so a comparison with the expected text fails plainly.
std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Installs a desktop host without a backend, leaving each test to choose how online play is set
// up. Replies are queued by the observer and taken out by awaitReply.
class DesktopOnline : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SetUp creates neither path, so a first start has to make the directories itself.
        paths_.settingsFile = dataDirectory() + "/config/solitaire/online.json";
        paths_.dataDirectory = dataDirectory() + "/data";
        mainThread_ = std::this_thread::get_id();
        auto desktop = std::make_unique<host::DesktopHost>(host::DesktopSettings{}, nullptr);
        // Taken before the move. The installed host owns the object, so this pointer is good until
        // TearDown installs null.
        desktop_ = desktop.get();
        host::installHost(std::move(desktop));
        eng::NotificationCenter::getInstance()->addObserver(
            this,
            [this](eng::Object* object) {
                // Sticky: one reply on another thread makes it false for the rest of the test,
                // whatever comes later.
                onMainThread_ = onMainThread_ && std::this_thread::get_id() == mainThread_;
                replies_.push_back(online::readServiceReply(object));
            },
            "httpresponse");
    }

    void TearDown() override {
        host::installHost(nullptr);  // stops the HTTP worker and the service
        // These settings are shared by the whole process, so clear them or the next test would
        // inherit an address whose service is gone.
        online::setServiceSettings({});
        EngineTest::TearDown();
    }

    // Runs frames until the reply to `command` has been posted.
    online::ServiceReply awaitReply(const std::string& command) {
        // Queued replies are searched before a frame is run, so one that arrived during an earlier
        // wait is found at once. Replies to other commands stay in the queue for later calls.
        const auto deadline = std::chrono::steady_clock::now() + kReplyDeadline;
        while (std::chrono::steady_clock::now() < deadline) {
            for (std::size_t i = 0; i < replies_.size(); ++i) {
                if (replies_[i].is(command)) {
                    // Copied before the erase, which destroys the element. Removing it matters
                    // when a command is sent twice: the second wait must not find the first
                    // answer.
                    online::ServiceReply reply = replies_[i];
                    replies_.erase(replies_.begin() + static_cast<std::ptrdiff_t>(i));
                    return reply;
                }
            }
            eng::Director::getInstance()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(2ms);
        }
        ADD_FAILURE() << "no \"" << command << "\" reply";
        // The failure is already recorded; the caller carries on with an empty reply.
        return {};
    }

    // Runs frames for a while; the replies that came meanwhile stay in replies_.
    void runFramesFor(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            eng::Director::getInstance()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(2ms);
        }
    }

    online::DesktopOnlinePaths paths_;
    host::DesktopHost* desktop_ = nullptr;
    std::thread::id mainThread_;
    bool onMainThread_ = true;
    // Replies not yet claimed, in order of arrival.
    std::vector<online::ServiceReply> replies_;
};

TEST_F(DesktopOnline, FirstStartMakesOwnerOnlySettingsAndServesFromInsideTheApp) {
    ASSERT_TRUE(online::installDesktopOnline(*desktop_, paths_));

    struct stat info {};
    ASSERT_EQ(::stat(paths_.settingsFile.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode; 0600 leaves reading and writing to the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const online::SettingsFileResult file = online::loadOnlineSettings(paths_.settingsFile);
    ASSERT_EQ(file.state, online::SettingsFileResult::State::Loaded);
    EXPECT_EQ(file.settings.credential.size(), 16u);
    EXPECT_EQ(file.settings.modulus.size(), 88u);
    EXPECT_EQ(file.settings.delement.size(), 88u);
    // The request layer encrypts with the file's key parts and reaches the local service.
    EXPECT_EQ(online::serviceSettings().modulus, file.settings.modulus);
    // With position 0, rfind can match only at the very start, so this is a prefix test. The port
    // behind the prefix is left out because the test does not know it in advance.
    EXPECT_EQ(online::serviceSettings().address.rfind("http://127.0.0.1:", 0), 0u);

    online::sendGetDeviceKey(kGame);
    const online::ServiceReply reply = awaitReply("devkey");
    EXPECT_TRUE(reply.succeeded()) << reply.data;
    EXPECT_FALSE(reply.text("devid").empty());
    EXPECT_TRUE(onMainThread_);
    EXPECT_TRUE(std::filesystem::exists(paths_.dataDirectory + "/service/service.db"));
}

// Walks through the requests in the order a player would cause them, since later ones need values
// from earlier replies: the device key for scores and backup, the player id from the login for
// profile, activation and restore.
TEST_F(DesktopOnline, EveryRequestComesBackAsHttpResponseOnTheMainThread) {
    ASSERT_TRUE(online::installDesktopOnline(*desktop_, paths_));
    // The profile's name and email arrive encrypted, so the test needs the key parts to compare
    // them with what was sent.
    const online::ServiceSettings& keys = online::serviceSettings();

    online::sendGetDeviceKey(kGame);
    const std::string devid = awaitReply("devkey").text("devid");
    ASSERT_FALSE(devid.empty());

    online::sendCreateAccount("Ann", "ann", "ann@example.org", "secret1", 1);
    EXPECT_TRUE(awaitReply("account").succeeded());
    // A wrong password is still answered, with valid "no". Taking that reply out of the queue lets
    // the next wait get the answer to the correct login.
    online::sendLogin("ann", "wrong");
    EXPECT_EQ(awaitReply("login").text("valid"), "no");
    online::sendLogin("ann", "secret1");
    const online::ServiceReply login = awaitReply("login");
    EXPECT_EQ(login.text("valid"), "yes");
    const std::string pid = login.text("pid");
    ASSERT_FALSE(pid.empty());

    online::sendGetProfile(pid);
    const online::ServiceReply profile = awaitReply("profile");
    ASSERT_TRUE(profile.succeeded()) << profile.data;
    EXPECT_EQ(javaInvoke::Decrypt(profile.text("name"), keys.modulus, keys.delement), "Ann");
    EXPECT_EQ(javaInvoke::Decrypt(profile.text("email"), keys.modulus, keys.delement), "ann@example.org");
    online::sendUpdateProfile(pid, "Ann B", "ann@example.org", "", "Oslo", "NO");
    EXPECT_TRUE(awaitReply("updateprofile").succeeded());
    online::sendPasswordReset("ann@example.org");
    EXPECT_TRUE(awaitReply("pwdreset").succeeded());

    online::sendPostScore(kGame, devid, 1500, 2);
    EXPECT_TRUE(awaitReply("postscore").succeeded());
    online::sendGetMyRank(kGame, devid, "all", 0);
    // The database is new and holds this one score, so the rank must be 1.
    EXPECT_EQ(awaitReply("myrank").text("rank"), "1");
    online::sendGetTopScores(kGame, 10, 0, "all", devid, 1);
    const online::ServiceReply top = awaitReply("topscores");
    ASSERT_TRUE(top.succeeded()) << top.data;
    ASSERT_EQ(top.body().list("list").size(), 1u);
    EXPECT_EQ(top.body().list("list")[0].number("scr"), 1500.0);

    const std::string record = R"({"score":1500.0,"gamecount":12.0,"sound":"1"})";
    online::sendBackup(kGame, devid, "Ann B", "Oslo", "NO", 1500, record);
    EXPECT_TRUE(awaitReply("backup").succeeded());
    // The backup was stored under the device key, but the restore asks by player id. Activation
    // links the two and has to come in between.
    online::sendActivate(kGame, devid, pid);
    EXPECT_TRUE(awaitReply("activate").succeeded());
    online::sendRestore(kGame, pid);
    const online::ServiceReply restore = awaitReply("restore");
    ASSERT_TRUE(restore.succeeded()) << restore.data;
    // The record comes back as Base64 and must match byte for byte once decoded, including number
    // spellings such as 1500.0.
    EXPECT_EQ(base64::base64_decode(restore.text("backup")), record);

    EXPECT_TRUE(onMainThread_);
    // Each expected reply was claimed above, so anything left would be a duplicate or an answer
    // nobody asked for.
    EXPECT_TRUE(replies_.empty());
}

TEST_F(DesktopOnline, LaterStartsKeepTheSettingsAndTheServiceData) {
    ASSERT_TRUE(online::installDesktopOnline(*desktop_, paths_));
    // Kept as raw text, so that even a rewrite with equal values but another layout would show.
    const std::string settingsText = fileText(paths_.settingsFile);
    online::sendGetDeviceKey(kGame);
    const std::string devid = awaitReply("devkey").text("devid");
    online::sendPostScore(kGame, devid, 900, 2);
    ASSERT_TRUE(awaitReply("postscore").succeeded());

    // Dropping the backend ends the first service before the second is started on the same
    // database.
    desktop_->setOnlineBackend(nullptr);  // the first session's service stops
    ASSERT_TRUE(online::installDesktopOnline(*desktop_, paths_));
    EXPECT_EQ(fileText(paths_.settingsFile), settingsText);
    // The old device key still has a rank, which shows that both key and score were read back from
    // disk.
    online::sendGetMyRank(kGame, devid, "all", 0);
    EXPECT_EQ(awaitReply("myrank").text("rank"), "1");
}

TEST_F(DesktopOnline, RequestsWithAnotherCredentialAreRefusedByTheService) {
    // This backend owns the running service; requests go through a second one.
    const std::unique_ptr<online::DesktopOnlineBackend> owner = online::makeDesktopOnlineBackend(paths_);
    // A copy that keeps the address and key parts, so the credential is the one difference from
    // the real settings.
    online::ServiceSettings wrong = owner->settings();
    ASSERT_FALSE(wrong.address.empty());
    // It has 16 characters like a generated credential, so it differs in value and not in length.
    wrong.credential = "V1PKCgyQZm0WV4gH";
    desktop_->setOnlineBackend(std::make_unique<online::DesktopOnlineBackend>(wrong));

    online::sendGetDeviceKey(kGame);
    const online::ServiceReply reply = awaitReply("devkey");
    // A refusal carries a body and is therefore posted as a notification, unlike a failed
    // connection, whose empty reply is not.
    EXPECT_TRUE(reply.hasData());
    EXPECT_FALSE(reply.succeeded()) << reply.data;
    EXPECT_EQ(reply.text("devid"), "");
}

TEST_F(DesktopOnline, DamagedSettingsAreLeftAloneAndTurnOnlinePlayOff) {
    std::filesystem::create_directories(std::filesystem::path(paths_.settingsFile).parent_path());
    // The JSON breaks off before the modulus value. The credential is a recognisable word, so the
    // log can be searched for it below.
    const std::string damaged = R"({"credential": "SECRETSECRETSECR", "modulus": )";
    std::ofstream(paths_.settingsFile) << damaged;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(online::installDesktopOnline(*desktop_, paths_));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("online play is off"), std::string::npos) << log;
    EXPECT_EQ(log.find("SECRET"), std::string::npos) << log;
    // The damaged file must not be replaced by newly made settings; its text stays exactly as
    // written.
    EXPECT_EQ(fileText(paths_.settingsFile), damaged);
    EXPECT_FALSE(std::filesystem::exists(paths_.dataDirectory + "/service"));
}

TEST_F(DesktopOnline, ConfiguredAddressIsUsedAndNoServiceStarts) {
    online::ServiceSettings settings = online::makeRandomOnlineSettings();
    settings.address = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/";
    ASSERT_TRUE(online::writeNewOnlineSettings(paths_.settingsFile, settings, nullptr));
    const std::unique_ptr<online::DesktopOnlineBackend> backend = online::makeDesktopOnlineBackend(paths_);
    EXPECT_EQ(backend->settings().address + "/", settings.address);
    EXPECT_FALSE(std::filesystem::exists(paths_.dataDirectory + "/service"));
}

// Holds a service start back until the test lets it go.
class StartGate {
public:
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    void waitUntilOpen() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers a gate opened before the wait began as well as spurious wake-ups.
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

TEST_F(DesktopOnline, RequestsMadeWhileTheServiceStartsAreSentOnceItIsUp) {
    // Nothing listens on the port until the start runs: a request sent at once
    // would fail straight away, and its empty reply would post no notification.
    online::ServiceSettings settings = online::makeRandomOnlineSettings();
    const int port = closedLoopbackPort();
    settings.address = "http://127.0.0.1:" + std::to_string(port);
    svc::ServiceConfig config;
    config.listen = "127.0.0.1:" + std::to_string(port);
    config.database = dataDirectory() + "/service.db";
    config.credential = settings.credential;
    config.modulus = settings.modulus;
    config.delement = settings.delement;
    config.log = [](const std::string&) {};
    // A shared box that is still empty when the backend receives it. The start function fills it
    // later, and because backend and function both hold the box, the service lives as long as
    // either of them does.
    auto service = std::make_shared<std::unique_ptr<svc::Service>>();
    auto backend = std::make_unique<online::DesktopOnlineBackend>(settings, service);
    StartGate gate;
    // The gate is captured by reference, so the start must have passed it before the test body
    // ends; service and config are copied because the function runs in the background.
    backend->startServiceInBackground([&gate, service, config] {
        gate.waitUntilOpen();
        std::string error;
        *service = svc::Service::start(config, &error);
        return *service != nullptr;
    });
    desktop_->setOnlineBackend(std::move(backend));
    online::setServiceSettings(settings);

    online::sendGetDeviceKey(kGame);
    // Gives a request that was wrongly sent at once time to fail while the gate is shut. Its reply
    // would then never be posted, and the wait below would report it.
    runFramesFor(300ms);
    gate.open();
    const online::ServiceReply reply = awaitReply("devkey");
    EXPECT_TRUE(reply.succeeded()) << reply.data;
    EXPECT_FALSE(reply.text("devid").empty());
}

TEST_F(DesktopOnline, RequestsToAServiceThatFailedToStartAreAnsweredEmptyAndNeverSent) {
    // A port that listens but is never served: a connection to it would show
    // that a request went out.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes connections to a listening socket by itself, up to the backlog, so a
    // request that went out would be found by accept later even though nobody serves the port.
    ASSERT_EQ(::listen(listener, 8), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    online::ServiceSettings settings = online::makeRandomOnlineSettings();
    settings.address = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    auto backend = std::make_unique<online::DesktopOnlineBackend>(settings);
    StartGate gate;
    backend->startServiceInBackground([&gate] {
        gate.waitUntilOpen();
        return false;
    });
    desktop_->setOnlineBackend(std::move(backend));
    online::setServiceSettings(settings);

    testing::internal::CaptureStderr();
    online::sendGetDeviceKey(kGame);
    gate.open();
    // The first request is made while the start is held back, the second after the gate opens.
    // Both must end in an empty reply, whether or not the failure is known by then.
    online::sendGetMyRank(kGame, "device", "all", 0);
    runFramesFor(1s);  // an empty reply posts no notification: the log tells it came
    const std::string log = testing::internal::GetCapturedStderr();
    // Nothing may be queued, since empty replies are not posted; the log lines below show that
    // both requests were answered all the same.
    EXPECT_TRUE(replies_.empty());
    EXPECT_NE(log.find("request devkey not sent: the game service did not start"), std::string::npos) << log;
    EXPECT_NE(log.find("CPP call success: devkey (0 bytes)"), std::string::npos) << log;
    EXPECT_NE(log.find("CPP call success: myrank (0 bytes)"), std::string::npos) << log;
    EXPECT_LT(::accept(listener, nullptr, nullptr), 0) << "a request was sent";
    ::close(listener);
}

TEST(HttpPostWorker, FailedConnectionGivesAnEmptyBodyAndLogsNoSecret) {
    online::HttpPostWorker worker;
    // Atomic because the reply function runs on the worker's thread while the test polls here.
    std::atomic<bool> done{false};
    // A value other than "" tells an empty reply apart from a function that never wrote one.
    std::string body = "unset";
    testing::internal::CaptureStderr();
    worker.post({"http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/Score.svc/Rest/devid",
                 {"MorvaAuth: Basic U0VDUkVUU0VDUkVUU0VD", "Content-Type: application/json"},
                 R"({"game":"PRIVATEBODY"})", "devkey", [&](std::string reply) {
                     // The body is written before `done` is set, so a test that sees `done` also
                     // sees the complete body.
                     body = std::move(reply);
                     done = true;
                 }});
    const auto deadline = std::chrono::steady_clock::now() + kReplyDeadline;
    while (!done && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    const std::string log = testing::internal::GetCapturedStderr();
    // Must hold before `body` is read: until `done` is set the worker may still be writing it.
    ASSERT_TRUE(done);
    EXPECT_EQ(body, "");
    EXPECT_NE(log.find("request devkey failed"), std::string::npos) << log;
    // Looks for the first part of the credential sent in the header, so even a shortened copy in
    // the log is noticed.
    EXPECT_EQ(log.find("U0VDUkVU"), std::string::npos) << log;
    EXPECT_EQ(log.find("PRIVATEBODY"), std::string::npos) << log;
}

}  // namespace
