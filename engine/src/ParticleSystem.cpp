/*
 * Simulates an emitter node: particles start with random spread around the settings, move under
 * gravity and vanish at the end of their life. Both create functions end in createWithSettings,
 * which bounds the values the simulation relies on. Entering the scene resets the state and
 * schedules update, which ages and moves the particles, emits new ones and finally decides whether
 * the node may remove itself.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Log.h"
#include "engine/PropertyList.h"

namespace engine {
namespace {

// A particle file names far more particles than anyone can see only by mistake.
constexpr int kMaxParticles = 2000;

std::uint8_t channel(const PropertyList& value, double fallback) {
    // Clamped first, as converting an out-of-range double to a byte is undefined; adding 0.5
    // rounds, so 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::clamp(value.asDouble(fallback), 0.0, 1.0) * 255 + 0.5);
}

}  // namespace

ParticleSystem* ParticleSystem::create() {
    return createWithSettings(Settings());
}

ParticleSystem* ParticleSystem::createWithSettings(const Settings& settings) {
    ParticleSystem* system = createAutoreleased<ParticleSystem>();
    system->_settings = settings;
    // 5000 becomes 2000, and a negative count becomes 0, which emits nothing.
    system->_settings.maxParticles = std::clamp(settings.maxParticles, 0, kMaxParticles);
    // update divides by life, so it must stay above zero.
    system->_settings.life = std::max(0.001f, settings.life);
    return system;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    const PropertyList file = PropertyList::load(plistFile);
    if (!file.isDictionary()) {
        // A null result returns without a message from here; only a file of another kind is
        // logged.
        if (!file.isNull())
            logError("ParticleSystem: %s is not a dictionary", plistFile.c_str());
        return nullptr;
    }
    Settings settings;
    auto number = [&](const char* key, float fallback) {
        return static_cast<float>(file[key].asDouble(fallback));
    };
    // A negative duration, the default, emits without end because update ends emission only for 0
    // or more.
    settings.duration = number("duration", -1);
    settings.maxParticles = static_cast<int>(number("maxParticles", 0));
    settings.life = number("particleLifespan", 1);
    settings.lifeVariance = number("particleLifespanVariance", 0);
    settings.angle = number("angle", 90);
    settings.angleVariance = number("angleVariance", 0);
    settings.speed = number("speed", 0);
    settings.speedVariance = number("speedVariance", 0);
    settings.gravity = Vec2(number("gravityx", 0), number("gravityy", 0));
    settings.positionVariance =
        Vec2(number("sourcePositionVariancex", 0), number("sourcePositionVariancey", 0));
    settings.startSize = number("startParticleSize", 8);
    settings.startColor = {channel(file["startColorRed"], 1), channel(file["startColorGreen"], 1),
                           channel(file["startColorBlue"], 1), channel(file["startColorAlpha"], 1)};
    return createWithSettings(settings);
}

void ParticleSystem::resetSystem() {
    _particles.clear();
    _elapsed = 0;
    _emitCredit = 0;
    _active = true;
}

// Each entry starts the effect from the beginning, with no particles left from an earlier run.
void ParticleSystem::onEnter() {
    Node::onEnter();
    resetSystem();
    scheduleUpdate();
}

void ParticleSystem::emit() {
    // One draw per property spreads it evenly either side of its base: angle 90 with variance 10
    // gives 80 to 100 degrees.
    std::uniform_real_distribution<float> unit(-1, 1);
    const float angle =
        (_settings.angle + _settings.angleVariance * unit(_random)) * std::numbers::pi_v<float> / 180;
    const float speed = _settings.speed + _settings.speedVariance * unit(_random);
    Particle particle;
    particle.position =
        Vec2(_settings.positionVariance.x * unit(_random), _settings.positionVariance.y * unit(_random));
    particle.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    // The variance may exceed the base: life 1 with variance 2 can draw -1, which is raised to
    // 0.001.
    particle.life = std::max(0.001f, _settings.life + _settings.lifeVariance * unit(_random));
    particle.size = _settings.startSize;
    particle.color = _settings.startColor;
    _particles.push_back(particle);
}

void ParticleSystem::update(float dt) {
    // The old particles move before any are emitted, so a new one keeps age 0 and its start
    // position until the next tick.
    for (auto& particle : _particles) {
        particle.age += dt;
        particle.velocity = particle.velocity + _settings.gravity * dt;
        particle.position = particle.position + particle.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.life; });

    if (_active) {
        _elapsed += dt;
        // At this rate about maxParticles are alive at once: 100 with life 2 means 50 per second.
        // A tick of 0.016 s adds 0.8, and the fraction carries over to later ticks.
        _emitCredit += dt * static_cast<float>(_settings.maxParticles) / _settings.life;
        while (_emitCredit >= 1 && static_cast<int>(_particles.size()) < _settings.maxParticles) {
            emit();
            _emitCredit -= 1;
        }
        // While the system is full the credit would pile up and burst out once places came free,
        // so at most one particle is saved.
        _emitCredit = std::min(_emitCredit, 1.0f);
        if (_settings.duration >= 0 && _elapsed >= _settings.duration)
            _active = false;
    }
    // Emission must have ended and the last particle gone, so the tail of the effect is not cut
    // off.
    if (!_active && _particles.empty() && _autoRemove && getParent()) {
        // Stay alive to the end of the tick: the scheduler is still inside this call.
        retain();
        autorelease();
        removeFromParent();
    }
}

}  // namespace engine
