/*
 * Turns a password reset into one mail file that appears in the folder complete or not at all.
 * deliver checks the two values that go into header lines or the greeting, builds the text with
 * CRLF line ends, writes it to a hidden .part file and flushes it, then renames it to its .eml
 * name. prepare has to succeed first, because deliver opens files in the folder but does not
 * create it. Both report failure by returning false and fill in error only when the caller passed
 * one.
 */
#include "server/auth/ResetOutbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "server/auth/RandomToken.h"

namespace svc {
namespace {

// Refuses control characters, above all CR and LF, which would end the header line and start
// another one. The cast keeps UTF-8 bytes from 0x80 up from counting as negative, so accented
// names pass.
bool fitsInHeader(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

std::string formatUtc(int64_t microseconds, const char* format) {
    const std::time_t seconds = static_cast<std::time_t>(microseconds / 1'000'000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

// write may take only part of the text, so the loop goes on from where it stopped; a signal is no
// failure.
bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool ResetOutbox::prepare(std::string* error) const {
    std::error_code failure;
    std::filesystem::create_directories(folder_, failure);
    if (failure || !std::filesystem::is_directory(folder_)) {
        if (error) *error = "cannot create the mail outbox \"" + folder_ + "\": " + failure.message();
        return false;
    }
    ::chmod(folder_.c_str(), 0700);
    return true;
}

bool ResetOutbox::deliver(const std::string& to, const std::string& userName, const std::string& link, int64_t now,
                          std::string* error) const {
    if (!fitsInHeader(to) || !fitsInHeader(userName)) {
        if (error) *error = "the address cannot go into a mail header";
        return false;
    }
    const std::string message =
        "To: " + to + "\r\n"
        "Subject: Reset the password of your game account\r\n"
        "Date: " + formatUtc(now, "%a, %d %b %Y %H:%M:%S +0000") + "\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: text/plain; charset=utf-8\r\n"
        "\r\n"
        "Hello " + userName + ",\r\n"
        "\r\n"
        "someone asked to reset the password of the game account \"" + userName + "\".\r\n"
        "To choose a new password, use this link within one hour:\r\n"
        "\r\n" + link + "\r\n"
        "\r\n"
        "The link works once. If you did not ask for it, ignore this message:\r\n"
        "your password stays as it is.\r\n";

    const std::string name = formatUtc(now, "%Y%m%dT%H%M%SZ") + "-" + randomHex(8) + ".eml";
    const std::string finalPath = folder_ + "/" + name;
    const std::string partPath = folder_ + "/." + name + ".part";
    // O_EXCL makes an existing file of that name an error instead of overwriting it.
    const int fd = ::open(partPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = std::string("cannot write to the mail outbox: ") + std::strerror(errno);
        return false;
    }
    // Flushed before the rename, so the final name does not reach the disk ahead of the contents.
    const bool written = writeAll(fd, message) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(partPath.c_str(), finalPath.c_str()) != 0) {
        if (error) *error = std::string("cannot write to the mail outbox: ") + std::strerror(errno);
        ::unlink(partPath.c_str());
        return false;
    }
    return true;
}

}  // namespace svc
