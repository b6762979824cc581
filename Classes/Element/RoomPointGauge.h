#pragma once

#include <engine/Node.h>
#include <engine/Widget.h>

#include "Element/ButtonKellAdapter.h"

// The header bar of the room and the talk scenes: the bar of the current character's care points,
// the three story marks at 33 %, 66 % and the end of the bar, which flash when the drawn value
// crosses them, a header flash on every gain during a fever, and the current story part's number
// and title.
//
// It works on the header node the scene already shows and is not itself part of the scene graph:
// its owner keeps a reference for as long as the scene lives.
class RoomPointGauge : public engine::Node, public ButtonKellAdapter<int> {
public:
    static constexpr int kTagGaugeTween = 123;
    static constexpr int kTagHeaderFlash = 124;

    static RoomPointGauge* create(engine::Node* holder);
    void initialize(engine::Node* holder);

    virtual engine::Node* getGauge() const { return gauge; }
    virtual void setGauge(engine::Node* node) { gauge = node; }
    virtual engine::Node* getGaugeEmission() const { return gaugeEmission; }
    virtual void setGaugeEmission(engine::Node* node) { gaugeEmission = node; }
    virtual engine::Text* getFanCount() const { return fanCount; }
    virtual void setFanCount(engine::Text* text) { fanCount = text; }
    virtual engine::Text* getGradeName() const { return gradeName; }
    virtual void setGradeName(engine::Text* text) { gradeName = text; }
    virtual engine::Text* getLevel() const { return level; }
    virtual void setLevel(engine::Text* text) { level = text; }
    virtual engine::Node* getTutorialFlash() const { return tutorialFlash; }
    virtual void setTutorialFlash(engine::Node* node) { tutorialFlash = node; }
    virtual engine::Button* getRankBtn() const { return rankBtn; }
    virtual void setRankBtn(engine::Button* button) { rankBtn = button; }

    // Draws the value at once and shows the current story part's number and title.
    void initView(float percent);
    // Tweens to the value; during a fever the header flashes too.
    void updateView(float percent);
    // Draws the value (clamped to 0..100) and flashes the marks the drawn value has just crossed.
    void setGaugeValue(float percent);
    // Animated: a 0.7 s eased tween from the value drawn so far, restarting any tween under way.
    void setGaugeValue(float percent, bool animate);
    void setFeverMode(bool on);
    void flashGauge();
    // Flashes the first `count` of the three marks.
    void doGaugeSeparatorEmission(int count);
    void initGaugeSeparatorPosition();
    void showParticle();
    void hideParticle();
    void showTutorialFlash() {}
    void hideTutorialFlash() {}

    float getShownValue() const { return shownValue; }

private:
    engine::Node* holder = nullptr;  // not owned
    engine::Node* gauge = nullptr;
    engine::Node* gaugeEmission = nullptr;
    engine::Text* fanCount = nullptr;
    engine::Text* gradeName = nullptr;
    engine::Text* level = nullptr;
    engine::Node* particle = nullptr;
    engine::Node* tutorialFlash = nullptr;
    engine::Button* rankBtn = nullptr;
    float shownValue = 0;
};
