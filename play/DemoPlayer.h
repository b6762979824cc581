#pragma once

// The player sparvo-play's demo, the benchmarks and the simulator start with: a new save's player
// past the prologue, the tutorial and the first character's first story, as a save edited with
// sparvo-db set would be, so that the game goes to the room at stage 3.
class DemoPlayer {
public:
    // On the launched game's save.
    static void startInRoom();
};
