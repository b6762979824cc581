#pragma once

#include <map>
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"

namespace engine {

class Node;

// Steps the running actions of every node, the nodes in the order they got their first action (not
// by address, so that a run repeats itself). Actions of a node that is not on the stage are paused
// until it enters; actions added while the manager is stepping wait for the next tick.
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
        unsigned long since = 0;  // when the node got its entry: the order in which nodes are stepped
    };
    void stopAndErase(Entry& entry, size_t index);

    void eraseEntry(std::map<Node*, Entry>::iterator entry);

    std::map<Node*, Entry> _entries;
    std::map<unsigned long, Node*> _bySince;  // the stepping order, kept beside the entries
    unsigned long _entriesMade = 0;
};

}  // namespace engine
