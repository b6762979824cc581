#pragma once

#include <functional>

namespace engine {

// Process-wide singletons are never freed while the game runs. A test that simulates the next
// launch of the app resets them: each singleton registers how to forget itself here.
class ProcessState {
public:
    static void onReset(std::function<void()> forget);
    static void reset();  // runs the registered functions, newest first, then clears the list
};

}  // namespace engine
