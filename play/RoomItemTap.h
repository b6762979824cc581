#pragma once

class MainScene;

// A player's tap on a room item: the first item the character is free to tend, at the centre of
// its touch area, skipping one that a fever left under the album or camera button.
class RoomItemTap {
public:
    // False when no item could be tapped.
    static bool tapFreeItem(MainScene& room);
};
