/*
 * Holds the running actions of nodes and advances them by the frame time. _entries finds a node's
 * actions by its pointer, while _bySince lists the same targets by a rising number given when the
 * entry was made, so update visits nodes in that order and not by memory address. The two maps
 * must gain and lose a target together. An action leaves its list before stop is called on it, so
 * code that calls back from there finds the lists already settled.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    clear();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    auto [it, inserted] = _entries.try_emplace(target);
    if (inserted) {
        it->second.paused = paused;  // otherwise the entry already knows
        it->second.since = _entriesMade++;
        _bySince.emplace(it->second.since, target);
    }
    it->second.actions.emplace_back(action);
    // The action is listed before it starts, so a lookup made from within startWithTarget already
    // finds it.
    action->startWithTarget(target);
}

void ActionManager::stopAndErase(Entry& entry, size_t index) {
    // This reference keeps the action alive once the list has dropped its own; stop would
    // otherwise run on an object that may be gone. An entry emptied here stays, with its paused
    // flag and its place in the order, until the sweep at the end of update.
    RefPtr<Action> action = entry.actions[index];
    entry.actions.erase(entry.actions.begin() + static_cast<long>(index));
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    for (auto& [target, entry] : _entries) {
        for (size_t i = 0; i < entry.actions.size(); ++i) {
            if (entry.actions[i].get() == action) {
                stopAndErase(entry, i);
                // Return at once: the erase has shifted the list, and stop may have changed the
                // map this loop walks.
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = _entries.find(target);
    if (it == _entries.end())
        return;
    auto& actions = it->second.actions;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]->getTag() == tag) {
            stopAndErase(it->second, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = _entries.find(target);
    if (it == _entries.end())
        return;
    auto actions = std::move(it->second.actions);
    // With the entry gone before the first stop, an action that a stop adds to this node goes into
    // a new entry and survives.
    eraseEntry(it);
    for (auto& action : actions)
        action->stop();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = _entries.find(const_cast<Node*>(target));
    if (it == _entries.end())
        return nullptr;
    for (const auto& action : it->second.actions) {
        if (action->getTag() == tag)
            return action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = _entries.find(const_cast<Node*>(target));
    return it == _entries.end() ? 0 : it->second.actions.size();
}

void ActionManager::pauseTarget(Node* target) {
    auto it = _entries.find(target);
    if (it != _entries.end())
        it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = _entries.find(target);
    if (it != _entries.end())
        it->second.paused = false;
}

void ActionManager::update(float dt) {
    // Snapshot first: callbacks may add, stop or remove actions and whole nodes.
    struct Work {
        // Strong references, so a node or action removed by a callback stays valid until the pass
        // ends.
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;
    };
    std::vector<Work> work;
    work.reserve(_bySince.size());
    for (const auto& [since, target] : _bySince) {
        const Entry& entry = _entries.at(target);
        if (!entry.paused && !entry.actions.empty())
            work.push_back({target, entry.actions});
    }
    for (auto& [target, actions] : work) {
        for (auto& action : actions) {
            // Looked up again for each action, because the step of an earlier one may have removed
            // or paused this node.
            auto it = _entries.find(target.get());
            if (it == _entries.end() || it->second.paused)
                break;
            auto& live = it->second.actions;
            auto position = std::find(live.begin(), live.end(), action);
            if (position == live.end())
                continue;
            action->step(dt);
            if (!action->isDone())
                continue;
            // step may have changed the map and the list, so iterators taken before it are
            // dropped. An action that was removed during its own step is not found here and is not
            // stopped twice.
            it = _entries.find(target.get());
            if (it == _entries.end())
                break;
            auto& after = it->second.actions;
            position = std::find(after.begin(), after.end(), action);
            if (position != after.end())
                stopAndErase(it->second, static_cast<size_t>(position - after.begin()));
        }
    }
    for (auto it = _entries.begin(); it != _entries.end();) {
        auto next = std::next(it);
        if (it->second.actions.empty())
            eraseEntry(it);
        it = next;
    }
}

void ActionManager::eraseEntry(std::map<Node*, Entry>::iterator entry) {
    // Goes first, since the key is read from the entry that the next line destroys.
    _bySince.erase(entry->second.since);
    _entries.erase(entry);
}

void ActionManager::clear() {
    auto entries = std::move(_entries);
    _entries.clear();
    _bySince.clear();
    for (auto& [target, entry] : entries) {
        for (auto& action : entry.actions)
            action->stop();
    }
}

}  // namespace engine
