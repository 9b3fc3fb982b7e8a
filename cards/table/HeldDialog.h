#pragma once
// A dialog the table must open while another of its dialogs is on screen (the
// offer of a game decided by a drag made under the pause menu): it waits and
// opens on the first frame the other one has closed, so it is never lost.
#include <functional>

namespace eng {
class Node;
}

class HeldDialog {
public:
    using Busy = std::function<bool()>;
    using Open = std::function<void()>;

    explicit HeldDialog(const char* key) : key_(key) {}

    // Runs `open` now when `busy` says nothing is in the way; otherwise on the
    // first frame of `node` on which it says so. A dialog still waiting is replaced.
    void open(eng::Node& node, Busy busy, Open open);
    // Forgets the dialog still waiting (a new deal).
    void cancel(eng::Node& node);
    bool waiting() const { return static_cast<bool>(open_); }

private:
    void check(eng::Node& node);
    const char* key_;
    Busy busy_;
    Open open_;
};
