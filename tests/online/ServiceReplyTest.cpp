/*
 * Checks how a service reply is unpacked from two layers of JSON: an envelope with a command and a
 * data string, and a second document inside that string with the status, the error and the
 * payload. The tests pass envelopes to readServiceReply() and read the result through its fields
 * and through text(), number() and list(). Missing, mistyped or unparsable input comes back as
 * empty text, an empty list or the caller's default.
 */
#include "online/ServiceReply.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/base/String.h"

namespace {

using online::readServiceReply;

// Filled by position: the envelope is the input, the four members after it are the expected
// results.
struct EnvelopeCase {
    const char* name;
    std::string envelope;
    std::string command;
    std::string data;
    std::string status;
    std::string error;
};

TEST(ServiceReply, EnvelopeAndBodyReadMissingNullAndBrokenMembersAsEmpty) {
    // The layers fail separately. With "<html>" as data the envelope is fine, so command and data
    // survive and only status and error are empty. In the envelope cut short, data was complete
    // before the break, yet everything reads as empty because the envelope as a whole didn't
    // parse.
    const EnvelopeCase cases[] = {
        {"success", R"({"data":"{\"status\":\"success\",\"devid\":\"D1\"}","command":"devkey"})", "devkey",
         R"({"status":"success","devid":"D1"})", "success", ""},
        {"failure with error", R"({"data":"{\"status\":\"fail\",\"error\":\"taken\"}","command":"account"})",
         "account", R"({"status":"fail","error":"taken"})", "fail", "taken"},
        {"members in any order", R"({"command":"login","data":"{}"})", "login", "{}", "", ""},
        {"missing data", R"({"command":"login"})", "login", "", "", ""},
        {"null members", R"({"data":null,"command":null})", "", "", "", ""},
        {"numbers are not texts", R"({"data":7,"command":1})", "", "", "", ""},
        {"body not JSON", R"({"data":"<html>","command":"myrank"})", "myrank", "<html>", "", ""},
        {"body an array", R"({"data":"[1]","command":"myrank"})", "myrank", "[1]", "", ""},
        {"status not a text", R"({"data":"{\"status\":true,\"error\":null}","command":"x"})", "x",
         R"({"status":true,"error":null})", "", ""},
        {"envelope not JSON", "not json", "", "", "", ""},
        {"envelope empty", "", "", "", "", ""},
        {"envelope an array", R"(["data","command"])", "", "", "", ""},
        {"envelope cut short", R"({"data":"{}","command":"lo)", "", "", "", ""},
    };
    for (const EnvelopeCase& c : cases) {
        const online::ServiceReply reply = readServiceReply(std::string_view(c.envelope));
        EXPECT_EQ(reply.command, c.command) << c.name;
        EXPECT_EQ(reply.data, c.data) << c.name;
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(reply.error, c.error) << c.name;
        // hasData() goes by the raw text, so a body of "{}" counts as data although it has no
        // status.
        EXPECT_EQ(reply.hasData(), !c.data.empty()) << c.name;
        EXPECT_EQ(reply.succeeded(), c.status == "success") << c.name;
    }
}

TEST(ServiceReply, ListsAndNumbersOfTheBody) {
    const std::string envelope =
        R"({"data":"{\"status\":\"success\",\"rank\":\"4\",\"list\":[{\"name\":\"Ann\",\"scr\":\"1500.5\"},3,)"
        R"({\"name\":\"Bo\",\"scr\":\" 7 \"},{\"scr\":\"nan\"},{\"scr\":12},{\"scr\":\"0x10\"}]}","command":"topscores"})";
    const online::ServiceReply reply = readServiceReply(std::string_view(envelope));
    ASSERT_TRUE(reply.succeeded());
    EXPECT_EQ(reply.text("rank"), "4");
    EXPECT_EQ(reply.body().number("rank"), 4.0);
    const std::vector<online::ReplyObject> rows = reply.body().list("list");
    // Six elements go in and five rows come out. Dropping the 3 moves the later ones up: Ann 0, Bo
    // 1, "nan" 2, 12 3, "0x10" 4.
    ASSERT_EQ(rows.size(), 5u);  // the bare 3 is not a row
    EXPECT_EQ(rows[0].text("name"), "Ann");
    EXPECT_EQ(rows[0].number("scr"), 1500.5);
    EXPECT_EQ(rows[1].number("scr"), 7.0);
    EXPECT_EQ(rows[2].number("scr", -1), -1);  // not a number, whatever strtod would say
    EXPECT_EQ(rows[3].number("scr"), 12.0);
    // strtod would read this as 16, but hexadecimal text falls back to the default.
    EXPECT_EQ(rows[4].number("scr", -1), -1);
    EXPECT_EQ(rows[2].text("name"), "");
    EXPECT_TRUE(reply.body().list("rank").empty());
    EXPECT_TRUE(reply.body().list("missing").empty());
}

TEST(ServiceReply, CopiesKeepTheBodyAlive) {
    online::ServiceReply copy;
    {
        // The original reply is destroyed at the end of this block, so the reads below work only
        // if the copy owns or shares the parsed body.
        const online::ServiceReply reply =
            readServiceReply(std::string_view(R"({"data":"{\"status\":\"success\",\"pid\":\"P9\"}","command":"login"})"));
        copy = reply;
    }
    EXPECT_EQ(copy.text("pid"), "P9");
    EXPECT_TRUE(copy.is("login"));
}

TEST(ServiceReply, NotificationObjectThatIsNoTextReadsAsEmpty) {
    EXPECT_EQ(readServiceReply(static_cast<const eng::Object*>(nullptr)).command, "");
    eng::String* text = eng::String::create(R"({"data":"{\"status\":\"success\"}","command":"backup"})");
    const online::ServiceReply reply = readServiceReply(text);
    EXPECT_TRUE(reply.is("backup"));
    EXPECT_TRUE(reply.succeeded());
    // The string from create() is left to the autorelease pool, and no main loop runs here to
    // empty it.
    eng::AutoreleasePool::current().drain();
}

TEST(ServiceReply, LongNumbersWithLargeExponentsAreReadSafely) {
    // About -9.9e-345, closer to zero than a double can express, so it reads as zero. The default
    // of 1 in the checks tells a number that was read from one that was rejected, both as a bare
    // number and as text.
    const char* tiny = "-988350.0084179818358444444441E-00000000350";
    const online::ServiceReply reply = readServiceReply(std::string_view(
        std::string(R"({"data":"{\"status\":\"success\",\"a\":)") + tiny + R"(,\"b\":\")" + tiny + R"(\"}","command":"x"})"));
    ASSERT_TRUE(reply.succeeded());
    EXPECT_EQ(reply.body().number("a", 1), 0.0);
    EXPECT_EQ(reply.body().number("b", 1), 0.0);
}

TEST(ServiceReply, DeeplyNestedBodyIsRefusedNotACrash) {
    const std::string nested(100000, '[');
    // A parser that recurses per bracket could exhaust the stack at 100000 levels. The raw text
    // must still arrive whole in data while status stays empty.
    const online::ServiceReply reply =
        readServiceReply(std::string_view(R"({"data":")" + nested + R"(","command":"x"})"));
    EXPECT_EQ(reply.data, nested);
    EXPECT_EQ(reply.status, "");
}

}  // namespace
