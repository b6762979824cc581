/*
 * Puts a sprite or a scene node under this node and moves, scales and animates it there. setPos
 * and setSpriteScale act on that child, so the object's own position and scale stay as they were.
 * Before a child is added, both do nothing and getPos returns a default vector.
 */
#include "Element/GameObject.h"

#include <engine/ActionTimeline.h>
#include <engine/CSLoader.h>
#include <engine/Log.h>
#include <engine/Sprite.h>

void GameObject::addSprite(const std::string& file, const engine::Vec2& position) {
    sprite = engine::Sprite::create(file);
    sprite->setPosition(position);
    addChild(sprite);
    kind = kKindSprite;
}

bool GameObject::addCsb(const std::string& file, const std::string& name, const engine::Vec2& position) {
    engine::Node* node = engine::CSLoader::createNode(file);
    // On failure the earlier child and kind stay as they were.
    if (!node)
        return false;
    csb = node;
    csb->setName(name);
    csb->setPosition(position);
    addChild(csb);
    kind = kKindCsb;
    return true;
}

engine::Node* GameObject::shown() const {
    if (sprite)
        return sprite;
    return csb;
}

engine::Vec2 GameObject::getPos() const {
    if (kind == kKindSprite)
        return sprite->getPosition();
    return csb ? csb->getPosition() : engine::Vec2();
}

void GameObject::setPos(float x, float y) {
    if (engine::Node* node = shown())
        node->setPosition(x, y);
}

void GameObject::setSpriteScale(float scale) {
    if (engine::Node* node = shown())
        node->setScale(scale);
}

engine::ActionTimeline* GameObject::playAnimation(const std::string& file, const std::string& childName,
                                                  bool loop, int startFrame, int endFrame) {
    engine::Node* child = getChildByName(childName);
    engine::ActionTimeline* timeline = child ? engine::CSLoader::createTimeline(file) : nullptr;
    if (!timeline) {
        engine::logError("GameObject::playAnimation: no timeline %s on %s", file.c_str(), childName.c_str());
        return nullptr;
    }
    child->runAction(timeline);
    // A range of 10 to 30 plays just those frames; 0 to 30 fails the test, so the end frame is
    // ignored and the timeline plays from 0.
    if (0 < startFrame && startFrame < endFrame) {
        timeline->gotoFrameAndPlay(startFrame, endFrame, loop);
    } else {
        timeline->gotoFrameAndPlay(0, loop);
    }
    return timeline;
}
