#pragma once

class MainScene;

// The room cleared for the benchmarks' taps.
class RoomTouches {
public:
    // Closes the room's offers (a listener's quiz, the videos, the footer's quiz talk) and a
    // listener's card, so that taps reach the room again.
    static void closeOffers(MainScene& room);
};
