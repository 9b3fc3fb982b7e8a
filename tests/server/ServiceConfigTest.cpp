// Reading the configuration file, and starting only with a usable one.
#include <gtest/gtest.h>

#include "server/Service.h"
#include "server/ServiceConfigFile.h"

namespace svc {
namespace {

// Sixteen characters, the length the credential check asks for.
const std::string kCredential = "QUJDREVGR0hJSktM";
// 64 bytes make 88 base64 characters, the last two of them padding.
const std::string kPart = std::string(86, 'A') + "==";

// extra lands just before the closing brace, so it must start with its own comma; an empty one
// leaves a complete configuration.
std::string configText(const std::string& extra) {
    return R"({"listen": "127.0.0.1:0", "database": "/tmp/x.db", "credential": ")" + kCredential +
           R"(", "modulus": ")" + kPart + R"(", "delement": ")" + kPart + "\"" + extra + "}";
}

TEST(ServiceConfig, ReadsEveryKnownSetting) {
    ServiceConfig config;
    std::string error;
    ASSERT_TRUE(parseServiceConfig(configText(R"(, "outbox": "/tmp/out", "ratelimit": 5, "burst": 9, "workers": 3, )"
                                              R"("corsorigin": "https://play.example")"),
                                   config, &error))
        << error;
    EXPECT_EQ(config.listen, "127.0.0.1:0");
    EXPECT_EQ(config.credential, kCredential);
    EXPECT_EQ(config.outbox, "/tmp/out");
    EXPECT_EQ(config.rateLimit, 5);
    EXPECT_EQ(config.rateBurst, 9);
    EXPECT_EQ(config.workers, 3u);
    EXPECT_EQ(config.corsOrigin, "https://play.example");
    // Parsing and checking are separate steps; an empty text from the check means that it found
    // nothing to refuse.
    EXPECT_EQ(checkServiceConfig(config), "");
}

TEST(ServiceConfig, RefusesWhatCannotWork) {
    struct Case {
        std::string text;
        const char* error;
    };
    // A misspelt name is an error and not skipped. The "listen" case adds a second member of that
    // name, so a repeated setting is checked as well.
    const Case cases[] = {
        {"[]", "the configuration must be a JSON object"},
        {configText(R"(, "credentail": "x")"), "unknown setting \"credentail\""},
        {configText(R"(, "listen": 8080)"), "\"listen\" must be a text"},
        {configText(R"(, "ratelimit": -1)"), "\"ratelimit\" must be a number of at least 0"},
    };
    for (const Case& c : cases) {
        ServiceConfig config;
        std::string error;
        EXPECT_FALSE(parseServiceConfig(c.text, config, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ServiceConfig, ServiceDoesNotStartWithoutACredentialAndSaysWhy) {
    struct Case {
        const char* why;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*spoil)(ServiceConfig&);
        const char* error;  // the start of the message
    };
    // Each case spoils one setting of a configuration that is otherwise complete, so the message
    // must come from that setting. The 88 asterisks have the right length and can fail only for
    // their characters.
    const Case cases[] = {
        {"no credential", [](ServiceConfig& c) { c.credential.clear(); }, "no \"credential\" is configured"},
        {"short credential", [](ServiceConfig& c) { c.credential = "abc"; }, "\"credential\" must be 16 base64"},
        {"short key part", [](ServiceConfig& c) { c.modulus = "AAAA"; }, "\"modulus\" must be 88 base64"},
        {"key part not base64", [](ServiceConfig& c) { c.delement = std::string(88, '*'); },
         "\"delement\" must be 88 base64"},
        {"no database", [](ServiceConfig& c) { c.database.clear(); }, "no \"database\" file"},
        {"bad listen", [](ServiceConfig& c) { c.listen = "localhost"; }, "listen address \"localhost\""},
    };
    for (const Case& c : cases) {
        ServiceConfig config;
        std::string error;
        ASSERT_TRUE(parseServiceConfig(configText(""), config, &error));
        c.spoil(config);
        // Cleared so that only a message from start can satisfy the check below.
        error.clear();
        EXPECT_EQ(Service::start(config, &error), nullptr) << c.why;
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.why << ": " << error;
    }
}

}  // namespace
}  // namespace svc
