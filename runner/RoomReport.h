#pragma once

#include <engine/Json.h>

class MainScene;

// The room as the `state` line shows it while it runs: the items lying in it, the points and the
// gauge, the fever, the talk and video chances with their refill times, the character and stage.
class RoomReport {
public:
    static picojson::value of(const MainScene& room);
    // The room's item list as the game saves it.
    static picojson::value savedList();
};
