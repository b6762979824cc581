#pragma once

class MainScene;

// What a player's finger does in the room, for the benchmarks that play it.
class RoomTouches {
public:
    // Taps the first item the character is free to tend; false when there is none.
    static bool tapAnItem(MainScene& room);
    // Closes the room's offers (a listener's quiz, the videos, the footer's quiz talk), so that taps
    // reach the room again.
    static void closeOffers(MainScene& room);
};
