#pragma once

#include <map>
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"

namespace engine {

class Node;

// Steps the running actions of every node, nodes in the order they got their running actions, so
// that what their callbacks draw does not depend on where the nodes lie in memory. Actions of a
// node that is not on the stage are paused until it enters; actions added while the manager is
// stepping wait for the next tick.
class ActionManager {
public:
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);
    void clear();

private:
    struct Entry {
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
        unsigned long order = 0;  // when the node got its first running action
    };
    void stopAndErase(Entry& entry, size_t index);

    std::map<Node*, Entry> _entries;
    unsigned long _nextOrder = 0;
};

}  // namespace engine
