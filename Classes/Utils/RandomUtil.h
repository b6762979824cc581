#pragma once

namespace BKUtils {

// The game's two kinds of random draw.
class RandomUtil {
public:
    // lrand48() / 2^31 in single precision: [0, 1), from the generator seeded at start.
    static float lrandUnit();
    // ⌊lrandUnit() × 100⌋ mod 100: the draw the advertising rates are compared with.
    static int lrandPercent();
    // An integer from 0 to 100 inclusive, from a Mersenne Twister freshly seeded from the system's
    // random device: the weighted choices of the next room item and the next quiz talk.
    static int drawPercent();
};

}  // namespace BKUtils
