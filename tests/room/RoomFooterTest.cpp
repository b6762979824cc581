/*
 * Checks how the room footer turns a talk count, a countdown in seconds, tutorial mode and fever
 * mode into button state, opacity, text and visibility. The fixture builds the footer over the
 * nodes of main_fudda.csb, and the tests press its talk button and count the callbacks in
 * challenges. The last test attaches an offer popup and reads the count and the countdown back
 * from it.
 */
#include <engine/Widget.h>

#include <string>

#include "Element/PopupChallengeSparvoChance.h"
#include "Element/RoomFooter.h"
#include "RoomElementFixture.h"

namespace {

class RoomFooterTest : public RoomElementFixture {
protected:
    void SetUp() override {
        RoomElementFixture::SetUp();
        holder = showFile("main_fudda.csb");
        footer = RoomFooter::create();
        stage()->addChild(footer);
        // The footer and the loaded nodes are separate children of the stage, tied together here;
        // the fever test therefore looks at holder for visibility, not at footer.
        footer->initialize(holder);
        footer->setOnPressedButtonChallengeSparvoChance([this] { ++challenges; });
    }
    engine::Button* talkButton() const { return footer->getButtonTalk(); }
    void pressTalk() {
        tap(talkButton());
        waitOutTapGuard();
    }

    engine::Node* holder = nullptr;
    RoomFooter* footer = nullptr;
    int challenges = 0;
};

TEST_F(RoomFooterTest, TheTalkButtonWorksExactlyWhileChancesAreLeft) {
    struct Case {
        int count;
        bool enabled;
        int opacity;
    };
    // The order switches the button off and on again on one footer. A count of -1 disables it like
    // 0 but is still shown as -1.
    for (const Case& c :
         {Case{3, true, 255}, Case{0, false, 127}, Case{1, true, 255}, Case{-1, false, 127}}) {
        SCOPED_TRACE(c.count);
        footer->setTalkCount(c.count);
        EXPECT_EQ(talkButton()->isEnabled(), c.enabled);
        EXPECT_EQ(talkButton()->getOpacity(), c.opacity);
        EXPECT_EQ(footer->getTextTalkCount()->getString(), std::to_string(c.count));
        // The counter runs on through the cases, so each one compares with its own start.
        const int before = challenges;
        pressTalk();
        EXPECT_EQ(challenges, before + (c.enabled ? 1 : 0));
    }
}

TEST_F(RoomFooterTest, TheCountdownShowsUnwrappedHoursMinutesAndSeconds) {
    struct Case {
        long seconds;
        const char* text;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5; 360000 is 100 hours, which must not wrap at 24.
    for (const Case& c : {Case{3725, "1:02:05"}, Case{0, "0:00:00"}, Case{360000, "100:00:00"},
                          Case{59, "0:00:59"}, Case{3600, "1:00:00"}, Case{86399, "23:59:59"}}) {
        footer->setCountDown(c.seconds);
        EXPECT_EQ(footer->getTextTalkRemain()->getString(), c.text) << c.seconds;
    }
}

TEST_F(RoomFooterTest, TutorialModeFixesTheButtonWhateverCountArrives) {
    // The argument is the fixed enabled state, not a switch for the mode. The opacity still
    // follows the count.
    footer->setTutorialMode(false);
    footer->setTalkCount(3);
    EXPECT_FALSE(talkButton()->isEnabled());
    EXPECT_EQ(talkButton()->getOpacity(), 255);

    footer->setTutorialMode(true);
    footer->setTalkCount(0);
    EXPECT_TRUE(talkButton()->isEnabled());
    EXPECT_EQ(talkButton()->getOpacity(), 127);
    pressTalk();
    EXPECT_EQ(challenges, 1);
}

TEST_F(RoomFooterTest, AFeverHidesTheWholeFooter) {
    footer->setTalkCount(3);
    footer->setFeverMode(true);
    EXPECT_FALSE(holder->isVisible());
    // The count of 3 would allow this press, so only the hidden holder can stop it.
    pressTalk();
    EXPECT_EQ(challenges, 0);
    footer->setFeverMode(false);
    EXPECT_TRUE(holder->isVisible());
    pressTalk();
    EXPECT_EQ(challenges, 1);
}

TEST_F(RoomFooterTest, TheQuizOfferMirrorsTheCountAndTheCountdown) {
    PopupChallengeSparvoChance* offer = PopupChallengeSparvoChance::create();
    stage()->addChild(offer);
    footer->setPopupChallengeSparvoChance(offer);
    footer->setTalkCount(2);
    footer->setCountDown(3725);
    auto text = [offer](const char* name) {
        return dynamic_cast<engine::Text*>(offer->getCsb()->getChildByName("comment")->getChildByName(name))
            ->getString();
    };
    EXPECT_EQ(text("Text_02"), "2");
    EXPECT_EQ(text("Text_03"), "全回復まで 1:02:05");
}

}  // namespace
