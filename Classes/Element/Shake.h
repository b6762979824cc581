#pragma once

#include <engine/Action.h>

// Shakes a node about the place it had when the action started, by a random offset of up to the
// strengths on every step, and puts it back there when the action stops.
class Shake : public engine::ActionInterval {
public:
    static Shake* create(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    Shake* clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    float strengthX = 0;
    float strengthY = 0;
    engine::Vec2 origin;
};
