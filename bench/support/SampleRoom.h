#pragma once

#include <memory>
#include <string>

#include <host/StandInHost.h>

#include "BenchEngine.h"

class AppDelegate;
class MainScene;

// The game launched headless on the virtual clock in a temporary save folder, with the sample
// game's packages imported as a download would import them, and a player in the room at stage 3
// whose character's stories are all watched, so that the gauge can fill without leaving the room.
class SampleRoom {
public:
    SampleRoom();
    ~SampleRoom();

    // False, with the reason on standard error, when the sample game cannot be set up. Fevers
    // last `feverSeconds` and the room holds up to `roomItems` when given, else as the sample
    // game says.
    bool start(int feverSeconds = 0, int roomItems = 0);
    // A new room, entered directly as the boot scene hands over.
    MainScene* enter();
    // Adds waiting items until the room holds its limit and lets the room place them.
    void fillRoom();
    // A fever starts at the room's next fever tick.
    void requestFever();
    // Taps the first item the character is free to tend.
    void tapAnItem();
    // Closes the offers a listener's removal opens, so that taps reach the room again.
    void closePopups();
    void advance(double seconds);
    MainScene* room() const;

private:
    BenchEngine bench;
    host::StandInHost host;
    std::unique_ptr<AppDelegate> app;
};
