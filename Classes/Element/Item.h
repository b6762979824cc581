#pragma once

#include <engine/Widget.h>

#include <functional>
#include <string>

#include "DataModel/DAO/ItemEntity.h"
#include "Element/GameObject.h"

class IconArrow;
class MainCharacter;

// One item lying in the room: the item row's scene file, shown, wandering when movable, touched
// once to hand it to the character, tended and removed. The room sets the callbacks.
class Item : public GameObject {
public:
    using AreaCallback = std::function<engine::Rect()>;
    using RemovedCallback = std::function<void(const ItemEntity& item, int tag, int rId, bool leftHalf)>;
    using RemoveFinishedCallback = std::function<void(int tag)>;

    static constexpr const char* kTouchSE = "bbbf3658713612d22ccf3074f52ad3790ef1c105.txt";
    static constexpr float kCsbScale = 0.35f;
    // Action tags on the scene file's node.
    static constexpr int kActionTagShow = 0;
    static constexpr int kActionTagWander = 1;
    static constexpr int kActionTagGimmick = 2;

    // The parent is not kept: the room adds the item to its own node. Null when the item's scene
    // file cannot be loaded.
    static Item* create(const ItemEntity& item, const std::string& name, const engine::Vec2& position,
                        MainCharacter* character, engine::Node* parent, AreaCallback area, int rId);
    // Lower items draw over higher ones.
    static int getZOrderForY(float y) { return static_cast<int>(1133 - y + 3); }

    virtual float getSpeedRatio() const { return speedRatio; }
    virtual void setSpeedRatio(float ratio) { speedRatio = ratio; }
    virtual IconArrow* getIconArrow() const { return iconArrow; }
    virtual void setIconArrow(IconArrow* arrow) { iconArrow = arrow; }
    // Null when the scene file has no "//collision" widget: such an item cannot be touched.
    virtual engine::Widget* getTouchArea() const { return touchArea; }
    virtual void setTouchArea(engine::Widget* area) { touchArea = area; }

    void setAreaCallback(AreaCallback callback) { areaCallback = std::move(callback); }
    void setRemovedCallback(RemovedCallback callback) { removedCallback = std::move(callback); }
    void setRemoveFinishedCallback(RemoveFinishedCallback callback) {
        removeFinishedCallback = std::move(callback);
    }

    const ItemEntity& getItemEntity() const { return itemEntity; }
    int getRouteId() const { return rId; }
    bool isTouched() const { return touched; }

    // "in" once, then "wait" looping, at a slightly random pace.
    void playShowAction();
    void doRandomMove();
    void stopRandomMove();
    void doGimmickInAction(std::function<void()> callback);
    void doGimmickAction(bool loop, std::function<void()> callback);
    // Releases the item: it can be touched again.
    void cancelGimmickAction() { touched = false; }
    // Plays "out", then hides the item and reports the end; reports the removal at once.
    void removeItem();
    // The tutorial's swipe hint: a pointing hand on the item, at its full size.
    void showSwipeIcon();
    void hideSwipeIcon() {}
    float getActionSpeedRate() const;

    void onTouchItem(engine::Ref* sender, engine::Widget::TouchEventType type);
    void update(float delta) override;

private:
    bool initItem(const ItemEntity& item, const std::string& name, const engine::Vec2& position,
                  MainCharacter* character, AreaCallback area, int rId);
    void bindTouchArea();

    ItemEntity itemEntity;
    int rId = 0;
    MainCharacter* character = nullptr;  // not owned
    float speedRatio = 0.5f;
    engine::Widget* touchArea = nullptr;  // in the scene file's tree
    IconArrow* iconArrow = nullptr;       // in the scene file's tree
    bool touched = false;
    float startX = 0;
    AreaCallback areaCallback;
    RemovedCallback removedCallback;
    RemoveFinishedCallback removeFinishedCallback;
};
