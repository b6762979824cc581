/*
 * Draws a percentage as the width of a bar in the scene's header and adds the effects around it.
 * Both the direct and the animated path end in setGaugeValue(percent), which resizes the bar and
 * compares the new value with shownValue to find marks just crossed. Actions run on the header
 * node, because the gauge itself is not in the scene graph. Tags let a new tween or flash stop the
 * one before it.
 */
#include "Element/RoomPointGauge.h"

#include <engine/ActionTimeline.h>
#include <engine/CSLoader.h>

#include <algorithm>

#include "Data/GameData.h"
#include "Data/StoryData.h"
#include "Element/CallFuncTo.h"
#include "Utils/Util.h"

namespace {

constexpr const char* kHeaderFile = "main_header.csb";
constexpr const char* kSeparatorFile = "main_bame_meter.csb";
// The order runs from left to right: doGaugeSeparatorEmission() flashes the first entries, and
// index 0 is the mark at 33 %.
constexpr const char* kSeparators[] = {"FileNode_2", "FileNode_2_0", "FileNode_2_1"};
constexpr float kTweenSeconds = 0.7f;
// The bar is 22 units at 0 % and 502 at 100 %.
constexpr float kBarMinWidth = 22;
constexpr float kBarSpan = 480;

}  // namespace

RoomPointGauge* RoomPointGauge::create(engine::Node* holder) {
    auto* gauge = engine::createAutoreleased<RoomPointGauge>();
    if (gauge)
        gauge->initialize(holder);
    return gauge;
}

void RoomPointGauge::initialize(engine::Node* header) {
    holder = header;
    // Without a header the node pointers stay null, and the drawing and effect methods check for
    // that.
    if (!holder)
        return;
    setGauge(holder->getChildByName("meter_BlueLine"));
    setGaugeEmission(holder->getChildByName("meter_BlueLine_2"));
    setGradeName(holder->getChildByName<engine::Text*>("Text_title"));
    setLevel(holder->getChildByName<engine::Text*>("Text_story_NO"));
    particle = holder->getChildByName("kirakira03");
    hideParticle();
    initGaugeSeparatorPosition();
}

// Reads the bar's width as the layout gives it, so this must run before setGaugeValue() resizes
// the bar; otherwise the marks would land at fractions of the drawn part. The third mark keeps its
// place from the layout.
void RoomPointGauge::initGaugeSeparatorPosition() {
    if (!gauge)
        return;
    const float x = gauge->getPositionX();
    const float width = gauge->getContentSize().width;
    if (engine::Node* third = holder->getChildByName(kSeparators[0]))
        third->setPositionX(x + width * 33 / 100);
    if (engine::Node* twoThirds = holder->getChildByName(kSeparators[1]))
        twoThirds->setPositionX(x + width * 66 / 100);
}

void RoomPointGauge::initView(float percent) {
    setGaugeValue(percent, false);
    const PlayerEntity& player = GameData::getInstance()->getPlayerInfo();
    StoryData* stories = StoryData::getInstance();
    // The part to display is asked for separately and may differ from the player's stored part, so
    // number and title are both read for the displayed one.
    const int shownPart = stories->getDisplayPartNum(player.charaId, player.stageId, player.part);
    StoryEntity story;
    stories->getStoryData(player.charaId, player.stageId, shownPart, story);
    if (gradeName)
        gradeName->setString(story.title);
    if (level)
        level->setString(story.story_num_text);
}

void RoomPointGauge::updateView(float percent) {
    setGaugeValue(percent, true);
    if (GameData::getInstance()->isFever)
        flashGauge();
}

void RoomPointGauge::setGaugeValue(float percent) {
    const float value = std::clamp(percent, 0.0f, 100.0f);
    // 50 % gives 50 * 480 / 100 + 22 = 262 units.
    const float width = value * kBarSpan / 100 + kBarMinWidth;
    if (gauge) {
        const engine::Size size(width, gauge->getContentSize().height);
        gauge->setContentSize(size);
        if (gaugeEmission)
            gaugeEmission->setContentSize(size);
        // Keeps the particle at the bar's right end, which moves with the width.
        if (particle)
            particle->setPositionX(gauge->getPositionX() + width);
    }
    // The highest mark is tested first and the count includes the lower ones: a jump from 20 to 70
    // flashes two marks in one call. A falling value flashes none. shownValue must be updated
    // after these tests, as they need the previous value.
    if (shownValue < 100 && value >= 100)
        doGaugeSeparatorEmission(3);
    else if (shownValue < 66 && value >= 66)
        doGaugeSeparatorEmission(2);
    else if (shownValue < 33 && value >= 33)
        doGaugeSeparatorEmission(1);
    shownValue = value;
}

void RoomPointGauge::setGaugeValue(float percent, bool animate) {
    if (!holder)
        return;
    // Stopped for a direct draw too, or a tween still running would overwrite the new value on its
    // next step.
    holder->stopActionByTag(kTagGaugeTween);
    if (!animate) {
        setGaugeValue(percent);
        return;
    }
    // Starting from the drawn value avoids a jump when a tween is interrupted. From 40 to 70, t =
    // 0.5 draws 55. The target is not clamped here but at each draw, so a target above 100 fills
    // the bar before the tween ends.
    const float from = shownValue;
    // The tween keeps the gauge alive: its owner may let go while the tween runs.
    auto* tween =
        CallFuncTo::create(kTweenSeconds, [self = engine::RefPtr<RoomPointGauge>(this), from, percent](
                                              float t) { self->setGaugeValue(from + (percent - from) * t); });
    engine::Action* eased = engine::EaseSineInOut::create(tween);
    eased->setTag(kTagGaugeTween);
    holder->runAction(eased);
}

void RoomPointGauge::doGaugeSeparatorEmission(int count) {
    if (!holder)
        return;
    // The limit of 3 keeps the index inside kSeparators; a count of zero or less does nothing.
    // Each mark gets a timeline of its own.
    for (int i = 0; i < std::min(count, 3); ++i) {
        engine::Node* separator = holder->getChildByName(kSeparators[i]);
        if (!separator)
            continue;
        if (engine::ActionTimeline* flash = engine::CSLoader::createTimeline(kSeparatorFile)) {
            flash->play("02", false);
            separator->runAction(flash);
        }
    }
}

void RoomPointGauge::flashGauge() {
    if (!holder)
        return;
    // A gain during an earlier flash restarts it. The fade started at the end carries the same
    // tag, so this stops either phase.
    holder->stopActionByTag(kTagHeaderFlash);
    engine::ActionTimeline* flash = BKUtils::Util::doAction(
        kHeaderFile, "in_01", holder,
        [header = engine::RefPtr<engine::Node>(holder)] {
            if (engine::ActionTimeline* fade =
                    BKUtils::Util::doAction(kHeaderFile, "out_01", header.get(), nullptr, false)) {
                fade->setTag(kTagHeaderFlash);
            }
        },
        false);
    if (flash)
        flash->setTag(kTagHeaderFlash);
}

void RoomPointGauge::setFeverMode(bool on) {
    if (on)
        showParticle();
    else
        hideParticle();
}

void RoomPointGauge::showParticle() {
    if (particle)
        particle->setVisible(true);
}

void RoomPointGauge::hideParticle() {
    if (particle)
        particle->setVisible(false);
}
