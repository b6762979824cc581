/*
 * Tests the gauge that draws a percentage as a bar in main_header.csb, with three marks that flash
 * when the bar reaches them. setGaugeValue, as called here, moves the bar at once, initView sets
 * the starting value and updateView tweens to a new one, so tests of the last have to step time.
 * The results are read from the header's nodes and their running actions. The closing tests cover
 * the header's flash during a fever and the story texts.
 */
#include <engine/Action.h>
#include <engine/Ref.h>
#include <engine/Widget.h>

#include <array>

#include "Element/RoomPointGauge.h"
#include "RoomElementFixture.h"

namespace {

// In the order of the marks at 33, 66 and 100 percent; flashing() reports them by the same index.
constexpr const char* kSeparators[] = {"FileNode_2", "FileNode_2_0", "FileNode_2_1"};

class RoomPointGaugeTest : public RoomElementFixture {
protected:
    void SetUp() override {
        RoomElementFixture::SetUp();
        header = showFile("main_header.csb");
        gauge = RoomPointGauge::create(header);
    }
    engine::Node* child(const char* name) const { return header->getChildByName(name); }
    float barWidth() const { return child("meter_BlueLine")->getContentSize().width; }
    // Which marks flash now; earlier flashes are forgotten.
    std::array<bool, 3> flashing() const {
        std::array<bool, 3> result{};
        for (size_t i = 0; i < result.size(); ++i)
            result[i] = child(kSeparators[i])->getNumberOfRunningActions() > 0;
        return result;
    }
    // flashing() only looks at running actions, so a flash from a preparing step would still count
    // until it is stopped here.
    void forgetFlashes() const {
        for (const char* separator : kSeparators)
            child(separator)->stopAllActions();
    }

    engine::Node* header = nullptr;
    // The fixture does not add the gauge to the stage, so this reference keeps it alive; header is
    // held by the stage.
    engine::RefPtr<RoomPointGauge> gauge;
};

TEST_F(RoomPointGaugeTest, TheMarksSitAtAThirdAndTwoThirdsOfTheBarAsTheHeaderDrawsIt) {
    const float x = child("meter_BlueLine")->getPositionX();
    // The marks use whole percents of the full width of 502, not exact thirds: 33 gives 165.66 and
    // 66 gives 331.32.
    EXPECT_FLOAT_EQ(child("FileNode_2")->getPositionX(), x + 502.0f * 33 / 100);
    EXPECT_FLOAT_EQ(child("FileNode_2_0")->getPositionX(), x + 502.0f * 66 / 100);
    EXPECT_FALSE(child("kirakira03")->isVisible());
}

TEST_F(RoomPointGaugeTest, TheBarWidthFollowsTheValueWithinItsClamps) {
    struct Case {
        float percent, width;
    };
    const float height = child("meter_BlueLine")->getContentSize().height;
    // The points lie on width = 22 + 4.8 * percent, so 50 gives 22 + 240 = 262. Values outside 0
    // to 100 are clamped first: -10 draws like 0 and 150 like 100.
    for (const Case& c : {Case{-10, 22}, Case{0, 22}, Case{50, 262}, Case{100, 502}, Case{150, 502}}) {
        SCOPED_TRACE(c.percent);
        gauge->setGaugeValue(c.percent, false);
        EXPECT_FLOAT_EQ(barWidth(), c.width);
        EXPECT_EQ(child("meter_BlueLine_2")->getContentSize(), child("meter_BlueLine")->getContentSize());
        EXPECT_FLOAT_EQ(child("meter_BlueLine")->getContentSize().height, height);
        // This node rides on the right end of the bar.
        EXPECT_FLOAT_EQ(child("kirakira03")->getPositionX(),
                        child("meter_BlueLine")->getPositionX() + c.width);
    }
}

TEST_F(RoomPointGaugeTest, TheMarksFlashWhenTheDrawnValueCrossesThem) {
    struct Case {
        float from, to;
        std::array<bool, 3> flashed;
    };
    // A mark is crossed when from is below it and to is on or above it, so 0 to 33 counts and 33
    // to 65 does not. Crossing one also flashes the marks below it: 65 to 100 passes only the
    // third but flashes all three. Falling values flash nothing.
    const Case cases[] = {
        {0, 32.9f, {false, false, false}}, {0, 33, {true, false, false}},   {32, 66, {true, true, false}},
        {65, 100, {true, true, true}},     {0, 150, {true, true, true}},    {100, 150, {false, false, false}},
        {50, 40, {false, false, false}},   {33, 65, {false, false, false}}, {70, 20, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        gauge->setGaugeValue(c.from, false);
        // The jump to from can flash marks itself, as 65 to 70 does ahead of the last case.
        forgetFlashes();
        gauge->setGaugeValue(c.to, false);
        EXPECT_EQ(flashing(), c.flashed);
    }
}

TEST_F(RoomPointGaugeTest, AGainTweensForSevenTenthsOfASecondAndFlashesOnceTheBarPassesTheMark) {
    gauge->initView(40);
    EXPECT_FLOAT_EQ(gauge->getShownValue(), 40);
    advance(1.0);
    forgetFlashes();
    gauge->updateView(70);
    bool flashedBeforeTheMark = false;
    // The check returns before looking at the marks once the value is 66 or more, so only frames
    // drawn below the mark can set the flag.
    ASSERT_TRUE(runUntil([&] {
        if (gauge->getShownValue() >= 66)
            return true;
        flashedBeforeTheMark |= flashing()[1];
        return false;
    }));
    EXPECT_FALSE(flashedBeforeTheMark);
    // The first mark flashes too, although the gain started at 40, beyond it.
    EXPECT_EQ(flashing(), (std::array<bool, 3>{true, true, false}));
    advance(0.5);
    EXPECT_FLOAT_EQ(gauge->getShownValue(), 70);
    EXPECT_EQ(header->getActionByTag(RoomPointGauge::kTagGaugeTween), nullptr);
}

TEST_F(RoomPointGaugeTest, ASecondGainRestartsTheTweenFromTheValueDrawnSoFar) {
    gauge->initView(0);
    gauge->updateView(100);
    // Half of the tween's 0.7 seconds. The value is only required to lie strictly between the
    // ends, so the test does not depend on the curve of the tween.
    advance(0.35);
    const float drawn = gauge->getShownValue();
    ASSERT_GT(drawn, 0);
    ASSERT_LT(drawn, 100);
    gauge->updateView(drawn + 10);
    tick();
    // One tick after the restart the bar must still be near the drawn value, neither back at 0 nor
    // on its way to 100.
    EXPECT_NEAR(gauge->getShownValue(), drawn, 0.5);
    advance(0.6);
    // A tween that had only used up the remaining 0.35 seconds would have arrived by now; being
    // short of the target shows that the full time started again.
    EXPECT_LT(gauge->getShownValue(), drawn + 10);
    advance(0.2);
    EXPECT_FLOAT_EQ(gauge->getShownValue(), drawn + 10);
}

TEST_F(RoomPointGaugeTest, TheHeaderFlashesOnGainsOnlyDuringAFever) {
    gauge->initView(10);
    gauge->updateView(20);
    EXPECT_EQ(header->getActionByTag(RoomPointGauge::kTagHeaderFlash), nullptr);

    game().isFever = true;
    gauge->setFeverMode(true);
    EXPECT_TRUE(child("kirakira03")->isVisible());
    gauge->updateView(30);
    // Held, so that the fade back cannot be allocated where the finished flash was.
    const engine::RefPtr<engine::Action> flash(header->getActionByTag(RoomPointGauge::kTagHeaderFlash));
    ASSERT_NE(flash.get(), nullptr);
    // The fade back runs under the same tag, so the change shows as a different action there. An
    // empty tag would end the wait as well, which is why the next check asks for an action.
    ASSERT_TRUE(
        runUntil([&] { return header->getActionByTag(RoomPointGauge::kTagHeaderFlash) != flash.get(); }));
    EXPECT_NE(header->getActionByTag(RoomPointGauge::kTagHeaderFlash), nullptr);  // the fade back
    advance(1.0);
    EXPECT_EQ(header->getActionByTag(RoomPointGauge::kTagHeaderFlash), nullptr);
    gauge->setFeverMode(false);
    EXPECT_FALSE(child("kirakira03")->isVisible());
}

TEST_F(RoomPointGaugeTest, TheTextsShowTheStoryPartOnDisplay) {
    ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableStory, {{{"storyId", "3"},
                                                             {"charaId", "1"},
                                                             {"stageId", "3"},
                                                             {"part", "1"},
                                                             {"story_num_text", "第1話"},
                                                             {"title", "はじまり"}},
                                                            {{"storyId", "6"},
                                                             {"charaId", "1"},
                                                             {"stageId", "3"},
                                                             {"part", "2"},
                                                             {"story_num_text", "第2話"},
                                                             {"title", "リクエスト"}}}));
    // The two rows differ in part but share character and stage, so the player's part 2 selects
    // storyId 6. The columns are set before initGame starts the game on them.
    setPlayerColumn("charaId", "1");
    setPlayerColumn("part", "2");
    initGame();
    gauge->initView(50);
    EXPECT_EQ(dynamic_cast<engine::Text*>(child("Text_story_NO"))->getString(), "第2話");
    EXPECT_EQ(dynamic_cast<engine::Text*>(child("Text_title"))->getString(), "リクエスト");
}

}  // namespace
