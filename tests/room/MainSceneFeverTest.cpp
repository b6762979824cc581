#include "MainSceneFixture.h"

namespace {

class MainSceneFeverTest : public MainSceneFixture {
protected:
    std::string music() const { return engine::AudioEngine::getInstance()->getRecord().music; }
    bool visible(const char* name) const {
        // A node that doesn't exist counts as not visible, so the hidden checks also pass for
        // buttons this room lacks.
        engine::Node* node = room()->getRoomCsb()->getChildByName(name);
        return node && node->isVisible();
    }
    // Searches the room's children for a label with this exact text, because the label is added
    // while the scene runs and the test has no pointer to it.
    bool pointLabelShown(const std::string& label) const {
        for (engine::Node* child : room()->getRoomCsb()->getChildren()) {
            auto* text = dynamic_cast<engine::Text*>(child->getChildByName("Text_PT"));
            if (text && text->getString() == label)
                return true;
        }
        return false;
    }
};

TEST_F(MainSceneFeverTest, ARequestedFeverRainsItemsUntilItsTimeIsOver) {
    game().feverRequested = 1;
    MainScene* scene = enterRoom();
    EXPECT_EQ(host.countCalls("showImobileNative"), 0);
    EXPECT_FALSE(game().isFever);
    advance(1.0);
    ASSERT_TRUE(game().isFever);
    EXPECT_EQ(game().feverRequested, 0);
    EXPECT_EQ(music(), MainScene::kFeverMusic);
    for (const char* name : {"btn_bard", "btn_album", "btn_camera", "btn_camera_02", "csb_fudda"})
        EXPECT_FALSE(visible(name)) << name;
    EXPECT_TRUE(visible("kirakira04"));
    EXPECT_EQ(scene->getItemAddRect().getMinY(), 200);

    // The banner plays, then the normal item clock stops and the rain begins.
    ASSERT_TRUE(runUntil([&] { return game().getPlayerInfo().nextAddItemTime == 0; }, 60 * 5));
    EXPECT_EQ(host.countCalls("showImobileNative"), 0);
    advance(3.5);
    EXPECT_EQ(items().getMainSceneItemNum(), 3);
    for (const MainSceneItemDTO& entry : items().getMainSceneItemList())
        EXPECT_TRUE(scene->getItemAddRect().containsPoint(engine::Vec2(entry.x, entry.y)));
    advance(10);
    EXPECT_EQ(items().getMainSceneItemNum(), 10);  // the room's limit stops the rain
    EXPECT_EQ(itemNodes().size(), 10u);

    // A talk used, a video left and the day's share still to take: their buttons come back too,
    // and the end of the fever may show its interstitial.
    changePlayer([](PlayerEntity& p) {
        p.talkCount = 1;
        p.talkRecoverAt = now() + 1800;
        p.lastAdDisplayedAt = now() - 1000;
    });
    game().firstInterstitialChance = false;
    const int interstitials = shownFullScreens();
    ASSERT_TRUE(runUntil([&] { return !game().isFever; }, 60 * 20));
    EXPECT_EQ(music(), MainScene::kRoomMusic);
    EXPECT_GT(game().getPlayerInfo().nextAddItemTime, 0);
    EXPECT_EQ(scene->getItemAddRect().getMinY(), 380);
    for (const char* name : {"btn_album", "btn_camera", "btn_camera_02", "btn_bard", "csb_fudda"})
        EXPECT_TRUE(visible(name)) << name;
    EXPECT_FALSE(visible("kirakira04"));
    EXPECT_GE(host.countCalls("showImobileNative"), 1);
    EXPECT_EQ(shownFullScreens(), interstitials + 1);
}

TEST_F(MainSceneFeverTest, LeavingDuringAFeverEndsItAndTheNextRoomStartsWithout) {
    game().feverRequested = 1;
    enterRoom();
    advance(1.0);
    ASSERT_TRUE(game().isFever);
    director()->replaceScene(engine::Scene::create(), 0);
    // The scene is replaced on the next frame, and leaving the old one is what ends the fever.
    tick();
    EXPECT_FALSE(game().isFever);
    MainScene* scene = enterRoom();
    advance(2.0);
    EXPECT_FALSE(game().isFever);
    EXPECT_GT(game().getPlayerInfo().nextAddItemTime, 0);
    EXPECT_EQ(scene->getItemAddRect().getMinY(), 380);
}

// A listener is worth a share of the gauge's span: 5 % of character 2's 2000 points; a fever
// doubles it and leaves the care count alone.
TEST_F(MainSceneFeverTest, AListenerEarnsItsShareOfTheGaugeTwiceOverInAFever) {
    setPlayerColumn("charaId", "2");
    setPlayerColumn("carePoint", "0");
    setPlayerColumn("totalCarePoint", "40");
    loadGame();
    MainScene* scene = enterRoom();
    struct Case {
        bool fever;
        int64_t points;
        const char* label;
        int careCount;
    };
    for (const Case& c : {Case{false, 100, "+100pt", 1}, Case{true, 200, "+200pt", 1}}) {
        SCOPED_TRACE(c.label);
        game().isFever = c.fever;
        const PlayerEntity before = game().getPlayerInfo();
        addWaitingItem(kListener);
        scene->deployAllItem(true);
        Item* listener = itemNodes().back();
        const int tag = listener->getTag();
        tap(listener->getTouchArea());
        EXPECT_TRUE(runUntil([&] { return pointLabelShown(c.label); }, 60 * 30));
        ASSERT_TRUE(runUntil([&] { return !items().hasMainSceneItem(tag); }, 60 * 30));
        const PlayerEntity after = game().getPlayerInfo();
        EXPECT_EQ(after.carePoint - before.carePoint, c.points);
        EXPECT_EQ(after.totalCarePoint - before.totalCarePoint, c.points);
        EXPECT_EQ(after.careCount, c.careCount);
        EXPECT_EQ(after.totalCareCount, before.totalCareCount + 1);
        // The event quiz offer opens; closing it leaves the room as it was, once the first
        // collection's card is closed too.
        ASSERT_TRUE(scene->getPopupChallengeEvent()->isShown());
        scene->getPopupChallengeEvent()->hide();
        advance(1.1);
        scene->closePopupListener();
        advance(1.0);
    }
}

}  // namespace
