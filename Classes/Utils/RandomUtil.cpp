/*
 * Draws numbers from lrand48 on one side and from a Mersenne Twister or arc4random on the other.
 * The lrand functions ignore seedDraws. drawPercent asks the injected source first, then the
 * seeded generator, then a fresh one, while systemDraw knows only the seeded generator and
 * arc4random. Both overrides live in function-local statics, which the callback from registerReset
 * empties.
 */
#include "Utils/RandomUtil.h"

#include <engine/Log.h>
#include <engine/ProcessState.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <utility>

namespace BKUtils {
namespace {

unsigned int deviceSeed() {
    try {
        std::random_device device("/dev/urandom");
        return device();
    } catch (const std::exception& error) {
        engine::logError("RandomUtil: no random device (%s); seeding from lrand48", error.what());
        return static_cast<unsigned int>(lrand48());
    }
}

std::function<int()>& drawPercentSource() {
    static std::function<int()> source;
    return source;
}

std::unique_ptr<std::mt19937>& seededGenerator() {
    static std::unique_ptr<std::mt19937> generator;
    return generator;
}

// The flag keeps repeated overrides from adding more than one callback between resets; the
// callback lowers it so that the next override registers again.
void registerReset() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    engine::ProcessState::onReset([] {
        drawPercentSource() = nullptr;
        seededGenerator().reset();
        registered = false;
    });
}

}  // namespace

float RandomUtil::lrandUnit() {
    return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f);
}

int RandomUtil::lrandPercent() {
    // The highest lrand48 values round up to 2^31 as a float, which makes the product 100; the
    // modulo turns that into 0.
    return static_cast<int>(lrandUnit() * 100.0f) % 100;
}

engine::Vec2 RandomUtil::lrandPointIn(const engine::Rect& area) {
    const auto coordinate = [](float min, float max) {
        // From 10 to 20, a draw of 0.5 gives span 11, step 5 and the result 15. When max is below
        // min, span is 0 or less and min is returned, which avoids a modulo by zero.
        const int span = static_cast<int>(max - min + 1);
        const int step = static_cast<int>(lrandUnit() * (max - min));
        return min + static_cast<float>(span > 0 ? step % span : 0);
    };
    // x takes the first draw and y the second; swapping them would change the points a given
    // lrand48 seed yields.
    const float x = coordinate(area.getMinX(), area.getMaxX());
    return {x, coordinate(area.getMinY(), area.getMaxY())};
}

int RandomUtil::drawPercent() {
    if (drawPercentSource())
        return drawPercentSource()();
    if (seededGenerator())
        return std::uniform_int_distribution<int>(0, 100)(*seededGenerator());
    std::mt19937 generator(deviceSeed());
    return std::uniform_int_distribution<int>(0, 100)(generator);
}

std::uint32_t RandomUtil::systemDraw() {
    if (seededGenerator())
        return static_cast<std::uint32_t>((*seededGenerator())());
    return arc4random();
}

void RandomUtil::seedDraws(std::uint32_t seed) {
    registerReset();
    seededGenerator() = std::make_unique<std::mt19937>(seed);
}

void RandomUtil::clearSeed() {
    seededGenerator().reset();
}

void RandomUtil::setDrawPercentSource(std::function<int()> source) {
    registerReset();
    drawPercentSource() = std::move(source);
}

}  // namespace BKUtils
