/*
 * Follows room items from a waiting entry to a placed node and out of the room again. The item
 * list and the nodes are two records of the same thing, joined by the tag: deployAllItem() gives a
 * waiting entry its tag, place and node, and a finished removal takes away both. The tests
 * therefore change one side and compare it with the other, also across a reload, a stay in the
 * background and a scene change.
 */
#include "MainSceneFixture.h"

namespace {

class MainSceneItemsTest : public MainSceneFixture {};

// A room whose character covers the whole screen, so that no draw finds a free place.
class CoveredRoom : public MainScene {
public:
    ENGINE_CREATE_FUNC(CoveredRoom)
    bool init() override {
        if (!MainScene::init())
            return false;
        // Set after the base class's init(), so that nothing done there can replace it. The
        // rectangle contains the whole normal item area, x from 128 to 512 and y from 380 to 613,
        // so each draw lands on the character.
        charaRect = engine::Rect(0, 0, 640, 1133);
        return true;
    }
};

TEST_F(MainSceneItemsTest, NewItemsLieInTheItemAreaOutsideTheCharacterAndDrawLowerOnesInFront) {
    MainScene* scene = enterRoom();
    for (bool fever : {false, true}) {
        SCOPED_TRACE(fever ? "fever" : "normal");
        scene->setItemAddRect(fever);
        const engine::Rect area = scene->getItemAddRect();
        // A fever moves the area down by 180 and keeps its size: y runs from 200 to 433 instead of
        // 380 to 613.
        EXPECT_EQ(area, engine::Rect(128, fever ? 200 : 380, 384, 233));
        // List and nodes are emptied separately, so the second round meets just its own 40 items.
        // itemNodes() returns a vector of its own, so removing children does not upset the loop.
        items().clearMainSceneItemList();
        for (engine::Node* node : itemNodes())
            node->removeFromParent();
        // Forty is well above the ten at which the item clock stops. Entries added by hand are not
        // held to that limit, and the many draws make a misplaced one more likely to show.
        for (int i = 0; i < 40; ++i)
            addWaitingItem(kCharaItem);
        scene->deployAllItem(true);
        ASSERT_EQ(items().getMainSceneItemList().size(), 40u);
        for (const MainSceneItemDTO& entry : items().getMainSceneItemList()) {
            const engine::Vec2 place(entry.x, entry.y);
            EXPECT_TRUE(area.containsPoint(place)) << entry.x << ", " << entry.y;
            EXPECT_FALSE(scene->getCharaRect().containsPoint(place)) << entry.x << ", " << entry.y;
            // The lower an item lies, the higher its order: y 400 gives 736 and y 500 gives 636,
            // so the one at 400 is drawn in front.
            EXPECT_EQ(entry.ZOrder, static_cast<int>(1136 - entry.y));
            auto* node = dynamic_cast<Item*>(scene->getRoomCsb()->getChildByTag(entry.tag));
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->getLocalZOrder(), entry.ZOrder);
        }
    }
    EXPECT_TRUE(logged("_itemAddRectX: 128.000000, 512.000000"));
}

TEST_F(MainSceneItemsTest, ACharacterCoveringTheAreaStopsTheDrawsAtAHundred) {
    // The covered room is added to a plain scene because the director takes scenes. room() still
    // finds it, as CoveredRoom is a MainScene.
    director()->replaceScene(
        [] {
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(CoveredRoom::create());
            return scene;
        }(),
        0);
    tick();
    // Cleared after the room is entered, so the count below holds the draws of this one
    // deployment.
    clearLog();
    addWaitingItem(kCharaItem);
    room()->deployAllItem(true);
    ASSERT_EQ(items().getMainSceneItemNum(), 1);
    // Each draw logs one line, so the number of lines is the number of draws. When they run out
    // the item is still placed, inside the area but on the character, so its entry is not lost.
    EXPECT_EQ(countLogged("_itemAddRectX"), MainScene::kMaxPlacementDraws);
    EXPECT_EQ(countLogged("no place outside the character after 100 draws"), 1);
    const MainSceneItemDTO entry = items().getMainSceneItemList()[0];
    EXPECT_TRUE(room()->getItemAddRect().containsPoint(engine::Vec2(entry.x, entry.y)));
}

TEST_F(MainSceneItemsTest, SavedItemsComeBackInPlaceAsTheCurrentCharactersItem) {
    // Item 999 is gone from the master data and -1 is a spawn whose choice failed: neither shows, nor
    // keeps its entry.
    setPlayerColumn(
        "mainSceneItems",
        R"([{"tag":"1004","itemId":"1","x":"200.000000","y":"400.000000","ZOrder":"736"},)"
        R"({"tag":"1001","type":"0","rId":"0","itemId":"101","x":"450.000000","y":"420.000000","ZOrder":"716"},)"
        R"({"tag":"1002","itemId":"999","x":"300.000000","y":"500.000000","ZOrder":"636"},)"
        R"({"tag":"-1","itemId":"999"},{"tag":"-1","itemId":"-1"}])");
    setPlayerColumn("charaId", "2");
    loadGame();
    MainScene* scene = enterRoom();
    auto* own = dynamic_cast<Item*>(scene->getRoomCsb()->getChildByTag(1004));
    ASSERT_NE(own, nullptr);
    // The entry was saved with item 1, which is character 1's. With character 2 playing it returns
    // as item 2, at the same place and with the same tag.
    EXPECT_EQ(own->getItemEntity().itemId, 2);
    EXPECT_EQ(own->getPos(), engine::Vec2(200, 400));
    EXPECT_EQ(own->getLocalZOrder(), 736);
    auto* listener = dynamic_cast<Item*>(scene->getRoomCsb()->getChildByTag(1001));
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->getItemEntity().itemId, kListener);
    EXPECT_EQ(scene->getRoomCsb()->getChildByTag(1002), nullptr);
    EXPECT_EQ(itemNodes().size(), 2u);
    EXPECT_EQ(countLogged("item 999 is not in the master data; its place 1002 is dropped"), 1);
    const auto saved = items().getMainSceneItemList();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].tag, 1004);
    EXPECT_EQ(saved[1].tag, 1001);
    // The search starts at 1000 and takes the first tag not in the list; 1001 and 1004 are in use,
    // 1000 is not.
    EXPECT_EQ(scene->getUnUseItemTag(), 1000);
    // rfind with position 0 gives 0 exactly when the name starts with the prefix.
    EXPECT_EQ(itemNodes()[0]->getName().rfind("garbage_", 0), 0u);
}

// A special item (a type other than 0; a listener's row, which no character swaps away) is hidden
// during a fever, never counted against the room's limit, and tended it earns nothing and keeps
// its entry.
TEST_F(MainSceneItemsTest, SpecialItemsHideInAFeverEarnNothingAndStayListed) {
    ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableItem, {{{"itemId", "1"},
                                                            {"rarity", "N"},
                                                            {"baseCarePoint", "10"},
                                                            {"baseRate", "100"},
                                                            {"image", "item_01.csb"}},
                                                           {{"itemId", "301"},
                                                            {"type", "1"},
                                                            {"rarity", "E"},
                                                            {"baseCarePoint", "50"},
                                                            {"image", "listener_01.csb"}}}));
    setPlayerColumn(
        "mainSceneItems",
        R"([{"tag":"1005","type":"1","rId":"0","itemId":"301","x":"300","y":"450","ZOrder":"686"}])");
    loadGame();
    MainScene* scene = enterRoom();
    // Held by a RefPtr so the node can still be asked about its visibility after the long wait,
    // whatever the room does with it.
    const engine::RefPtr<Item> special(dynamic_cast<Item*>(scene->getRoomCsb()->getChildByTag(1005)));
    ASSERT_TRUE(special);
    EXPECT_EQ(items().getMainSceneItemNum(), 0);

    game().feverRequested = 1;
    ASSERT_TRUE(runUntil([&] { return game().isFever; }, 90));
    EXPECT_FALSE(special->isVisible());
    ASSERT_TRUE(runUntil([&] { return !game().isFever; }, 60 * 60));
    EXPECT_TRUE(special->isVisible());

    const PlayerEntity before = game().getPlayerInfo();
    tap(special->getTouchArea());
    advance(10);
    EXPECT_EQ(game().getPlayerInfo().carePoint, before.carePoint);
    EXPECT_EQ(game().getPlayerInfo().totalCareCount, before.totalCareCount);
    EXPECT_FALSE(scene->getPopupChallengeEvent()->isShown());
    EXPECT_TRUE(items().hasMainSceneItem(1005));
}

TEST_F(MainSceneItemsTest, WithEveryTagTakenTheRoomSaysSoAndUses1100) {
    MainScene* scene = enterRoom();
    // Fills 1000 to 1099 with entries that have no nodes, which shows that the search goes by the
    // list. 1100 is the answer when the range is used up.
    for (int tag = 1000; tag < 1100; ++tag)
        items().addMainSceneItem({tag, 1, 0, kListener, 200, 400, 736});
    clearLog();
    EXPECT_EQ(scene->getUnUseItemTag(), 1100);
    EXPECT_TRUE(logged("Scene/MainScene.cpp function:getUnUseItemTag line:1058"));
}

TEST_F(MainSceneItemsTest, ReturningAfterHoursPilesItemsUpToTheRoomsLimit) {
    enterRoom();
    ASSERT_EQ(itemNodes().size(), 0u);
    goBackground();
    // The clock moves between the two calls, so the game finds the two hours on its return and not
    // frame by frame.
    engine::Clock::getInstance().advanceVirtual(2 * 3600);
    goForeground();
    ASSERT_TRUE(runUntil([&] { return itemNodes().size() == 10; }, 600));
    EXPECT_EQ(items().getMainSceneItemNum(), 10);
    // A tag of -1 marks an entry still waiting for a place; after the return none may be left.
    for (const MainSceneItemDTO& entry : items().getMainSceneItemList())
        EXPECT_NE(entry.tag, -1);
    advance(60);
    EXPECT_EQ(itemNodes().size(), 10u);
}

TEST_F(MainSceneItemsTest, ATendedItemLeavesTheRoomAndLeavingKeepsTheItemThatTookItsTag) {
    MainScene* scene = enterRoom();
    addWaitingItem(kCharaItem);
    scene->deployAllItem(true);
    ASSERT_EQ(itemNodes().size(), 1u);
    Item* first = itemNodes()[0];
    EXPECT_EQ(first->getTag(), 1000);
    // Tending the item frees tag 1000, and the next item takes it. If leaving the room removed the
    // first item's tag once more, it would delete the new entry.
    ASSERT_TRUE(tend(first));
    EXPECT_TRUE(itemNodes().empty());

    addWaitingItem(kCharaItem);
    scene->deployAllItem(true);
    ASSERT_EQ(items().getMainSceneItemList().at(0).tag, 1000);
    director()->replaceScene(engine::Scene::create(), 0);
    tick();
    EXPECT_EQ(items().getMainSceneItemNum(), 1);
}

TEST_F(MainSceneItemsTest, AnItemLeftDuringItsRemovalIsGoneOnTheNextEntry) {
    MainScene* scene = enterRoom();
    addWaitingItem(kCharaItem);
    scene->deployAllItem(true);
    Item* item = itemNodes().at(0);
    // The removal is started directly and the scene is replaced before a frame is played, so the
    // entry has to go even though the removal had no time to run out.
    scene->onRemoveNormalItem(item->getItemEntity(), item->getTag(), 0, true);
    director()->replaceScene(engine::Scene::create(), 0);
    tick();
    EXPECT_EQ(items().getMainSceneItemNum(), 0);
}

}  // namespace
