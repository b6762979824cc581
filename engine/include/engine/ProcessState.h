#pragma once

#include <functional>

namespace engine {

// Process-wide singletons are never freed while the game runs. A test that simulates the next
// launch of the app resets them: each singleton registers how to forget itself here.
class ProcessState {
public:
    static void onReset(std::function<void()> forget);
    // Runs before any singleton is forgotten, so that what it winds down still finds them all.
    static void onResetFirst(std::function<void()> windDown);
    static void reset();  // runs the wind-downs, then the registered functions, newest first
};

}  // namespace engine
