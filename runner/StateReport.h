#pragma once

#include <string>

// The game's state as one JSON line for the runner's `state` command: the running scene and the
// installed package versions. The player record and the room list join it with the player tables.
class StateReport {
public:
    static std::string line();
};
