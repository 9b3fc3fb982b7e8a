// The service's side of a connection, from raw bytes: request framing and head parsing,
// the credential check, routing, and every command's body handling, against an in-memory
// store. An input may hold several requests, as a keep-alive connection would.
//
// So that the fuzzer can reach past decryption, the text ENC[...] in a body stands for the
// encryption of what is between the brackets (with the target's own key parts); the
// Content-Length counts the body as written, before that.
#include <sodium.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "server/api/CredentialCheck.h"
#include "server/api/GameService.h"
#include "server/api/RequestRouting.h"
#include "server/auth/LoginGuard.h"
#include "server/auth/PasswordHasher.h"
#include "server/auth/ResetMailer.h"
#include "server/auth/ResetOutbox.h"
#include "server/crypto/KeyPartCipher.h"
#include "server/http/RequestFramer.h"
#include "server/rank/RankIndex.h"
#include "server/store/SqliteStore.h"

namespace {

// Values of this target only; the seeds in fuzz/corpus use the same credential.
const char* const kCredential = "ZnV6emluZy1vbmx5";
const std::string kModulus(88, 'M');
const std::string kDelement(88, 'D');

struct Harness {
    std::string outboxFolder;
    std::unique_ptr<svc::SqliteStore> store;
    svc::RankIndex ranks;
    svc::PasswordHasher hasher{1, 8, 1};  // the smallest cost: inputs are not real passwords
    std::unique_ptr<svc::ResetOutbox> outbox;
    std::unique_ptr<svc::ResetMailer> mailer;
    svc::LoginGuard loginGuard;
    keycrypt::KeyPartCipher cipher{kModulus, kDelement};
    svc::CredentialCheck credential{kCredential};
    std::unique_ptr<svc::GameService> game;
    int64_t now = 1'710'496'800'000'000;

    Harness() {
        // Reset mails land here and are swept after each input.
        if (const char* folder = std::getenv("SOLITAIRE_FUZZ_OUTBOX")) {
            outboxFolder = folder;
        } else {
            char pattern[] = "/tmp/solitaire-fuzz-outbox-XXXXXX";
            if (!::mkdtemp(pattern)) std::abort();
            outboxFolder = pattern;
        }
        std::string error;
        store = svc::SqliteStore::open(":memory:", &error);
        if (!store) std::abort();
        outbox = std::make_unique<svc::ResetOutbox>(outboxFolder);
        if (!outbox->prepare(&error)) std::abort();
        mailer = std::make_unique<svc::ResetMailer>(
            svc::ResetMailerParts{*store, *outbox, "http://fuzz/reset?token=", nullptr});
        game = std::make_unique<svc::GameService>(svc::GameServiceParts{
            *store, ranks, hasher, *mailer, loginGuard, cipher, {"Solitaire", "Klondike"},
            [this] { return now += 1'000'000; }, nullptr});
    }
};

Harness* harness = nullptr;

void sweepOutbox() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(harness->outboxFolder, ignored))
        std::filesystem::remove(entry.path(), ignored);
}

std::string expandEncrypted(const std::string& input, const keycrypt::KeyPartCipher& cipher) {
    std::string out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = input.find("ENC[", at);
        const std::size_t close = open == std::string::npos ? open : input.find(']', open + 4);
        if (close == std::string::npos) break;
        out.append(input, at, open - at);
        out.append(cipher.encrypt(input.substr(open + 4, close - open - 4)));
        at = close + 1;
    }
    out.append(input, at, std::string::npos);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (sodium_init() < 0) std::abort();
    harness = new Harness();
    return 0;
}

namespace {

void runConnection(const uint8_t* data, size_t size) {
    svc::RequestFramer framer{svc::HttpLimits()};
    framer.append(std::string_view(reinterpret_cast<const char*>(data), size));
    for (;;) {
        switch (framer.next()) {
            case svc::RequestFramer::Event::headReady:
                if (auto refusal = svc::screenRequestHead(framer.current(), harness->credential)) {
                    refusal->serialize(false);
                    return;
                }
                break;
            case svc::RequestFramer::Event::requestReady: {
                svc::HttpRequest request = framer.takeRequest();
                request.body = expandEncrypted(request.body, harness->cipher);
                svc::answerRequest(*harness->game, request).serialize(request.keepAlive);
                break;
            }
            case svc::RequestFramer::Event::invalid:
                svc::errorResponse(framer.failure().errorStatus, framer.failure().error).serialize(false);
                return;
            case svc::RequestFramer::Event::needMore:
                return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runConnection(data, size);
    harness->mailer->flush();
    sweepOutbox();
    return 0;
}
