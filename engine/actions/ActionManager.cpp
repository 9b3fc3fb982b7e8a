/*
 * Holds the running actions of the nodes and steps them once per update. targets_ maps a node to
 * its actions and paused flag, and order_ lists the same nodes in the order they were entered, so
 * the two must change together. A node is entered with its first action and dropped with its last.
 * The manager owns one reference to each listed action and one to each entered node, taken in
 * addAction and given back on removal, after the action has been stopped.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

// The manager keeps each target alive while it has actions, so an action never
// steps a node that is gone.
void retainTarget(const Node* target) { const_cast<Node*>(target)->retain(); }
void releaseTarget(const Node* target) { const_cast<Node*>(target)->release(); }

}  // namespace

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto found = targets_.find(target);
    if (found == targets_.end()) {
        retainTarget(target);
        // The paused argument counts only for a node entered now; one already entered keeps its
        // state.
        found = targets_.emplace(target, Entry{{}, paused}).first;
        order_.push_back(target);
    }
    if (std::find(found->second.actions.begin(), found->second.actions.end(), action) != found->second.actions.end())
        return;  // already running here
    action->retain();
    found->second.actions.push_back(action);
    // Starting comes last, when the action is retained and listed: it is a virtual call, and an
    // override may itself add or remove actions.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // A running action knows its target; a stopped one is looked for everywhere.
    auto owner = targets_.find(action->getTarget());
    auto holds = [action](const Entry& entry) {
        return std::find(entry.actions.begin(), entry.actions.end(), action) != entry.actions.end();
    };
    if (owner == targets_.end() || !holds(owner->second)) {
        owner = std::find_if(targets_.begin(), targets_.end(), [&](const auto& item) { return holds(item.second); });
        if (owner == targets_.end()) return;
    }
    auto& actions = owner->second.actions;
    actions.erase(std::find(actions.begin(), actions.end(), action));
    action->stop();
    action->release();
    if (actions.empty()) {
        // The node is copied out first, because erasing the entry makes owner invalid. Its release
        // comes last, as it may destroy the node.
        const Node* target = owner->first;
        targets_.erase(owner);
        order_.erase(std::find(order_.begin(), order_.end(), target));
        releaseTarget(target);
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto found = targets_.find(target);
    if (found == targets_.end()) return;
    std::vector<Action*> actions;
    // The list is moved out and the entry erased before any action stops, so code run by stop
    // finds this node already gone from the manager and cannot disturb the loop.
    actions.swap(found->second.actions);
    targets_.erase(found);
    order_.erase(std::find(order_.begin(), order_.end(), target));
    for (Action* action : actions) {
        action->stop();
        action->release();
    }
    releaseTarget(target);  // last: it may be the target's final reference
}

void ActionManager::removeAllActions() {
    std::map<const Node*, Entry> targets;
    // Emptying the members first has the same purpose here: the loop walks a local map that calls
    // back into the manager cannot change.
    targets.swap(targets_);
    order_.clear();
    for (auto& [target, entry] : targets) {
        for (Action* action : entry.actions) {
            action->stop();
            action->release();
        }
        releaseTarget(target);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto found = targets_.find(target);
    if (found == targets_.end()) return nullptr;
    // When several actions share a tag, the one added first is found.
    for (Action* action : found->second.actions)
        if (action->getTag() == tag) return action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto found = targets_.find(target);
    return found == targets_.end() ? 0 : found->second.actions.size();
}

std::size_t ActionManager::runningActionCount() const {
    std::size_t count = 0;
    // Actions of paused nodes are left out: 2 on a running node and 3 on a paused one give 2.
    for (const auto& [target, entry] : targets_)
        if (!entry.paused) count += entry.actions.size();
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    auto found = targets_.find(target);
    // A node without actions has no entry, so pausing it leaves no trace, and its next addAction
    // sets the flag afresh.
    if (found != targets_.end()) found->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto found = targets_.find(target);
    if (found != targets_.end()) found->second.paused = false;
}

void ActionManager::update(float dt) {
    // Actions may start, stop and remove nodes while they step: walk a retained
    // snapshot and skip whatever was removed meanwhile. Actions started during
    // this walk take their first step in the next frame.
    std::vector<const Node*> targets = order_;
    for (const Node* target : targets) retainTarget(target);
    for (const Node* target : targets) {
        auto entry = targets_.find(target);
        if (entry == targets_.end() || entry->second.paused) continue;
        std::vector<Action*> actions = entry->second.actions;
        // The extra reference keeps an action alive through its own step and the isDone call after
        // it, even when that step removes it.
        for (Action* action : actions) action->retain();
        for (Action* action : actions) {
            // Looked up again before each action, since the previous step may have erased the
            // entry and left the iterator dangling. A node paused by one of its actions skips the
            // rest of them in this frame.
            entry = targets_.find(target);
            if (entry == targets_.end() || entry->second.paused) break;
            const auto& running = entry->second.actions;
            if (std::find(running.begin(), running.end(), action) == running.end()) continue;
            action->step(dt);
            // If the step has already removed the action, removeAction finds nothing to do and
            // returns.
            if (action->isDone()) removeAction(action);
        }
        for (Action* action : actions) action->release();
    }
    // Nodes removed during the walk may be destroyed here, once nothing refers to them any more.
    for (const Node* target : targets) releaseTarget(target);
}

}  // namespace eng
