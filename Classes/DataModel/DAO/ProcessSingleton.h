#pragma once

#include <engine/ProcessState.h>

// A process-wide instance created on first use and never freed while the game runs; a simulated
// next launch forgets it. T befriends this template to keep its constructor private.
template <class T>
class ProcessSingleton {
public:
    static T* get() {
        if (!instance) {
            instance = new T();
            engine::ProcessState::onReset([] {
                delete instance;
                instance = nullptr;
            });
        }
        return instance;
    }

private:
    static inline T* instance = nullptr;
};
