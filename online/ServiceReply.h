#pragma once
// Reading a service reply from the "httpresponse" notification.
//
// The notification carries an envelope {"data": <reply body>, "command": ...};
// the reply body is a JSON object with "status", maybe "error", and the
// members of its command. Whatever arrives, reading never fails: a member that
// is missing, null, of another kind, or part of a text that does not parse
// reads as the empty text.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

namespace eng {
class Object;
}

namespace online {

// A view of one JSON object of a reply (the body or an element of a list).
class ReplyObject {
public:
    ReplyObject() = default;
    explicit ReplyObject(const rapidjson::Value* object) : object_(object) {}

    // The member as text: a JSON string as it is, anything else empty.
    std::string text(std::string_view name) const;
    // The member as a number: a JSON number, or a JSON string that holds one
    // entirely (leading and trailing blanks allowed); otherwise `fallback`.
    double number(std::string_view name, double fallback = 0) const;
    // The objects of an array member, in order; other elements are skipped.
    std::vector<ReplyObject> list(std::string_view name) const;
    bool has(std::string_view name) const { return member(name) != nullptr; }

private:
    const rapidjson::Value* member(std::string_view name) const;

    const rapidjson::Value* object_ = nullptr;
};

class ServiceReply {
public:
    std::string command;  // the command of the request
    std::string data;     // the reply body as the host received it
    std::string status;   // "success" when the request succeeded
    std::string error;    // a message the account dialog shows

    bool hasData() const { return !data.empty(); }
    bool succeeded() const { return status == "success"; }
    bool is(std::string_view name) const { return command == name; }
    const ReplyObject& body() const { return body_; }
    std::string text(std::string_view name) const { return body_.text(name); }

private:
    friend ServiceReply readServiceReply(std::string_view envelope);
    std::shared_ptr<rapidjson::Document> document_;
    ReplyObject body_;
};

// Reads an envelope text (the "httpresponse" notification's text).
ServiceReply readServiceReply(std::string_view envelope);
// Reads the notification object itself: an eng::String, anything else (or
// none) reads as an empty envelope.
ServiceReply readServiceReply(const eng::Object* notificationObject);

}  // namespace online
