#pragma once

#include <engine/Geometry.h>
#include <engine/Node.h>
#include <engine/Widget.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DataModel/DAO/CharaEntity.h"

namespace engine {
class ActionTimeline;
class ParticleSystem;
class Sprite;
}  // namespace engine
class GameObject;
class Item;

// The character standing in the room. It idles, answers a tap with a line and a voice, and tends
// the items the player taps: it leaves, reappears at the item as the character's gimmick pair
// (one scene file behind the item, one in front), repeats the gimmick and removes the item. Taps
// on further items queue up and are worked off faster, one repetition each but the last.
//
// Its position is the top centre of the drawn body: the room anchors it at its top-left corner,
// and its content size is the drawn body's.
class MainCharacter : public engine::Node {
public:
    enum kAnimation : int {
        kAnimationCharaTap = 0,
        kAnimationWait = 1,
        kAnimationIn01 = 2,
        kAnimationIn02 = 3,
        kAnimationOut01 = 4,
        kAnimationOut02 = 5,
        kAnimationTouch = 6,
        kAnimationCharaAction = 7,
        kAnimationCharaAd = 8,
    };
    static constexpr const char* kBodyFile = "chara_sd_01_00.csb";
    static constexpr const char* kBalloonFile = "_chara_comment.csb";
    static constexpr float kScale = 0.35f;
    static constexpr int kActionTagGimmick = 1;
    static constexpr int kActionTagBody = 2;

    ENGINE_CREATE_FUNC(MainCharacter)

    virtual engine::Sprite* getImage() const { return image; }
    virtual void setImage(engine::Sprite* sprite) { image = sprite; }
    virtual engine::ParticleSystem* getParticle() const { return particle; }
    virtual void setParticle(engine::ParticleSystem* system) { particle = system; }
    virtual engine::Node* getSpeechNode() const { return speechNode; }
    virtual void setSpeechNode(engine::Node* node) { speechNode = node; }
    virtual engine::Text* getSpeechTextNode() const { return speechTextNode; }
    virtual void setSpeechTextNode(engine::Text* text) { speechTextNode = text; }

    // Builds the body, the gimmick pair and the balloon; the character must already be in the room,
    // which receives the front gimmick.
    void initialize(const CharaEntity& chara);
    // One body animation at a time; every one but the idle loop returns to it at its end.
    void playAnimation(kAnimation animation, std::function<void()> callback, bool loop);

    void onTouchChara(engine::Ref* sender, engine::Widget::TouchEventType type);
    // A tapped item joins the tending queue; the first one sends the character on its way.
    void onTouchGimmick(GameObject* item);
    void startGimmickAction(GameObject* item);
    void doRepeatGimmickAction(int total, int done, std::function<void()> finish);
    // Gives every queued item back, untended.
    void stopGimmickAction();

    // A random tap line with its voice, unless a line is shown.
    void showCharaTweetBalloon();
    // Lines longer than 8 characters are narrowed to the width of 8.
    void showCharaTweetBalloon(const std::string& text);
    void hideCharaTweetBalloon();
    bool isBalloonShown() const { return balloonShown; }

    // The body and a band of 250 units below it, where new items are not placed.
    engine::Rect getRect() const;
    void updateZOrder();
    // Double speed during a fever.
    float getActionTimeSpeed() const;
    void setTouchEnabled(bool enabled);
    engine::Node* getCsb() const { return body; }
    engine::ActionTimeline* getAction() const;
    void playDustInAnimation(bool, int64_t) {}

    size_t getTendingCount() const { return queue.size(); }

private:
    void setGimmicksVisible(bool visible);
    // Takes the first queued item off the queue, then removes it from the room.
    void removeFirstItem();
    void finishListener();
    bool isQueued(const Item* item) const;

    CharaEntity chara;
    engine::Node* body = nullptr;
    engine::Node* backGimmick = nullptr;
    engine::Node* frontGimmick = nullptr;  // in the room, beside the character
    engine::Node* balloon = nullptr;
    engine::Text* balloonText = nullptr;
    bool balloonShown = false;
    std::vector<engine::RefPtr<Item>> queue;
    engine::Widget* collision = nullptr;
    engine::Sprite* image = nullptr;
    engine::ParticleSystem* particle = nullptr;
    engine::Node* speechNode = nullptr;
    engine::Text* speechTextNode = nullptr;
};
