/*
 * Checks what removing an item earns and what it changes in the game's state, and then the label
 * that shows the points. The points come from the item's rarity, the gauge span and the fever
 * rate. Granting them also moves the player's care counts, the item's appearance count and the
 * list of listeners waiting for a card. The label test moves time forward by hand to see the label
 * leave the scene.
 */
#include <engine/ActionTimeline.h>
#include <engine/Widget.h>

#include "Data/ItemReward.h"
#include "Element/PointLabel.h"
#include "RoomItemFixture.h"

namespace {

class ItemRewardTest : public RoomItemFixture {
protected:
    // The second character: a gauge span of 3000 - 1000 points.
    void playSecondCharacter() {
        PlayerDAO::getInstance()->updateData("charaId", "2");
        // init follows the DAO write so that the game starts with character 2. The span check
        // stops this helper if that did not happen.
        ASSERT_TRUE(game().init());
        ASSERT_EQ(game().getUnlockCountsInGrade(), 2000);
    }
};

TEST_F(ItemRewardTest, PointsByKindAndFever) {
    struct Case {
        const char* rarity;
        int64_t baseCarePoint;
        bool fever;
        int64_t points;
    };
    // With a span of 2000, a listener's 5 gives 5% or 100 points and 3 gives 60. A fever doubles
    // the result: 100 becomes 200, and an ordinary item's 7 becomes 14.
    const Case cases[] = {
        {"E", 5, false, 100},  // a listener's points are a percentage of the gauge span
        {"E", 5, true, 200},   // times the fever rate
        {"ER", 3, false, 60},  // any rarity with an E is a listener
        {"N", 10, false, 10},  // an ordinary item earns its own points
        {"N", 10, true, 20},  {"R", 7, true, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rarity) + (c.fever ? " in a fever" : ""));
        ItemEntity item;
        item.rarity = c.rarity;
        item.baseCarePoint = c.baseCarePoint;
        EXPECT_EQ(ItemReward::pointsOf(item, 2000, c.fever, 2.0f), c.points);
    }
}

TEST_F(ItemRewardTest, ARemovalBooksPointsCountsAndHistory) {
    playSecondCharacter();
    struct Case {
        int itemId;
        bool fever;
        int64_t points;
        int careCountBefore;
        int careCount;   // wrapping at the stage's 5, unchanged in a fever
        size_t pending;  // listeners waiting for their card: only a first collection joins
    };
    game().pendingListenerItems.clear();
    // The cases share the pending list, so their order matters. The listener joins it in the
    // second case, and the third collects the same one again, so the size stays 1.
    for (const Case& c : {Case{kPlain, false, 10, 3, 4, 0}, Case{kListener, false, 100, 4, 0, 1},
                          Case{kListener, true, 200, 4, 4, 1}}) {
        SCOPED_TRACE(c.itemId);
        PlayerEntity player = game().getPlayerInfo();
        // Points and counts are set anew for each case, so the sums below don't depend on the case
        // before.
        player.carePoint = 50;
        player.totalCarePoint = 1050;
        player.careCount = c.careCountBefore;
        player.totalCareCount = 8;
        game().setPlayerInfo(player);
        game().isFever = c.fever;
        // Appearance counts carry over between cases, hence a comparison with the value before.
        const int removedBefore = game().getListenerAppearanceCount(c.itemId);

        EXPECT_EQ(ItemReward::grant(itemRow(c.itemId)), c.points);
        const PlayerEntity& after = game().getPlayerInfo();
        EXPECT_EQ(after.carePoint, 50 + c.points);
        EXPECT_EQ(after.totalCarePoint, 1050 + c.points);
        EXPECT_EQ(after.careCount, c.careCount);
        // The total rises from 8 to 9 in a fever too, unlike careCount.
        EXPECT_EQ(after.totalCareCount, 9);
        EXPECT_EQ(game().getListenerAppearanceCount(c.itemId), removedBefore + 1);
        // Stops the test on a wrong size, because front() below is undefined on an empty list.
        ASSERT_EQ(game().pendingListenerItems.size(), c.pending);
    }
    EXPECT_EQ(game().pendingListenerItems.front().itemId, kListener);
}

TEST_F(ItemRewardTest, ThePointsLabelRisesFromTheItemAndGoes) {
    engine::Node* label = PointLabel::create(100, {200, 450});
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    EXPECT_EQ(label->getPosition(), engine::Vec2(200, 450));
    EXPECT_EQ(label->getChildByName<engine::Text*>("Text_PT")->getString(), "+100pt");
    advance(0.5);
    // The animation is still running after half a second. By the full second it has ended and the
    // label has removed itself.
    EXPECT_EQ(label->getParent(), scene);
    advance(0.5);  // "in_01" is 50 frames
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
