/*
 * Builds the bytes of a response: serialize() writes status line, headers and body into one
 * string, with reasonPhrase() supplying the words after the code, and errorResponse() fills a
 * response with a JSON error body.
 */
#include "server/http/HttpResponse.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace svc {

const char* reasonPhrase(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Content Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 417: return "Expectation Failed";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        // A code missing from the table still gives a complete status line, for example "HTTP/1.1
        // 418 Unknown".
        default: return "Unknown";
    }
}

std::string HttpResponse::serialize(bool keepAlive) const {
    std::string out;
    out.reserve(160 + body.size());
    out.append("HTTP/1.1 ").append(std::to_string(status)).append(" ").append(reasonPhrase(status));
    out.append("\r\nContent-Type: ").append(contentType);
    // Taken from the body itself, so the length cannot disagree with what follows the blank line.
    out.append("\r\nContent-Length: ").append(std::to_string(body.size()));
    out.append("\r\nCache-Control: no-store");
    if (!allow.empty()) out.append("\r\nAllow: ").append(allow);
    for (const auto& [name, value] : headers) out.append("\r\n").append(name).append(": ").append(value);
    // Either side can end the connection: keepAlive true with close set still sends "close".
    out.append(keepAlive && !close ? "\r\nConnection: keep-alive" : "\r\nConnection: close");
    out.append("\r\n\r\n").append(body);
    return out;
}

HttpResponse errorResponse(int status, const std::string& message) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("status");
    writer.String("error");
    writer.Key("error");
    // The writer escapes quotes and control characters in the message, and the explicit length
    // keeps a zero byte from cutting it short.
    writer.String(message.data(), static_cast<rapidjson::SizeType>(message.size()));
    writer.EndObject();
    HttpResponse response;
    response.status = status;
    response.body.assign(buffer.GetString(), buffer.GetSize());
    response.logOutcome = "error";
    return response;
}

}  // namespace svc
