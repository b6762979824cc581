#pragma once

#include <engine/Node.h>

// Holds a scene's whole layout in a logical space 640 units wide; its height is the screen's
// height in those units.
class BaseNode : public engine::Node {
public:
    ENGINE_CREATE_FUNC(BaseNode)
    bool init() override;

    const engine::Rect& getRect() const { return rect; }
    engine::Vec2 getPosTopLeft() const { return {rect.getMinX(), rect.getMaxY()}; }
    engine::Vec2 getPosMid() const { return {rect.getMidX(), rect.getMidY()}; }
    engine::Vec2 getPosBottomMid() const { return {rect.getMidX(), rect.getMinY()}; }

private:
    engine::Rect rect;
};
