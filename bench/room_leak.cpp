// A leak check over an hour of play in the room on the virtual clock, with taps and a fever every
// two minutes: every ten minutes the room is brought to the same state (idle, full, no popup) and
// the live engine objects and the resident size are taken; the hour fails (status 1) when either
// has grown beyond its slack since the first sample.
#include <engine/Ref.h>

#include <cstdio>
#include <vector>

#include "Data/GameData.h"
#include "ProcessMemory.h"
#include "SampleRoom.h"

namespace {

constexpr int kMinutes = 60;
constexpr int kSampleEveryMinutes = 10;
constexpr double kTapEverySeconds = 3;
constexpr int kFeverEveryMinutes = 2;
// What may differ between two settled rooms without a leak: a balloon, a label on its way out.
constexpr long kObjectSlack = 50;
constexpr double kResidentSlackMiB = 4;

constexpr double kCloseSeconds = 0.5;  // a closing offer still covers the room

// One minute of play: an item tapped every few seconds, the offers that follow closed first.
void playMinute(SampleRoom& game) {
    for (double t = 0; t < 60; t += kTapEverySeconds) {
        game.closePopups();
        game.advance(kCloseSeconds);
        game.tapAnItem();
        game.advance(kTapEverySeconds - kCloseSeconds);
    }
}

struct Sample {
    int minute;
    long objects;
    double residentMiB;
};

Sample settle(SampleRoom& game, int minute) {
    game.advance(40);  // tending, labels and fevers run out
    game.closePopups();
    game.fillRoom();
    game.advance(5);
    return {minute, engine::Ref::getLiveObjectCount(), ProcessMemory::residentMiB()};
}

}  // namespace

int main() {
    SampleRoom game;
    if (!game.start() || !game.enter())
        return 2;
    std::vector<Sample> samples;
    int fevers = 0;
    for (int minute = 1; minute <= kMinutes; ++minute) {
        if (minute % kFeverEveryMinutes == 1) {
            game.requestFever();
            ++fevers;
        }
        playMinute(game);
        if (!game.room()) {
            std::printf("the player left the room in minute %d\n", minute);
            return 2;
        }
        if (minute % kSampleEveryMinutes == 0) {
            samples.push_back(settle(game, minute));
            std::printf("minute %2d: %ld live engine objects, %.1f MiB resident\n", samples.back().minute,
                        samples.back().objects, samples.back().residentMiB);
        }
    }
    const Sample& first = samples.front();
    const Sample& last = samples.back();
    const bool objectsGrew = last.objects > first.objects + kObjectSlack;
    const bool memoryGrew = last.residentMiB > first.residentMiB + kResidentSlackMiB;
    std::printf(
        "after %d minutes (%d fevers, %d items tended): %+ld live engine objects, %+.1f MiB resident since "
        "minute %d: "
        "%s\n",
        kMinutes, fevers, GameData::getInstance()->getPlayerInfo().totalCareCount,
        last.objects - first.objects, last.residentMiB - first.residentMiB, first.minute,
        objectsGrew || memoryGrew ? "LEAK" : "no growth");
    return objectsGrew || memoryGrew ? 1 : 0;
}
