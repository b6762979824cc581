/*
 * Follows a room item through its whole life: it appears, idles or wanders, is touched, tended and
 * finally removed. Items are built from a master row by one helper, and their running animations
 * are found by action tag on the scene file's node, so a missing tag means that the animation has
 * stopped. Time moves only when a test advances it, which lets the tests separate what a call does
 * at once from what follows when an animation ends.
 */
#include <engine/ActionTimeline.h>
#include <engine/Widget.h>

#include <vector>

#include "Element/IconArrow.h"
#include "Element/Item.h"
#include "RoomItemFixture.h"

namespace {

// Covers x from 128 to 512 and y from 380 to 613.
const engine::Rect kArea(128, 380, 384, 233);

class ItemTest : public RoomItemFixture {
protected:
    // Creates an item with the fixed id 7 and tag 1000, which the removal test expects back in its
    // callbacks. The result is null when the scene file can't be loaded, so callers assert on it
    // first.
    Item* place(
        int itemId, engine::Vec2 position = {320, 450}, Item::AreaCallback area = [] { return kArea; }) {
        Item* item = Item::create(itemRow(itemId), "garbage_1", position, nullptr, scene, std::move(area), 7);
        if (item) {
            item->setTag(1000);
            scene->addChild(item, item->getLocalZOrder());
        }
        return item;
    }
    // Gives null both when no action has the tag and when the action found is not a timeline.
    static engine::ActionTimeline* timelineOf(const Item* item, int tag) {
        return dynamic_cast<engine::ActionTimeline*>(item->getCsb()->getActionByTag(tag));
    }
};

TEST_F(ItemTest, LowerItemsDrawOverHigherOnes) {
    struct Case {
        float y;
        // The order is 1136 minus y: 1136 - 100 = 1036 and 1136 - 900 = 236, so an item lower on
        // the screen is drawn in front.
        int zOrder;
    };
    for (const Case& c : {Case{100, 1036}, Case{900, 236}, Case{450, 686}}) {
        SCOPED_TRACE(c.y);
        Item* item = place(kPlain, {300, c.y});
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getLocalZOrder(), c.zOrder);
        EXPECT_EQ(Item::getZOrderForY(c.y), c.zOrder);
    }
}

TEST_F(ItemTest, ShowsTheRowsSceneFileSmallThenIdles) {
    Item* item = place(kPlain);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getName(), "garbage_1");
    EXPECT_EQ(item->getCsb()->getName(), "item_01.csb");
    EXPECT_FLOAT_EQ(item->getCsb()->getScale(), 0.35f);
    EXPECT_EQ(item->getPos(), engine::Vec2(320, 450));
    engine::ActionTimeline* show = timelineOf(item, Item::kActionTagShow);
    ASSERT_NE(show, nullptr);
    // The speed may differ from item to item, so a band around 0.5 is checked instead of one
    // value.
    EXPECT_GE(show->getTimeSpeed(), 0.45f);
    EXPECT_LE(show->getTimeSpeed(), 0.55f);
    const auto in = show->getAnimationInfo("in");
    EXPECT_EQ(show->getEndFrame(), in.endIndex);
    advance(2.0);  // "in" is 20 frames at about half speed
    const auto wait = show->getAnimationInfo("wait");
    EXPECT_TRUE(show->isPlaying());
    // The same timeline object goes on from "in" to "wait", so the pointer fetched before the
    // advance still serves here.
    EXPECT_EQ(show->getStartFrame(), wait.startIndex);
    EXPECT_EQ(show->getEndFrame(), wait.endIndex);
    EXPECT_EQ(item->getCsb()->getActionByTag(Item::kActionTagWander), nullptr);  // not movable
}

TEST_F(ItemTest, MovableItemsWanderInsideTheAreaFacingWhereTheyGo) {
    for (bool fever : {false, true}) {
        SCOPED_TRACE(fever);
        game().isFever = fever;
        Item* item = place(kMovable, {200, 400});
        ASSERT_NE(item, nullptr);
        engine::Node* csb = item->getCsb();
        engine::Vec2 last = csb->getPosition();
        float lastFacing = csb->getRotationSkewY();
        int movesRight = 0, movesLeft = 0;
        // One minute in single frames, long enough for several moves, so that both directions come
        // up and each step is checked against the area.
        for (int i = 0; i < 60 * 60; ++i) {
            advance(1.0 / 60);
            const engine::Vec2 now = csb->getPosition();
            EXPECT_TRUE(kArea.containsPoint(now)) << now.x << ", " << now.y;
            // A tick that ends one move and turns for the next still shows the last step of the old one.
            if (csb->getRotationSkewY() == lastFacing) {
                if (now.x > last.x) {
                    ++movesRight;
                    // A skew of 180 faces right and 0 faces left. Steps without a change in x say
                    // nothing about facing and are not counted.
                    EXPECT_EQ(lastFacing, 180);
                } else if (now.x < last.x) {
                    ++movesLeft;
                    EXPECT_EQ(lastFacing, 0);
                }
            }
            last = now;
            lastFacing = csb->getRotationSkewY();
        }
        EXPECT_GT(movesRight, 0);
        EXPECT_GT(movesLeft, 0);
        // Its depth follows it.
        item->stopRandomMove();
        // The depth is compared one frame after the stop, when it has caught up with the last
        // position.
        tick();
        EXPECT_EQ(item->getLocalZOrder(), Item::getZOrderForY(csb->getPositionY()));
        const engine::Vec2 stopped = csb->getPosition();
        advance(5.0);
        EXPECT_EQ(csb->getPosition(), stopped);
        // Clears the item away before the fever round places its own.
        item->removeFromParent();
    }
}

TEST_F(ItemTest, ATouchCountsOnceUntilTheItemIsReleased) {
    Item* item = place(kMovable);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getTouchArea(), nullptr);
    tap(item->getTouchArea());
    tap(item->getTouchArea());
    EXPECT_TRUE(item->isTouched());
    // The second tap is ignored while the item is still marked as touched, so the sound plays
    // once.
    EXPECT_EQ(effectsPlayed(Item::kTouchSE), 1);
    // The touch also ends the wandering, so the item stays where it was tapped.
    EXPECT_EQ(item->getCsb()->getActionByTag(Item::kActionTagWander), nullptr);
    // Cancelling clears the touched mark, which lets the next tap count and play the sound a
    // second time.
    item->cancelGimmickAction();
    tap(item->getTouchArea());
    EXPECT_EQ(effectsPlayed(Item::kTouchSE), 2);
}

TEST_F(ItemTest, ASceneFileWithoutATouchAreaLeavesTheItemUntouchable) {
    Item* item = place(kNoCollision);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getTouchArea(), nullptr);
    EXPECT_TRUE(logged("Classes/Element/Item.cpp function:bindTouchArea line:"));
    // The missing area is logged when the item is created, and creation still succeeds.
    tapAt(item->getCsb()->getWorldPosition());
    EXPECT_FALSE(item->isTouched());
}

TEST_F(ItemTest, AMissingSceneFileGivesNoItem) {
    ItemEntity row = itemRow(kPlain);
    row.image = "no_such_item.csb";
    // The scene file fails to load, so create returns null instead of an empty item.
    EXPECT_EQ(Item::create(row, "garbage_1", {320, 450}, nullptr, scene, nullptr, 0), nullptr);
}

TEST_F(ItemTest, TendingPlaysInThenMotionAndStopsTheIdleLoop) {
    Item* item = place(kPlain);
    ASSERT_NE(item, nullptr);
    std::vector<std::string> steps;
    item->doGimmickInAction([&] { steps.push_back("in_01"); });
    advance(1.0);
    EXPECT_EQ(steps, std::vector<std::string>{"in_01"});
    item->doGimmickAction(false, [&] { steps.push_back("motion"); });
    // Starting the motion takes the show timeline off the node, so the idle loop can't run against
    // the tending animation.
    EXPECT_EQ(timelineOf(item, Item::kActionTagShow), nullptr);
    ASSERT_NE(timelineOf(item, Item::kActionTagGimmick), nullptr);
    advance(1.0);
    EXPECT_EQ(steps, (std::vector<std::string>{"in_01", "motion"}));
    // The flag asks for a loop: the motion still runs after two seconds, whereas with false it
    // reported its end within one.
    item->doGimmickAction(true, nullptr);
    advance(2.0);
    ASSERT_NE(timelineOf(item, Item::kActionTagGimmick), nullptr);
    item->removeItem();
    // removeItem has to end the looping motion, which would not stop by itself.
    EXPECT_EQ(timelineOf(item, Item::kActionTagGimmick), nullptr);
}

TEST_F(ItemTest, TheSwipeHintPointsAtTheItemAtItsOwnSize) {
    Item* item = place(kPlain);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getIconArrow(), nullptr);
    item->showSwipeIcon();
    IconArrow* arrow = item->getIconArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getParent(), item->getCsb());
    // The arrow hangs under a node scaled to 0.35, so its own scale must be 1 / 0.35, about 2.86,
    // to appear at full size.
    EXPECT_FLOAT_EQ(arrow->getScale() * item->getCsb()->getScale(), 1.0f);
    ASSERT_EQ(arrow->getChildrenCount(), 1u);
    EXPECT_TRUE(arrow->getChildren()[0]->isVisible());
}

TEST_F(ItemTest, RemovalReportsAtOnceAndFinishesAfterOut) {
    struct Case {
        float x;
        bool callbacks;
        // The halves meet at x = 320: 319 still counts as left, 320 as right.
        bool leftHalf;
    };
    for (const Case& c : {Case{100, true, true}, Case{500, true, false}, Case{319, true, true},
                          Case{320, true, false}, Case{100, false, true}}) {
        SCOPED_TRACE(c.x);
        Item* item = place(kPlain, {c.x, 450});
        ASSERT_NE(item, nullptr);
        std::vector<std::string> events;
        if (c.callbacks) {
            // Runs inside removeItem, before any frame passes, and hands back the row, tag and id
            // given at creation.
            item->setRemovedCallback([&](const ItemEntity& row, int tag, int rId, bool leftHalf) {
                EXPECT_EQ(row.itemId, kPlain);
                EXPECT_EQ(tag, 1000);
                EXPECT_EQ(rId, 7);
                EXPECT_EQ(leftHalf, c.leftHalf);
                events.push_back("removed");
            });
            item->setRemoveFinishedCallback([&](int tag) {
                EXPECT_EQ(tag, 1000);
                // The item is already hidden when the finish is reported.
                EXPECT_FALSE(item->isVisible());
                events.push_back("finished");
            });
        }
        item->removeItem();
        // Only "removed" has been reported so far, and the item stays visible because "out" has
        // yet to play.
        EXPECT_EQ(events, c.callbacks ? std::vector<std::string>{"removed"} : std::vector<std::string>{});
        EXPECT_TRUE(item->isVisible());
        advance(1.0);  // "out" is 30 frames
        EXPECT_EQ(events, c.callbacks ? (std::vector<std::string>{"removed", "finished"})
                                      : std::vector<std::string>{});
        // Without callbacks the item still plays "out" and hides, so both callbacks are optional.
        EXPECT_FALSE(item->isVisible());
        item->removeFromParent();
    }
}

}  // namespace
