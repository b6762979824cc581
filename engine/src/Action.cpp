/*
 * Turns frame times into effects on a node. The step methods keep the time and hand a progress
 * from 0 to 1 to update, which applies the effect, so startWithTarget has to come first: it resets
 * the clock and lets a move record where it begins. A sequence drives its children through their
 * own start, step and stop, while an ease calls only the inner action's update with a bent
 * progress. The factories return autoreleased objects, and both wrappers retain what they hold
 * until they are destroyed.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Node.h"

namespace engine {
namespace {

// Seconds by which the elapsed time may fall short of the duration and still count as finished.
constexpr float kTimeSlack = 1e-6f;

// Init may refuse, as an ease without an inner action does; the object is then deleted and the
// caller gets null.
template <class T, class Init>
T* createWith(Init&& init) {
    T* action = new T();
    if (!init(*action)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Set before update, so the flag is already up while a callback runs.
    _done = true;
    update(1);
}

bool ActionInterval::initWithDuration(float duration) {
    // A negative duration counts as 0, which ends on the first step.
    _duration = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
}

// The step that ends the action shows its end, also when summed frame times fall a hair short.
void ActionInterval::step(float dt) {
    _elapsed += dt;
    // Testing for a zero duration first keeps the division below from dividing by 0.
    const bool last = _duration <= 0 || _elapsed + kTimeSlack >= _duration;
    update(last ? 1 : std::clamp(_elapsed / _duration, 0.0f, 1.0f));
}

bool ActionInterval::isDone() const {
    // Already true before the first step when the duration is 0, so ask only after stepping.
    return _elapsed + kTimeSlack >= _duration;
}

DelayTime* DelayTime::create(float duration) {
    return createWith<DelayTime>([&](DelayTime& a) { return a.initWithDuration(duration); });
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return createWith<CallFunc>([&](CallFunc& a) {
        a._function = std::move(function);
        return true;
    });
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw.
    if (_function)
        _function();
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createWith<MoveTo>([&](MoveTo& a) {
        a._end = position;
        return a.initWithDuration(duration);
    });
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation: within a sequence the move begins where the action
    // before it left the node.
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (_target)
        _target->setPosition(_start + (_end - _start) * t);
}

Sequence* Sequence::create(std::vector<FiniteTimeAction*> actions) {
    std::erase(actions, nullptr);
    return createWith<Sequence>([&](Sequence& a) {
        float total = 0;
        for (auto* action : actions) {
            action->retain();
            total += action->getDuration();
        }
        a._actions = std::move(actions);
        return a.initWithDuration(total);
    });
}

Sequence::~Sequence() {
    for (auto* action : _actions)
        action->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto* action : _actions)
        copies.push_back(static_cast<FiniteTimeAction*>(action->clone()));
    return create(std::move(copies));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

// A finished child is stopped and the next one gets its turn in the same tick, but with a time of
// 0. With a move of 0.5 s, a call and another move, the tick that ends the first move also makes
// the call and starts the second move. Time beyond the first move's end is dropped.
void Sequence::step(float dt) {
    RefPtr<Sequence> keepAlive(this);  // a call may remove the target and with it this action
    Node* target = _target;
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current];
        if (!_currentStarted) {
            action->startWithTarget(target);
            _currentStarted = true;
        }
        action->step(dt);
        // The target is tested again because a callback inside the child's step can have stopped
        // this sequence; the remaining children then do not run.
        if (!action->isDone() || !_target)
            return;
        action->stop();
        ++_current;
        _currentStarted = false;
        dt = 0;
        // An interval action that follows starts now but measures time from the next tick.
        if (_current < _actions.size() && dynamic_cast<ActionInstant*>(_actions[_current]) == nullptr) {
            _actions[_current]->startWithTarget(target);
            _currentStarted = true;
            if (_actions[_current]->getDuration() > 0)
                return;
        }
    }
}

void Sequence::stop() {
    // Only a started child needs stopping; those before it were stopped by step as they finished.
    if (_current < _actions.size() && _currentStarted)
        _actions[_current]->stop();
    ActionInterval::stop();
}

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner)
        return false;
    inner->retain();
    _inner = inner;
    return initWithDuration(inner->getDuration());
}

ActionEase::~ActionEase() {
    // A failed init leaves no inner action to release.
    if (_inner)
        _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    _inner->update(ease(t));
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) {
    return createWith<EaseSineInOut>([&](EaseSineInOut& a) { return a.initWithAction(inner); });
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(static_cast<ActionInterval*>(getInnerAction()->clone()));
}

float EaseSineInOut::ease(float t) const {
    // Slow at both ends: 0.25 gives about 0.146, 0.5 gives 0.5 and 1 gives 1.
    return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1);
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* inner) {
    return createWith<EaseExponentialOut>([&](EaseExponentialOut& a) { return a.initWithAction(inner); });
}

EaseExponentialOut* EaseExponentialOut::clone() const {
    return create(static_cast<ActionInterval*>(getInnerAction()->clone()));
}

float EaseExponentialOut::ease(float t) const {
    // Fast at first: 0.1 already gives 0.5. At 1 the formula would yield only about 0.999, so the
    // end is set exactly.
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}

}  // namespace engine
