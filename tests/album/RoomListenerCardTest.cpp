/*
 * Puts a word row and one collected listener in place before the room is entered, then hands the
 * listener's entity to the scene and follows the card from its creation to the tap that closes it.
 */
#include "../room/MainSceneFixture.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "Element/AlbumPopupItem.h"

namespace {

// The room shows the card of a listener the player has collected, and takes it away again.
class RoomListenerCardTest : public MainSceneFixture {};

TEST_F(RoomListenerCardTest, TheCardComesOverTheRoomFilledFromTheAlbumAndGoesWhenClosed) {
    ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableWordItem, {{{"itemId", "101"}, {"name", "Taro"}}}));
    PlayerItemDAO::getInstance()->add(101);
    MainScene* scene = enterRoom();
    advance(1);
    // Counted after the room has settled, so the later comparison sees the one call the card adds,
    // whatever entering the room did.
    const int hides = host.countCalls("hideImobileNative");
    ItemEntity listener;
    game().getItemEntityById(kListener, listener);
    scene->showPopupListener(listener);
    advance(1);

    auto* card = dynamic_cast<AlbumPopupItem*>(scene->getPopupListener());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getParent(), scene->getBaseNode());
    EXPECT_EQ(card->getTag(), 5);
    EXPECT_EQ(card->getLocalZOrder(), MainScene::getZorder(MainScene::kZOrderItemPopup));
    EXPECT_EQ(card->getBoundingBox().getMidX(), scene->getBaseNode()->getPosMid().x);
    EXPECT_EQ(card->getDto().itemId, kListener);
    EXPECT_EQ(card->getPopupBase()->getChildByName<engine::Text*>("description_01")->getString(), "Taro");
    EXPECT_TRUE(card->getPopupBase()->getChildByName("balloon")->isVisible());  // past the tutorial
    EXPECT_EQ(host.countCalls("hideImobileNative"), hides + 1);

    tap(card->findChild("//btn_01"));
    // The scene's pointer is already null right after the tap. The node itself is looked up by its
    // tag only after more time has passed, so it may leave the tree a little later.
    EXPECT_EQ(scene->getPopupListener(), nullptr);
    advance(1);
    EXPECT_EQ(scene->getBaseNode()->getChildByTag(5), nullptr);
}

}  // namespace
