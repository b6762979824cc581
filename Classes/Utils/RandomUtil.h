#pragma once

#include <engine/Geometry.h>

#include <cstdint>
#include <functional>

namespace BKUtils {

// The game's two kinds of random draw.
class RandomUtil {
public:
    // lrand48() / 2^31 in single precision: [0, 1), from the generator seeded at start.
    static float lrandUnit();
    // ⌊lrandUnit() × 100⌋ mod 100: the draw the advertising rates are compared with.
    static int lrandPercent();
    // A point of the area for placing and moving room items: per axis, from a fresh lrandUnit() u,
    // min + ⌊u × (max − min)⌋ mod (int)(max − min + 1).
    static engine::Vec2 lrandPointIn(const engine::Rect& area);
    // An integer from 0 to 100 inclusive, from a Mersenne Twister freshly seeded from the system's
    // random device: the weighted choices of the next room item and the next quiz talk.
    static int drawPercent();
    // arc4random(): the unseeded draw of the system, which decides whether a room item wanders.
    static std::uint32_t systemDraw();
    // From here on drawPercent and systemDraw come from one generator seeded with `seed`, so that a
    // run on a virtual clock repeats itself; clearSeed, or the next process, brings back the system's
    // sources.
    static void seedDraws(std::uint32_t seed);
    static void clearSeed();
    // Replaces the source of drawPercent, so that tests can pin the ends of a weighted draw; an
    // empty function, or the next process, restores the generator.
    static void setDrawPercentSource(std::function<int()> source);
};

}  // namespace BKUtils
