/*
 * Finds the first untouched item with a touch area whose centre is not covered by a room button,
 * and taps it through the director. Sending the touch that way lets the engine's own dispatch
 * decide what receives it, which is why covered items must be skipped.
 */
#include "RoomItemTap.h"

#include <engine/Director.h>
#include <engine/Widget.h>

#include "Element/Item.h"
#include "Scene/MainScene.h"

namespace {

// A missing or hidden button covers nothing. The rectangle is compared by two opposite corners in
// world space, edges included, which holds for buttons that are not rotated or mirrored.
bool underRoomButton(const MainScene& room, const engine::Vec2& point) {
    for (const char* name : {"btn_album", "btn_camera"}) {
        const engine::Node* button = room.getRoomCsb()->getChildByName(name);
        if (!button || !button->isVisible())
            continue;
        const engine::Size& size = button->getContentSize();
        const engine::Vec2 low = button->convertToWorldSpace(engine::Vec2());
        const engine::Vec2 high = button->convertToWorldSpace(engine::Vec2(size.width, size.height));
        if (point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y)
            return true;
    }
    return false;
}

}  // namespace

bool RoomItemTap::tapFreeItem(MainScene& room) {
    for (engine::Node* child : room.getRoomCsb()->getChildren()) {
        auto* item = dynamic_cast<Item*>(child);
        if (!item || item->isTouched() || !item->getTouchArea())
            continue;
        const engine::Vec2 centre = item->getTouchArea()->convertToWorldSpace(
            engine::Vec2(item->getTouchArea()->getContentSize().width / 2,
                         item->getTouchArea()->getContentSize().height / 2));
        if (underRoomButton(room, centre))
            continue;
        auto* director = engine::Director::getInstance();
        // Both phases use finger 0 and the same point, so the touch does not move.
        director->handleTouch(engine::TouchPhase::Began, 0, centre);
        director->handleTouch(engine::TouchPhase::Ended, 0, centre);
        return true;
    }
    return false;
}
