// Any notification text: the envelope, the reply body and every way an
// observer reads it must end without a crash, whatever the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/JSONX.h"
#include "online/ServiceReply.h"

namespace {

void readEveryWay(const online::ServiceReply& reply) {
    if (!reply.hasData() && !reply.status.empty()) __builtin_trap();
    const online::ReplyObject& body = reply.body();
    for (const char* name : {"status", "error", "rank", "pid", "valid", "devid", "backup", "list"}) {
        (void)body.text(name);
        (void)body.number(name, 0);
    }
    for (const online::ReplyObject& row : body.list("list")) {
        (void)row.text("name");
        (void)row.text("city");
        (void)row.number("scr", 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The text as the notification itself...
    readEveryWay(online::readServiceReply(text));
    // ...and as the reply body inside a well-formed envelope, as the bridge builds it.
    JSONX envelope;
    envelope.add("data", text);
    envelope.add("command", "topscores");
    const online::ServiceReply wrapped = online::readServiceReply(std::string_view(envelope.getJSON()));
    if (wrapped.data != text || !wrapped.is("topscores")) __builtin_trap();
    readEveryWay(wrapped);
    return 0;
}
