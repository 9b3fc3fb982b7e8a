/*
 * Reads, makes and writes the small JSON file that holds the service address and its secrets.
 * Loading goes through a bounded read, a shape check, the parse and then field checks, and the
 * first failure ends it with a problem text. Fresh settings are random and carry no address.
 * Writing creates a new file and never replaces one, so when two instances start together the
 * later one fails and can load what the first wrote.
 */
#include "host/online/OnlineSettingsFile.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/JsonShape.h"
#include "engine/platform/BoundedFile.h"
#include "engine/platform/FileUtils.h"
#include "host/desktop/WriteAll.h"
#include "online/Base64.h"

namespace online {
namespace {

// In base64, 12 bytes make 16 characters without padding, and 64 bytes make 88, the last two of
// them "=".
constexpr std::size_t kCredentialBytes = 12;
constexpr std::size_t kKeyPartBytes = 64;

// Looks at the characters only, not at length or the place of "=", so "a=b" passes. Blanks and
// line breaks do not, which matters because the credential becomes part of an HTTP header line.
bool isBase64Text(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c != '=' && base64::base64_chars.find(c) == std::string_view::npos) return false;
    }
    return true;
}

std::string randomBase64(std::size_t byteCount) {
    std::string bytes(byteCount, '\0');
    randombytes_buf(bytes.data(), bytes.size());
    std::string text = base64::base64_encode(bytes);
    // Wipes the raw bytes with a call the compiler may not drop; the returned text is still
    // secret.
    sodium_memzero(bytes.data(), bytes.size());
    return text;
}

// Makes the parent directories of `path` that are missing, owner-only.
bool makeParentDirectories(const std::string& path) {
    // The search starts at 1 to skip the root slash. For "/data/app/online.json" it makes "/data"
    // and "/data/app"; the last part is the file and is left alone. A directory that exists
    // already is no error.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string directory = path.substr(0, slash);
        if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// The writer escapes quotes and control characters, so values need no preparation.
std::string settingsJson(const ServiceSettings& settings) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("address");
    writer.String(settings.address.c_str(), static_cast<rapidjson::SizeType>(settings.address.size()));
    writer.Key("credential");
    writer.String(settings.credential.c_str(), static_cast<rapidjson::SizeType>(settings.credential.size()));
    writer.Key("modulus");
    writer.String(settings.modulus.c_str(), static_cast<rapidjson::SizeType>(settings.modulus.size()));
    writer.Key("delement");
    writer.String(settings.delement.c_str(), static_cast<rapidjson::SizeType>(settings.delement.size()));
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace

std::string onlineSettingsPath() { return eng::FileUtils::userConfigDirectory() + "/online.json"; }

SettingsFileResult loadOnlineSettings(const std::string& path) {
    SettingsFileResult result;
    // Settings files are a few hundred bytes; anything far larger (or without end) is not one.
    const eng::FileRead file = eng::readBoundedFile(path, 64 * 1024);
    if (file.missing) return result;
    // Set early, so that each return below reports a damaged file until all the checks have
    // passed.
    result.state = SettingsFileResult::State::Invalid;
    if (!file.ok) {
        result.problem = file.problem;
        return result;
    }
    const std::string& text = file.text;
    if (const eng::JsonShapeProblem problem = eng::checkJsonShape(text)) {
        result.problem = "is refused (" + problem.text() + ")";
        return result;
    }
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        const std::size_t line = document.HasParseError() ? eng::lineOfOffset(text, document.GetErrorOffset()) : 1;
        result.problem = "is not a JSON object (line " + std::to_string(line) + ")";
        return result;
    }
    // False for a missing member and for one that is not a string; the target is then left
    // untouched.
    auto member = [&](const char* name, std::string& into) {
        const rapidjson::Value& root = document;  // const iterators compare unambiguously in C++20
        const auto found = root.FindMember(name);
        if (found == root.MemberEnd() || !found->value.IsString()) return false;
        into.assign(found->value.GetString(), found->value.GetStringLength());
        return true;
    };
    ServiceSettings& settings = result.settings;
    // The address may be absent, which leaves it empty and lets the caller run its own service.
    // One that is present with another type, even null, is refused rather than taken as absent.
    if (document.HasMember("address") && !member("address", settings.address)) {
        result.problem = "has an \"address\" that is not a text";
        return result;
    }
    if (!member("credential", settings.credential) || !isBase64Text(settings.credential)) {
        result.problem = "needs a \"credential\" of base64 characters";
        return result;
    }
    // The key parts need only be non-empty texts; their characters are not checked.
    if (!member("modulus", settings.modulus) || settings.modulus.empty() || !member("delement", settings.delement) ||
        settings.delement.empty()) {
        result.problem = "needs the key parts \"modulus\" and \"delement\"";
        return result;
    }
    if (settings.address.find_first_of("\r\n ") != std::string::npos) {
        result.problem = "has an \"address\" with blanks or line breaks";
        return result;
    }
    // Before this point the settings may be partly filled, so callers must look at the state
    // before using them.
    result.state = SettingsFileResult::State::Loaded;
    // Open permissions give only a warning; the settings still count as loaded.
    if (eng::isReadableByOthers(path))
        result.warning = "is readable by other users and holds secrets: make it owner-only (chmod 600)";
    return result;
}

ServiceSettings makeRandomOnlineSettings() {
    // A repeated call returns 1, not an error, so this function may be called more than once.
    if (sodium_init() < 0) std::abort();  // no random source: nothing safe can be made
    ServiceSettings settings;
    settings.credential = randomBase64(kCredentialBytes);
    settings.modulus = randomBase64(kKeyPartBytes);
    settings.delement = randomBase64(kKeyPartBytes);
    return settings;
}

bool writeNewOnlineSettings(const std::string& path, const ServiceSettings& settings, std::string* problem) {
    // Reads errno, so it must be called before anything else can change it.
    auto fail = [&](const char* what) {
        if (problem != nullptr) *problem = std::string(what) + ": " + std::strerror(errno);
        return false;
    };
    if (!makeParentDirectories(path)) return fail("cannot make its directory");
    // Written in full beside the final name, then linked in place: a reader
    // never sees half a file, and an existing file is never replaced.
    const std::string temporary = path + ".new." + std::to_string(::getpid());
    // The mode makes the file owner-only from its first moment, before a secret is in it. O_EXCL
    // makes a leftover of the same name an error instead of writing into it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot create it");
    // Flushed before it gets its final name, so that a crash is not likely to leave that name on
    // an empty file.
    const bool written = host::writeAll(fd, settingsJson(settings)) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        const int savedErrno = errno;
        ::unlink(temporary.c_str());
        errno = savedErrno;
        return fail("cannot write it");
    }
    // Unlike a rename, link() fails with EEXIST when the final name is taken.
    const int linked = ::link(temporary.c_str(), path.c_str());
    // Removing the temporary name can change errno, and the message must tell why the link failed.
    // After a successful link the file lives on under its final name.
    const int savedErrno = errno;
    ::unlink(temporary.c_str());
    errno = savedErrno;
    if (linked != 0) return fail("cannot put it in place");
    return true;
}

}  // namespace online
