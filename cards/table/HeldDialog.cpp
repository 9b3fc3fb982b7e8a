/*
 * Opens a dialog at once or polls `busy` from a scheduled check until the way is clear.
 */
#include "cards/table/HeldDialog.h"

#include "engine/scene/Node.h"

void HeldDialog::open(eng::Node& node, Busy busy, Open open) {
    cancel(node);
    if (!busy || !busy()) {
        if (open) open();
        return;
    }
    busy_ = std::move(busy);
    open_ = std::move(open);
    node.schedule([this, &node](float) { check(node); }, 0, key_);
}

void HeldDialog::cancel(eng::Node& node) {
    node.unschedule(key_);
    busy_ = nullptr;
    open_ = nullptr;
}

void HeldDialog::check(eng::Node& node) {
    if (busy_ && busy_()) return;
    // Moved out first because cancel() empties the member; waiting() is already false when the
    // dialog opens.
    const Open open = std::move(open_);
    cancel(node);
    if (open) open();
}
