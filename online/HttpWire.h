#pragma once
// The raw HTTP/1.1 form of a service request and of its reply, for a host
// transport that speaks HTTP over a plain socket.
#include <string>
#include <string_view>

namespace online {

// The POST request text. Line feeds and then spaces are removed from the body
// (the service reads compact JSON), and Content-Length counts the cleaned body.
// Carriage returns and line feeds in the path, the credential and the host
// name are dropped so that none of them can start a header of its own.
std::string getHTTPRequestData(std::string_view path, std::string_view body, std::string_view credential,
                               std::string_view hostName);

// The body of a raw reply: the last Content-Length bytes of the text. Empty
// when the header is missing, stands at the very start, or announces more
// bytes than the text holds; when its line does not end, the rest of the text
// after "Content-Length: " is returned.
std::string parseHTTPData(std::string_view responseText);

}  // namespace online
