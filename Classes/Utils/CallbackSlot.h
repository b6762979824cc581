#pragma once

#include <engine/ProcessState.h>

#include <functional>
#include <utility>

namespace NativeExt {

// One process-wide slot for a host answer. Setting replaces the previous callback and hands out a
// ticket; the owner clears with its ticket when it goes away, which leaves a newer owner's callback
// alone, so a late answer finds the slot empty and is dropped.
template <class Signature>
class CallbackSlot {
public:
    using Ticket = unsigned long;

    Ticket set(std::function<Signature> callback) {
        forgetOnReset();
        current = std::move(callback);
        return ++lastTicket;
    }
    void clear(Ticket ticket) {
        if (ticket == lastTicket)
            current = nullptr;
    }
    bool isSet() const { return static_cast<bool>(current); }

    // Runs the callback and keeps it.
    template <class... A>
    void run(A... args) {
        if (!current)
            return;
        auto callback = current;  // it may replace itself
        callback(args...);
    }
    // Runs the callback once: the slot is emptied first, so the callback may fill it again.
    template <class... A>
    void runOnce(A... args) {
        auto callback = std::exchange(current, nullptr);
        if (callback)
            callback(args...);
    }

private:
    // A simulated next launch of the app starts with every slot empty.
    void forgetOnReset() {
        if (resetRegistered)
            return;
        resetRegistered = true;
        engine::ProcessState::onReset([this] {
            current = nullptr;
            resetRegistered = false;
        });
    }

    std::function<Signature> current;
    Ticket lastTicket = 0;
    bool resetRegistered = false;
};

}  // namespace NativeExt
