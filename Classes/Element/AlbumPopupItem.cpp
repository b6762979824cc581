/*
 * Shows one listener's card on top of the popup base. create() loads the scene and passes button
 * presses on to itemCallback together with the popup, and setDto() then writes the texts, swaps
 * the thumbnail and sets the rare mark.
 */
#include "Element/AlbumPopupItem.h"

#include <engine/Sprite.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Widget.h>

#include "Data/GameData.h"
#include "Utils/MasterUtil.h"
#include "Utils/StringUtil.h"

namespace {

// A null holder or a label the scene lacks is skipped silently.
void setText(engine::Node* holder, const char* name, const std::string& text) {
    if (auto* label = holder ? holder->getChildByName<engine::Text*>(name) : nullptr)
        label->setString(text);
}

}  // namespace

AlbumPopupItem* AlbumPopupItem::create() {
    auto* popup = new AlbumPopupItem();
    if (!popup->initUI(kCsbFile)) {
        // Not yet autoreleased, so it is deleted directly; callers must expect null.
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    // Reverses the base's setting: here the mask takes touches and keeps them from the nodes
    // below.
    if (auto* mask = popup->getCsbNode()->getChildByName<engine::Widget*>("mask")) {
        mask->setTouchEnabled(true);
        mask->setSwallowTouches(true);
    }
    // The popup owns this lambda, so it captures a plain pointer; a retained one would keep the
    // popup alive. itemCallback is looked up at each press and can be set after create().
    popup->buttonCallback = [popup](kBtn button) {
        if (popup->itemCallback)
            popup->itemCallback(popup, button);
    };
    return popup;
}

void AlbumPopupItem::showNew(std::function<void()> callback) {
    playAnimation("popup_new", std::move(callback));
}

void AlbumPopupItem::setDto(const AlbumItemDTO& record) {
    AlbumElementData::setDto(record);
    engine::Node* base = getPopupBase();
    using BKUtils::MasterUtil;
    const std::string points = BKUtils::StringUtil::commaFormat(record.baseCarePoint);
    setText(base, "description_01", record.name);
    // With points "120", type "E" shows "+120%" and the others "+120".
    setText(base, "description_02",
            MasterUtil::isSpecialType(record.rarity, "E") ? "+" + points + "%" : "+" + points);
    setText(base, "description_03",
            std::to_string(GameData::getInstance()->getListenerAppearanceCount(record.itemId)));
    setText(base, "description_04", record.description);
    setText(base, "description_05", record.grade);

    // The sheet's one frame is cut again from this listener's picture.
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The sheet file is the same for every listener, so the frames of the previous picture have to
    // leave the shared cache first.
    frames->removeSpriteFramesFromFile(kSheetFile);
    frames->addSpriteFramesWithFile(kSheetFile, kThumbFolder + record.thumbnail);
    if (auto* thumb = base ? base->getChildByName<engine::Sprite*>("thumb") : nullptr)
        thumb->setSpriteFrame(kThumbFrame);
    if (engine::Node* rare = base ? base->getChildByName("listener_rare") : nullptr)
        rare->setVisible(MasterUtil::isSpecialType(record.rarity, "R"));
}
