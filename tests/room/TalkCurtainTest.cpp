/*
 * Tests the white sheet that hides the swap of one scene for another. whiteIn takes the sheet's
 * opacity from 0 to 255 and whiteOut brings it down to 0, both calling back at the end. The swap
 * runs inside the first callback, which also puts a second curtain on the new scene and starts
 * uncovering it.
 */
#include <string>
#include <vector>

#include "Element/Talk/TalkCurtain.h"
#include "RoomElementFixture.h"

namespace {

class TalkCurtainTest : public RoomElementFixture {
protected:
    TalkCurtain* curtainOn(engine::Scene* holder) {
        TalkCurtain* curtain = TalkCurtain::create(TalkCurtain::kCurtainWhite);
        holder->addChild(curtain);
        return curtain;
    }
    // Relies on the sheet being the curtain's first child.
    static engine::Node* sheetOf(TalkCurtain* curtain) { return curtain->getChildren().front(); }
};

TEST_F(TalkCurtainTest, CoversTheOldSceneSwapsAndUncoversTheNewOne) {
    std::vector<std::string> order;
    TalkCurtain* cover = curtainOn(stage());
    EXPECT_EQ(cover->getCsbName(), "scene_change.csb");
    EXPECT_FALSE(sheetOf(cover)->isVisible());

    // The callbacks write to these locals by reference, so the test has to wait for the last one
    // before it returns.
    engine::Scene* next = nullptr;
    TalkCurtain* uncover = nullptr;
    cover->whiteIn([&] {
        order.push_back("covered");
        EXPECT_EQ(sheetOf(cover)->getOpacity(), 255);
        next = engine::Scene::create();
        director()->replaceScene(next, 0);
        uncover = curtainOn(next);
        order.push_back("swapped");
        uncover->whiteOut([&] {
            order.push_back("uncovered");
            EXPECT_EQ(sheetOf(uncover)->getOpacity(), 0);
        });
    });
    EXPECT_TRUE(sheetOf(cover)->isVisible());
    EXPECT_EQ(sheetOf(cover)->getOpacity(), 0);
    ASSERT_TRUE(runUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"covered", "swapped", "uncovered"}));
    EXPECT_EQ(director()->getRunningScene(), next);
    // It stays on its last frame until its owner removes it.
    advance(1.0);
    EXPECT_TRUE(sheetOf(uncover)->isVisible());
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(TalkCurtainTest, ANewAnimationCancelsTheOneUnderWay) {
    TalkCurtain* curtain = curtainOn(stage());
    int outs = 0, ins = 0;
    curtain->whiteOut([&] { ++outs; });
    tick();
    curtain->whiteIn([&] { ++ins; });
    advance(2.0);
    // The cancelled animation must not report its end, even well after its time.
    EXPECT_EQ(outs, 0);
    EXPECT_EQ(ins, 1);
    EXPECT_EQ(sheetOf(curtain)->getOpacity(), 255);
}

}  // namespace
