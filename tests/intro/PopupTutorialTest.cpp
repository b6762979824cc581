/*
 * Drives the tutorial popup through its whole life: text set while hidden, entrance, page turns by
 * touch, closing animation and the close callback. The fixture puts a fresh popup into a running
 * stage for each test, and the tests read the page from its text node. Sounds are switched on, so
 * each accepted touch can be counted by its effect.
 */
#include <engine/Widget.h>

#include "../room/RoomElementFixture.h"
#include "Element/PopupTutorial.h"
#include "SoundSwitches.h"

namespace {

constexpr const char* kPushSound = "b70cfbfe74435d7cc12381ac1994e2bdd50a712f.txt";

class PopupTutorialTest : public RoomElementFixture {
protected:
    void SetUp() override {
        RoomElementFixture::SetUp();
        setSoundSwitches(true, true, true);
        popup = PopupTutorial::create();
        ASSERT_NE(popup, nullptr);
        stage()->addChild(popup);
    }
    engine::Text* text() const { return dynamic_cast<engine::Text*>(popup->findChild("//Text_01")); }
    // The first callback reports the end of the entrance, the second counts closings in closes, so
    // a repeated close would show as 2.
    void showUntilShown() {
        bool shown = false;
        popup->show([&] { shown = true; }, [this] { ++closes; });
        ASSERT_TRUE(runUntil([&] { return shown; }));
    }

    PopupTutorial* popup = nullptr;
    int closes = 0;
};

TEST_F(PopupTutorialTest, TwelveLinesArePagesOfFiveFiveAndTwoAndTheTouchAfterTheLastCloses) {
    std::string message;
    // The last line has no break of its own, yet the page shown ends in one, because the popup
    // ends every line it shows with a break.
    for (int i = 1; i <= 12; ++i)
        message += "line " + std::to_string(i) + (i < 12 ? "\n" : "");
    popup->setText(message);
    EXPECT_FALSE(popup->isVisible());
    showUntilShown();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(text()->getString(), "line 1\nline 2\nline 3\nline 4\nline 5\n");

    tap(popup->getTouchArea());
    EXPECT_EQ(text()->getString(), "line 6\nline 7\nline 8\nline 9\nline 10\n");
    tap(popup->getTouchArea());
    EXPECT_EQ(text()->getString(), "line 11\nline 12\n");
    EXPECT_TRUE(popup->getRemainingLines().empty());
    EXPECT_EQ(effectsPlayed(kPushSound), 2);

    tap(popup->getTouchArea());
    EXPECT_EQ(effectsPlayed(kPushSound), 3);
    EXPECT_FALSE(popup->getTouchArea()->isTouchEnabled());
    EXPECT_TRUE(popup->isVisible()) << "visible while its out animation plays";
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_FALSE(popup->isVisible());
    // The popup is already closed, so this touch must neither play the sound a fourth time nor run
    // the close callback again.
    tap(popup->getTouchArea());
    advance(1.0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(effectsPlayed(kPushSound), 3);
}

TEST_F(PopupTutorialTest, ABackslashNAndTheYenNBreakLinesToo) {
    // The literal holds a backslash and an n, then a yen sign and an n, then a real line break:
    // three breaks, four lines, which fit one page of five.
    popup->setText("one\\ntwo¥nthree\nfour");
    EXPECT_EQ(text()->getString(), "one\ntwo\nthree\nfour\n");
    EXPECT_TRUE(popup->getRemainingLines().empty());
}

TEST_F(PopupTutorialTest, TheGimmickStandsInPlaceOfThePictureAndTheTouchAreaLiesOverThePage) {
    engine::Node* panel = popup->findChild("//Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getChildByName("IMG"), nullptr);
    ASSERT_EQ(panel->getChildrenCount(), 1u);
    engine::Node* gimmick = panel->getChildren().front();
    // The picture of the scene file sits at (170, 390) at 0.55.
    EXPECT_FLOAT_EQ(gimmick->getScale(), 0.55f);
    EXPECT_FLOAT_EQ(gimmick->getPositionX(), 170.0f);
    // The gimmick is lowered by 350 of its own units at its scale: 390 - 192.5 = 197.5.
    EXPECT_FLOAT_EQ(gimmick->getPositionY(), 390.0f - 0.55f * 350.0f);
    EXPECT_EQ(gimmick->getNumberOfRunningActions(), 1u) << "its wait animation loops";
    advance(5.0);
    EXPECT_EQ(gimmick->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(popup->getTouchArea()->getGlobalZOrder(), 10.0f);
}

}  // namespace
