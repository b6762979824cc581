/*
 * Moves the target on each update to its starting position plus a new random offset per axis, so
 * the offsets do not add up from step to step. The position is taken in startWithTarget and
 * written back in stop, before the base class ends the action.
 */
#include "Element/Shake.h"

#include <engine/Node.h>

#include "Utils/RandomUtil.h"

namespace {

// Uniform in -strength..+strength.
float offset(float strength) {
    // A unit of 0.75 with strength 8 gives (1.5 - 1) * 8 = 4.
    return (BKUtils::RandomUtil::lrandUnit() * 2 - 1) * strength;
}

}  // namespace

Shake* Shake::create(float duration, float strengthX, float strengthY) {
    auto* action = new Shake();
    if (!action->initWithDuration(duration, strengthX, strengthY)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool Shake::initWithDuration(float duration, float x, float y) {
    strengthX = x;
    strengthY = y;
    return ActionInterval::initWithDuration(duration);
}

Shake* Shake::clone() const {
    return create(getDuration(), strengthX, strengthY);
}

void Shake::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    origin = target->getPosition();
}

void Shake::update(float) {
    if (_target)
        _target->setPosition(origin.x + offset(strengthX), origin.y + offset(strengthY));
}

void Shake::stop() {
    if (_target)
        _target->setPosition(origin);
    ActionInterval::stop();
}
