/*
 * Wraps a function in an interval action, so that the engine's calls to update drive it for the
 * given duration.
 */
#include "Element/CallFuncTo.h"

CallFuncTo* CallFuncTo::create(float duration, std::function<void(float)> function) {
    auto* action = new CallFuncTo();
    if (!action->initWithDuration(duration, std::move(function))) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool CallFuncTo::initWithDuration(float duration, std::function<void(float)> fn) {
    function = std::move(fn);
    return ActionInterval::initWithDuration(duration);
}

CallFuncTo* CallFuncTo::clone() const {
    // The copy gets the same function and duration but keeps its own progress.
    return create(getDuration(), function);
}

void CallFuncTo::update(float t) {
    if (function)
        function(t);
}
