/*
 * Buffers a connection's bytes and steps through them, with readingBody_ telling whether a head or
 * a body comes next. The caller appends, then calls next() until it needs more, taking each
 * finished request before going on, since the next head overwrites current_.
 */
#include "server/http/RequestFramer.h"

namespace svc {

void RequestFramer::append(std::string_view bytes) {
    // Drop what was consumed before growing, so a long keep-alive stream stays small.
    if (consumed_ > 0 && consumed_ >= buffer_.size() / 2) {
        buffer_.erase(0, consumed_);
        consumed_ = 0;
    }
    buffer_.append(bytes);
}

RequestFramer::Event RequestFramer::next() {
    if (failed_) return Event::invalid;
    const std::string_view pending = std::string_view(buffer_).substr(consumed_);
    if (!readingBody_) {
        HeadParse parse = parseRequestHead(pending, limits_, current_);
        // Nothing is consumed here, so the head is parsed again from its start once more bytes
        // arrive.
        if (parse.state == HeadParse::State::incomplete) return Event::needMore;
        if (parse.state == HeadParse::State::invalid) {
            failed_ = true;
            failure_ = std::move(parse);
            return Event::invalid;
        }
        consumed_ += parse.headBytes;
        // Set even for a length of 0; the next call then reports requestReady without further
        // bytes.
        readingBody_ = true;
        return Event::headReady;
    }
    if (pending.size() < current_.contentLength) return Event::needMore;
    current_.body.assign(pending.substr(0, current_.contentLength));
    consumed_ += current_.contentLength;
    readingBody_ = false;
    return Event::requestReady;
}

HttpRequest RequestFramer::takeRequest() {
    HttpRequest request = std::move(current_);
    current_ = HttpRequest();
    return request;
}

}  // namespace svc
