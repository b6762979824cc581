#pragma once

#include <engine/Action.h>

#include <functional>

// A timed action that hands its progress (0 to 1) to a function on every step.
class CallFuncTo : public engine::ActionInterval {
public:
    static CallFuncTo* create(float duration, std::function<void(float)> function);
    bool initWithDuration(float duration, std::function<void(float)> function);

    CallFuncTo* clone() const override;
    CallFuncTo* reverse() const override { return nullptr; }
    void update(float t) override;

private:
    std::function<void(float)> function;
};
