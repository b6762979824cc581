#pragma once

#include <functional>
#include <string>

#include "DataModel/DAO/ItemEntity.h"
#include "Element/PopupChanceBase.h"

// The room's offer of an event item's quiz talk, showing the item's own scene file in place of
// the popup's picture. Each show runs its challenge callback at most once.
class PopupEventChance : public PopupChanceBase {
public:
    enum kButton : int { kButtonClose = 0, kButtonChallenge = 1 };
    // The item's scene file sits this far below the picture it replaces, times its scale.
    static constexpr float kHolderDrop = 350;

    bool init() override;

    void show(const ItemEntity& item, std::function<void()> close, std::function<void()> challenge);
    void show(const ItemEntity& item, std::function<void()> close);
    // Closes; at the end the item's scene file goes and the close callback runs once.
    void hide();
    void setTalkCount(int count);
    engine::Node* getImageHolder() const { return holder; }

    void onPressedButtonChallenge();

protected:
    // The invite text is the word-message text the offer starts with.
    PopupEventChance(std::string file, bool showsInvite)
        : PopupChanceBase(std::move(file)), showsInvite(showsInvite) {}

private:
    void placeHolder();

    bool showsInvite;
    engine::Node* holder = nullptr;  // in the scene file's tree
    std::function<void()> challengeCallback;
    std::function<void()> closeCallback;
};
