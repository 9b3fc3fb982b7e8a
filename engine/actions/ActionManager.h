#pragma once
// Steps every running action once per frame. Safe against actions and targets
// that are added or removed while the actions run.
#include <map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);  // retains the action
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t runningActionCount() const;  // unpaused actions, for the redraw decision
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

private:
    struct Entry {
        std::vector<Action*> actions;
        bool paused = false;
    };
    std::map<const Node*, Entry> targets_;
    std::vector<const Node*> order_;  // targets in the order they got their first action
};

}  // namespace eng
