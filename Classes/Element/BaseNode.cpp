/*
 * Scales the layout to the window at a fixed width of 640 units, so a 750 by 1334 window gives a
 * height of about 1138.
 */
#include "Element/BaseNode.h"

#include <engine/Director.h>

bool BaseNode::init() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const double height =
        window.width > 0 ? static_cast<double>(window.height) / (window.width / 640.0) : 0.0;
    rect = engine::Rect(0, 0, 640, static_cast<float>(height));
    setContentSize(rect.size);
    setAnchorPoint(engine::Vec2(0, 0));
    setPosition(0, 0);
    return true;
}
