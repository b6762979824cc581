#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

// A minimal emitter read from a property-list particle file: it emits for "duration" seconds
// (-1 forever) at maxParticles / particleLifespan per second, each particle living
// particleLifespan (± particleLifespanVariance) seconds. It starts whenever it enters the stage,
// re-entry included. With auto-remove on, it leaves its parent once its duration is over and no
// particle is left.
class ParticleSystem : public Node {
public:
    struct Settings {
        float duration = 0;
        int maxParticles = 0;
        float life = 1;
        float lifeVariance = 0;
        float angle = 90;  // degrees, 0 is to the right
        float angleVariance = 0;
        float speed = 0;
        float speedVariance = 0;
        Vec2 gravity;
        Vec2 positionVariance;
        float startSize = 8;
        Color4B startColor{255, 255, 255, 255};
    };
    struct Particle {
        Vec2 position;  // in the emitter's space
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float size = 8;
        Color4B color;
    };

    static ParticleSystem* create();  // emits nothing; stands in for an unreadable file
    // Null (with a log line) when the file cannot be read.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithSettings(const Settings& settings);

    const Settings& getSettings() const { return _settings; }
    float getDuration() const { return _settings.duration; }
    void resetSystem();
    bool isActive() const { return _active; }
    size_t getParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& getParticles() const { return _particles; }
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemove = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }

    void onEnter() override;
    void update(float dt) override;

private:
    void emit();

    Settings _settings;
    std::vector<Particle> _particles;
    std::minstd_rand _random{20260101};
    float _elapsed = 0;
    float _emitCredit = 0;
    bool _active = false;
    bool _autoRemove = false;
};

}  // namespace engine
