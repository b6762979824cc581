#pragma once

#include <string>

namespace host {
class DesktopHost;
}

// The game's state as one JSON line for the runner's `state` command: the running scene, the
// installed and the server's package versions, the corrected clock and its server correction, the
// game state's flags, the share under way (the open share popup and sheet, the host's answer still
// to come, the outbox) and, once the game is loaded, the player record and the room list; while the
// room runs, the room as it plays (RoomReport).
class StateReport {
public:
    static std::string line(const host::DesktopHost& host);
};
