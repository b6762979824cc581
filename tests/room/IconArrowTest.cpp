/*
 * Checks the tapping-hand hint: it is created hidden, show starts its loop from the first frame,
 * and hide stops it. The tests read the arrow's first child, which carries the visibility and the
 * running loop.
 */
#include "Element/IconArrow.h"
#include "RoomElementFixture.h"

namespace {

class IconArrowTest : public RoomElementFixture {
protected:
    void SetUp() override {
        RoomElementFixture::SetUp();
        arrow = IconArrow::create();
        stage()->addChild(arrow);
        // create must already have built the hand, because front needs at least one child.
        hand = arrow->getChildren().front();
    }
    engine::Node* finger() const { return hand->getChildByName("hand"); }

    IconArrow* arrow = nullptr;
    engine::Node* hand = nullptr;
};

TEST_F(IconArrowTest, TakesTheHandsSizeAndStartsHidden) {
    EXPECT_EQ(arrow->getContentSize(), hand->getContentSize());
    EXPECT_GT(arrow->getContentSize().width, 0);
    EXPECT_FALSE(hand->isVisible());
}

TEST_F(IconArrowTest, ShowingAgainRestartsTheTapLoopFromItsFirstFrame) {
    arrow->show();
    const engine::Vec2 start = finger()->getPosition();
    advance(0.15);
    EXPECT_NE(finger()->getPosition(), start);
    arrow->show();
    EXPECT_EQ(finger()->getPosition(), start);
    // A count of one shows that the second show replaced the running loop instead of stacking
    // another on it.
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);
    advance(5.0);  // a loop never ends by itself
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(hand->isVisible());
}

TEST_F(IconArrowTest, HidingStopsTheLoop) {
    arrow->show();
    arrow->hide();
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}

}  // namespace
