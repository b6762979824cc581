#pragma once

#include <engine/Node.h>

#include <string>

namespace engine {
class ActionTimeline;
class Sprite;
}  // namespace engine

// A node that shows one sprite or one studio scene file, and plays that file's animations.
class GameObject : public engine::Node {
public:
    enum kKind : int { kKindNone = 0, kKindSprite = 1, kKindCsb = 2 };

    ENGINE_CREATE_FUNC(GameObject)

    virtual void updatePos(float, float) {}
    virtual void resetPos() {}

    void addSprite(const std::string& file, const engine::Vec2& position);
    // False (logged by the loader) when the file cannot be loaded.
    bool addCsb(const std::string& file, const std::string& name, const engine::Vec2& position);
    // Of the sprite for a sprite object, else of the scene file's node.
    engine::Vec2 getPos() const;
    void setPos(float x, float y);
    void setSpriteScale(float scale);
    engine::Node* getCsb() const { return csb; }
    engine::Sprite* getSprite() const { return sprite; }
    kKind getKind() const { return kind; }
    // Runs the file's timeline on the child of that name: frames start to end when
    // 0 < start < end, else from frame 0. Null when the file or the child is missing.
    engine::ActionTimeline* playAnimation(const std::string& file, const std::string& childName, bool loop,
                                          int startFrame, int endFrame);

private:
    // The child that exists, the sprite first.
    engine::Node* shown() const;

    engine::Sprite* sprite = nullptr;  // a child
    engine::Node* csb = nullptr;       // a child
    kKind kind = kKindNone;
};
