/*
 * Sends commands and Lua scripts to Redis through hiredis. Each public call borrows a connection
 * with acquire, sends on it and gives it back through release, which keeps it in idle_ for the
 * next caller or closes it. The mutex guards just that list, so threads wait for Redis side by
 * side, each on its own connection. Scripts go by the digest from sha1Hex, which must match the
 * one Redis computes from the same source.
 */
#include "server/rank/RedisLink.h"

#include <cstdio>
#include <cstring>

namespace svc {
namespace {

// Seconds, then microseconds: half a second to connect, two seconds for a read or write on a
// connected socket.
constexpr timeval kConnectTimeout{0, 500'000};
constexpr timeval kCommandTimeout{2, 0};

// SHA-1 as Redis names scripts; libsodium has no SHA-1, so a small one here.
std::string sha1Hex(const std::string& text) {
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::string message = text;
    // Taken before padding, since SHA-1 ends with the length of the text itself. For "abc" that is
    // 24 bits: 3 bytes, the 0x80 byte, zeros up to 56, then eight length bytes, highest first,
    // make one 64-byte block.
    const uint64_t bits = static_cast<uint64_t>(text.size()) * 8;
    message += static_cast<char>(0x80);
    while (message.size() % 64 != 56) message += '\0';
    for (int i = 7; i >= 0; --i) message += static_cast<char>((bits >> (i * 8)) & 0xFF);
    auto rotate = [](uint32_t value, int by) { return (value << by) | (value >> (32 - by)); };
    for (std::size_t chunk = 0; chunk < message.size(); chunk += 64) {
        uint32_t w[80];
        for (int i = 0; i < 16; ++i) {
            const auto* p = reinterpret_cast<const unsigned char*>(message.data() + chunk + 4 * i);
            w[i] = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
        }
        for (int i = 16; i < 80; ++i) w[i] = rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            uint32_t f, k;
            if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999;
            else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1;
            else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
            else f = b ^ c ^ d, k = 0xCA62C1D6;
            const uint32_t next = rotate(a, 5) + f + e + k + w[i];
            e = d, d = c, c = rotate(b, 30), b = a, a = next;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
    char out[41];
    // Each turn writes eight digits and a terminator that the next turn overwrites; the last one
    // lands in out[40].
    for (int i = 0; i < 5; ++i) std::snprintf(out + 8 * i, 9, "%08x", h[i]);
    return out;
}

// Lengths go along with the pointers, so an argument may hold zero bytes. Null means that no reply
// came; an error Redis answered is a reply like another, and the callers check for it.
RedisReplyPtr send(redisContext* context, const std::vector<std::string>& arguments) {
    std::vector<const char*> values;
    std::vector<size_t> lengths;
    for (const std::string& argument : arguments) {
        values.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    return RedisReplyPtr(static_cast<redisReply*>(
        redisCommandArgv(context, static_cast<int>(values.size()), values.data(), lengths.data())));
}

std::vector<std::string> evalArguments(const std::string& digest, const std::vector<std::string>& arguments) {
    // The "0" is the number of keys, so every argument after it reaches the script in ARGV, the
    // first as ARGV[1].
    std::vector<std::string> all{"EVALSHA", digest, "0"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}

bool isNoScript(const redisReply* reply) {
    return reply && reply->type == REDIS_REPLY_ERROR && std::strncmp(reply->str, "NOSCRIPT", 8) == 0;
}

}  // namespace

RedisLink::~RedisLink() {
    for (redisContext* context : idle_) redisFree(context);
}

redisContext* RedisLink::acquire() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!idle_.empty()) {
            redisContext* context = idle_.back();
            idle_.pop_back();
            return context;
        }
    }
    // Connecting happens outside the lock, so a slow server does not hold up threads that return
    // or take an idle connection.
    redisContext* context = redisConnectWithTimeout(host_.c_str(), port_, kConnectTimeout);
    if (!context || context->err) {
        // A failed connect can still hand back a context carrying the error, and it has to be
        // freed too.
        if (context) redisFree(context);
        return nullptr;
    }
    redisSetTimeout(context, kCommandTimeout);
    return context;
}

void RedisLink::release(redisContext* context, bool healthy) {
    // A connection that failed or timed out is not kept: a late reply on it would be taken for the
    // answer to the next command.
    if (!healthy || context->err) {
        redisFree(context);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(context);
}

RedisReplyPtr RedisLink::command(const std::vector<std::string>& arguments) {
    redisContext* context = acquire();
    if (!context) return nullptr;
    RedisReplyPtr reply = send(context, arguments);
    // An error reply still leaves the connection in step, so it is kept although the caller gets
    // null.
    const bool healthy = reply != nullptr;
    release(context, healthy);
    if (!reply || reply->type == REDIS_REPLY_ERROR) return nullptr;
    return reply;
}

RedisReplyPtr RedisLink::script(const std::string& source, const std::vector<std::string>& arguments) {
    redisContext* context = acquire();
    if (!context) return nullptr;
    const std::string digest = sha1Hex(source);
    RedisReplyPtr reply = send(context, evalArguments(digest, arguments));
    // NOSCRIPT means nothing ran, so sending the call again cannot apply it twice. Should the load
    // fail, the second attempt fails as well and null is returned.
    if (isNoScript(reply.get())) {
        send(context, {"SCRIPT", "LOAD", source});
        reply = send(context, evalArguments(digest, arguments));
    }
    release(context, reply != nullptr);
    if (!reply || reply->type == REDIS_REPLY_ERROR) return nullptr;
    return reply;
}

bool RedisLink::scriptBatch(const std::string& source, const std::vector<std::vector<std::string>>& calls) {
    redisContext* context = acquire();
    if (!context) return false;
    const std::string digest = sha1Hex(source);
    // Loaded up front, because a NOSCRIPT would show up only after all the calls had been queued.
    RedisReplyPtr loaded = send(context, {"SCRIPT", "LOAD", source});
    bool ok = loaded && loaded->type == REDIS_REPLY_STRING;
    for (const auto& call : calls) {
        if (!ok) break;
        const std::vector<std::string> all = evalArguments(digest, call);
        std::vector<const char*> values;
        std::vector<size_t> lengths;
        for (const std::string& argument : all) {
            values.push_back(argument.data());
            lengths.push_back(argument.size());
        }
        // This just queues the call in the context's buffer; the first redisGetReply below sends
        // what is waiting.
        ok = redisAppendCommandArgv(context, static_cast<int>(values.size()), values.data(), lengths.data()) ==
             REDIS_OK;
    }
    // Replies come in the order of the calls. The loop stops at the first failure: if the second
    // of three calls fails, the third reply stays unread, and release closes the connection
    // because ok is false. Calls that already ran are not undone, so a caller that repeats the
    // batch needs a script that can take the same call twice.
    for (std::size_t i = 0; ok && i < calls.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(context, &raw) != REDIS_OK) {
            ok = false;
            break;
        }
        RedisReplyPtr reply(static_cast<redisReply*>(raw));
        if (!reply || reply->type == REDIS_REPLY_ERROR) ok = false;
    }
    release(context, ok);
    return ok;
}

}  // namespace svc
