/*
 * Drives the listener card popup on a plain scene: the texts, rare mark and picture it takes from
 * an item row, the button presses it passes to its owner, its balloon, and a picture name that is
 * refused. The set-up loads the game data before it creates the popup, and each test then works on
 * that one popup. What is checked is mostly read from the named nodes of the layout.
 */
#include <engine/Scene.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrame.h>
#include <engine/Texture2D.h>
#include <engine/Widget.h>

#include "AlbumFixture.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "Element/AlbumPopupItem.h"

namespace {

class AlbumPopupItemTest : public AlbumFixture {
protected:
    void SetUp() override {
        AlbumFixture::SetUp();
        initGame();
        scene = runPlainScene();
        popup = AlbumPopupItem::create();
        ASSERT_NE(popup, nullptr);
        scene->addChild(popup);
    }
    std::string text(const char* name) const {
        return popup->getPopupBase()->getChildByName<engine::Text*>(name)->getString();
    }
    // The picture node is looked up anew on each call, so the checks see what the latest setDto()
    // left in it.
    engine::Sprite* thumb() const { return popup->getPopupBase()->getChildByName<engine::Sprite*>("thumb"); }

    engine::Scene* scene = nullptr;
    AlbumPopupItem* popup = nullptr;
};

TEST_F(AlbumPopupItemTest, TheCardShowsTheListenerAndItsPointsByRarity) {
    // Three copies of item 102 are collected because the card's count is not part of the row
    // passed in; it must be found by item id and show as "3".
    for (int i = 0; i < 3; ++i)
        PlayerItemDAO::getInstance()->add(102);
    struct Case {
        const char* rarity;
        const char* points;
        bool rare;
    };
    // The rarities split two ways: E and ER show the points as a percentage, N and R as a plain
    // number, while ER and R are the rare ones. The 1200 points also check the plus sign and the
    // comma between thousands.
    for (const Case& c : {Case{"E", "+1,200%", false}, Case{"ER", "+1,200%", true},
                          Case{"N", "+1,200", false}, Case{"R", "+1,200", true}}) {
        SCOPED_TRACE(c.rarity);
        AlbumItemDTO item;
        item.index = 4;
        item.itemId = 102;
        item.rarity = c.rarity;
        item.baseCarePoint = 1200;
        item.name = "Yuzuko";
        item.description = "a postcard regular";
        item.grade = "regular";
        item.thumbnail = "listener_02.png";
        // The same popup takes all four rows, so the rare mark must be switched off again as well
        // as on: off, on, off, on.
        popup->setDto(item);
        EXPECT_EQ(popup->getIdx(), 4);
        EXPECT_EQ(text("description_01"), "Yuzuko");
        EXPECT_EQ(text("description_02"), c.points);
        EXPECT_EQ(text("description_03"), "3");
        EXPECT_EQ(text("description_04"), "a postcard regular");
        EXPECT_EQ(text("description_05"), "regular");
        EXPECT_EQ(popup->getPopupBase()->getChildByName("listener_rare")->isVisible(), c.rare);
    }
    // The sheet's frame now cuts the listener's own picture.
    ASSERT_NE(thumb()->getPicture().getTexture(), nullptr);
    EXPECT_EQ(thumb()->getPicture().getTexture()->getContentSize(), engine::Size(240, 240));
}

TEST_F(AlbumPopupItemTest, ButtonsReachTheOwnerWithTheCard) {
    std::vector<AlbumPopupBase::kBtn> pressed;
    // The callback gets the card itself along with the button, so an owner can tell which card was
    // pressed.
    popup->itemCallback = [&](AlbumPopupItem* card, AlbumPopupBase::kBtn button) {
        EXPECT_EQ(card, popup);
        pressed.push_back(button);
    };
    bool shown = false;
    popup->showNew([&shown] { shown = true; });
    // The callback of showNew() is checked after a second of game time, which leaves room for the
    // popup to finish opening before the buttons are tapped.
    advance(1.0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(popup->getPopupBase()->getChildByName("badge_new")->isVisible());
    tap(popup->findChild("//btn_00"));
    advance(0.6);
    tap(popup->findChild("//btn_01"));
    advance(0.6);
    // The order of the presses fixes which button is which: btn_00 is share and btn_01 is the main
    // button.
    EXPECT_EQ(pressed,
              (std::vector<AlbumPopupBase::kBtn>{AlbumPopupBase::kBtnShare, AlbumPopupBase::kBtnMain}));

    bool hidden = false;
    popup->hide([&hidden] { hidden = true; });
    advance(1.0);
    EXPECT_TRUE(hidden);
}

TEST_F(AlbumPopupItemTest, TheBalloonShowsOnlyWhenAsked) {
    engine::Node* balloon = popup->getPopupBase()->getChildByName("balloon");
    EXPECT_FALSE(balloon->isVisible());
    // Shown and then hidden again, because the call has to work in both directions from the hidden
    // state the popup starts in.
    popup->setBalloonVisible(true);
    EXPECT_TRUE(balloon->isVisible());
    popup->setBalloonVisible(false);
    EXPECT_FALSE(balloon->isVisible());
}

TEST_F(AlbumPopupItemTest, AHostileThumbnailNameLoadsNoPicture) {
    AlbumItemDTO item;
    item.itemId = 101;
    item.thumbnail = "../../../../etc/passwd";
    popup->setDto(item);
    tick();
    // The card puts its own folder, csb/material/listener/, before the name, and the whole joined
    // name is refused. The sprite is then left without a texture, not with an earlier picture.
    EXPECT_TRUE(logged("refusing the asset name csb/material/listener/../../../../etc/passwd"));
    EXPECT_EQ(thumb()->getPicture().getTexture(), nullptr);
}

}  // namespace
