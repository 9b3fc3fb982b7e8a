/*
 * Parses one request head from the front of a buffer and settles how the bytes after it are
 * framed. It first looks for the blank line that ends the head, and only then checks the request
 * line and the headers one by one, stopping at the first fault with the status to answer. The
 * result is incomplete, invalid or complete; when complete, headBytes tells the caller where the
 * body begins. No state is kept between calls, so an incomplete head must be passed again from its
 * beginning.
 */
#include "server/http/RequestHeadParser.h"

#include <algorithm>
#include <cctype>

namespace svc {
namespace {

HeadParse invalid(int status, std::string message) {
    HeadParse result;
    result.state = HeadParse::State::invalid;
    result.errorStatus = status;
    result.error = std::move(message);
    return result;
}

bool isTokenChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    // The view leaves out the literal's closing NUL, so a zero byte does not count as a token
    // character.
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Taking the byte as unsigned lets values from 0x80 up pass, while control characters other than
// tab are refused.
bool isFieldValueChar(unsigned char c) { return c == '\t' || (c >= 0x20 && c != 0x7f); }

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The end of the head: the blank line, with CRLF or bare LF line ends.
std::size_t findHeadEnd(std::string_view data, std::size_t& terminatorLength) {
    // Returns the index of the newline ending the last head line, not of the blank line;
    // terminatorLength counts from that newline on. "GET / HTTP/1.1\r\n\r\n" gives index 15 and
    // length 3, 18 bytes in all.
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '\n') continue;
        if (i + 1 < data.size() && data[i + 1] == '\n') {
            terminatorLength = 2;
            return i;
        }
        if (i + 2 < data.size() && data[i + 1] == '\r' && data[i + 2] == '\n') {
            terminatorLength = 3;
            return i;
        }
    }
    return std::string_view::npos;
}

bool parseRequestLine(std::string_view line, const HttpLimits& limits, HttpRequest& request,
                      HeadParse& failure) {
    const std::size_t firstSpace = line.find(' ');
    const std::size_t lastSpace = line.rfind(' ');
    // Equal positions mean a single space, so a part is missing. Extra spaces end up inside the
    // target, as in "GET /a b HTTP/1.1", and are refused by the character check below.
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace) {
        failure = invalid(400, "malformed request line");
        return false;
    }
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = line.substr(lastSpace + 1);
    if (method.empty() || method.size() > 16 ||
        !std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
        failure = invalid(400, "malformed request method");
        return false;
    }
    if (target.size() > limits.maxTargetBytes) {
        failure = invalid(414, "request target too long");
        return false;
    }
    if (target.empty() || target.front() != '/' ||
        !std::all_of(target.begin(), target.end(),
                     [](char c) { return c > 0x20 && c < 0x7f; })) {
        failure = invalid(400, "malformed request target");
        return false;
    }
    // The size is tested first, which keeps the indexes 5 to 7 in range.
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || version[6] != '.' ||
        !std::isdigit(static_cast<unsigned char>(version[5])) ||
        !std::isdigit(static_cast<unsigned char>(version[7]))) {
        failure = invalid(400, "malformed HTTP version");
        return false;
    }
    if (version[5] != '1') {
        failure = invalid(505, "only HTTP/1.x is served");
        return false;
    }
    request.method.assign(method);
    request.target.assign(target);
    request.minorVersion = version[7] - '0';
    return true;
}

bool parseContentLength(std::string_view value, std::size_t& length) {
    // Eighteen digits stay below 10^18, which fits a 64-bit size_t, so the loop cannot wrap around
    // to a small length.
    if (value.empty() || value.size() > 18) return false;
    std::size_t parsed = 0;
    for (char c : value) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        parsed = parsed * 10 + static_cast<std::size_t>(c - '0');
    }
    length = parsed;
    return true;
}

// Applies the headers that frame the request or the connection.
bool applyHeader(const std::string& name, std::string_view value, const HttpLimits& limits,
                 HttpRequest& request, bool& sawLength, bool& wantsClose, bool& wantsKeepAlive,
                 HeadParse& failure) {
    if (name == "content-length") {
        std::size_t length = 0;
        // A repeated Content-Length passes only if it gives the same number; two different lengths
        // would leave it unclear where the next request starts. A list such as "5, 5" fails on its
        // comma.
        if (!parseContentLength(value, length) || (sawLength && length != request.contentLength)) {
            failure = invalid(400, "malformed Content-Length");
            return false;
        }
        if (length > limits.maxBodyBytes) {
            failure = invalid(413, "request body too large");
            return false;
        }
        sawLength = true;
        request.contentLength = length;
    } else if (name == "transfer-encoding") {
        // Bodies are framed by Content-Length alone, so a chunked body would otherwise be read as
        // the next request.
        failure = invalid(501, "Transfer-Encoding is not accepted; send a Content-Length");
        return false;
    } else if (name == "connection") {
        std::string tokens = lowered(value);
        std::size_t start = 0;
        // For "keep-alive, close" the comma at 10 ends the first token, the second runs to the end
        // at 17, and start becomes 18, which ends the loop. Empty tokens match nothing.
        while (start <= tokens.size()) {
            std::size_t comma = tokens.find(',', start);
            if (comma == std::string::npos) comma = tokens.size();
            const std::string_view token = trimmed(std::string_view(tokens).substr(start, comma - start));
            if (token == "close") wantsClose = true;
            if (token == "keep-alive") wantsKeepAlive = true;
            start = comma + 1;
        }
    } else if (name == "expect") {
        if (lowered(value) != "100-continue") {
            failure = invalid(417, "unsupported expectation");
            return false;
        }
        request.expectsContinue = true;
    }
    return true;
}

}  // namespace

HeadParse parseRequestHead(std::string_view data, const HttpLimits& limits, HttpRequest& request) {
    // Tolerate the stray blank lines some clients send between requests.
    std::size_t skipped = 0;
    while (skipped < data.size() && (data[skipped] == '\r' || data[skipped] == '\n')) ++skipped;
    // Skipped bytes are consumed only together with a complete head, so without this bound a
    // client sending nothing but blank lines would keep the buffer growing.
    if (skipped > limits.maxHeadBytes) return invalid(400, "blank lines instead of a request");
    const std::string_view rest = data.substr(skipped);

    std::size_t terminatorLength = 0;
    // The extra bytes make room for the blank line after a head of exactly maxHeadBytes, and bound
    // the search however much is buffered.
    const std::size_t headEnd = findHeadEnd(rest.substr(0, limits.maxHeadBytes + 3), terminatorLength);
    if (headEnd == std::string_view::npos) {
        if (rest.size() > limits.maxHeadBytes) return invalid(431, "request head too large");
        return {};
    }
    if (headEnd + 1 > limits.maxHeadBytes) return invalid(431, "request head too large");

    // Reset only once the whole head is there, so an incomplete call leaves the request untouched.
    // A later failure can leave it partly filled.
    request = HttpRequest();
    HeadParse failure;
    bool sawLength = false, wantsClose = false, wantsKeepAlive = false, firstLine = true;
    // The last newline is kept so that every line has one; otherwise find() would return npos, and
    // npos + 1 wraps to 0, so the loop would never advance.
    std::string_view head = rest.substr(0, headEnd + 1);
    while (!head.empty()) {
        const std::size_t newline = head.find('\n');
        std::string_view line = head.substr(0, newline);
        head.remove_prefix(newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // One CR before the newline was already removed as part of the line end. Any other is
        // refused, since another reader might take it for a line break.
        if (line.find('\r') != std::string_view::npos || line.find('\0') != std::string_view::npos)
            return invalid(400, "stray control character in the request head");
        if (firstLine) {
            if (!parseRequestLine(line, limits, request, failure)) return failure;
            firstLine = false;
            continue;
        }
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            return invalid(400, "folded header lines are not accepted");
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return invalid(400, "malformed header line");
        const std::string_view rawName = line.substr(0, colon);
        // This also refuses a space before the colon, as in "Host : a", because a space is not a
        // token character.
        if (!std::all_of(rawName.begin(), rawName.end(),
                         [](char c) { return isTokenChar(static_cast<unsigned char>(c)); }))
            return invalid(400, "malformed header name");
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (!std::all_of(value.begin(), value.end(),
                         [](char c) { return isFieldValueChar(static_cast<unsigned char>(c)); }))
            return invalid(400, "malformed header value");
        // Checked before the line is stored, so exactly maxHeaders lines are accepted and the next
        // one fails.
        if (request.headers.size() >= limits.maxHeaders) return invalid(431, "too many header lines");
        std::string name = lowered(rawName);
        if (!applyHeader(name, value, limits, request, sawLength, wantsClose, wantsKeepAlive, failure))
            return failure;
        request.headers.emplace_back(std::move(name), std::string(value));
    }
    if (request.method == "POST" && !sawLength) return invalid(411, "a POST needs a Content-Length");
    // HTTP/1.1 stays open unless told to close, HTTP/1.0 closes unless asked to stay open, and
    // close wins when both are given.
    request.keepAlive = request.minorVersion >= 1 ? !wantsClose : (wantsKeepAlive && !wantsClose);

    HeadParse result;
    result.state = HeadParse::State::complete;
    // Includes the skipped blank lines, so the caller can advance by this count from the start of
    // data.
    result.headBytes = skipped + headEnd + terminatorLength;
    return result;
}

const std::string* HttpRequest::header(const std::string& lowerName) const {
    // Names are stored in lower case, so the argument must be too. With duplicates the first one
    // wins, and the pointer refers into headers, so it lasts only until they change.
    for (const auto& [name, value] : headers)
        if (name == lowerName) return &value;
    return nullptr;
}

}  // namespace svc
