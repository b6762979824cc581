#include "Utils/RandomUtil.h"

#include <engine/Log.h>
#include <engine/ProcessState.h>

#include <cstdlib>
#include <random>
#include <utility>

namespace BKUtils {
namespace {

std::function<int()>& drawPercentSource() {
    static std::function<int()> source;
    return source;
}

std::function<std::uint32_t()>& deviceRandomSource() {
    static std::function<std::uint32_t()> source;
    return source;
}

// Puts a replacement in a source's slot, which the next process empties.
template <auto& slot, typename Source>
void replaceUntilReset(Source source) {
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        engine::ProcessState::onReset([] {
            slot() = nullptr;
            resetRegistered = false;
        });
    }
    slot() = std::move(source);
}

unsigned int deviceSeed() {
    if (deviceRandomSource())
        return deviceRandomSource()();
    try {
        std::random_device device("/dev/urandom");
        return device();
    } catch (const std::exception& error) {
        engine::logError("RandomUtil: no random device (%s); seeding from lrand48", error.what());
        return static_cast<unsigned int>(lrand48());
    }
}

}  // namespace

float RandomUtil::lrandUnit() {
    return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f);
}

int RandomUtil::lrandPercent() {
    return static_cast<int>(lrandUnit() * 100.0f) % 100;
}

engine::Vec2 RandomUtil::lrandPointIn(const engine::Rect& area) {
    const auto coordinate = [](float min, float max) {
        const int span = static_cast<int>(max - min + 1);
        const int step = static_cast<int>(lrandUnit() * (max - min));
        return min + static_cast<float>(span > 0 ? step % span : 0);
    };
    const float x = coordinate(area.getMinX(), area.getMaxX());
    return {x, coordinate(area.getMinY(), area.getMaxY())};
}

int RandomUtil::drawPercent() {
    if (drawPercentSource())
        return drawPercentSource()();
    std::mt19937 generator(deviceSeed());
    return std::uniform_int_distribution<int>(0, 100)(generator);
}

void RandomUtil::setDrawPercentSource(std::function<int()> source) {
    replaceUntilReset<drawPercentSource>(std::move(source));
}

std::uint32_t RandomUtil::deviceRandom() {
    return deviceRandomSource() ? deviceRandomSource()() : arc4random();
}

void RandomUtil::setDeviceRandomSource(std::function<std::uint32_t()> source) {
    replaceUntilReset<deviceRandomSource>(std::move(source));
}

}  // namespace BKUtils
